#include "foundation/text/character_classes.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/identity/hash.h"
#include "foundation/text/system_text.h"
#include "foundation/text/unit_properties.h"
#include "platform/code_page.h"

namespace gvf {
namespace {

using platform::PrimaryLanguage;
using platform::SystemLocale;

constexpr std::array<uint8_t, 256> kFoldedBytes = {
    0x40, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x5B, 0x7C, 0x5D, 0x7E, 0x7F,
    0x80, 0x81, 0x27, 0x66, 0x22, 0x3B, 0x74, 0x37, 0xE0, 0x72, 0x73, 0x33, 0x71, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x38, 0x96, 0x96, 0x60, 0x32, 0x73, 0x34, 0x71, 0x9D, 0x9E, 0x9F,
    0xA0, 0x31, 0x34, 0x33, 0x32, 0x79, 0xA6, 0x36, 0x67, 0x67, 0x39, 0x5C, 0x6C, 0x96, 0x72, 0x2C,
    0x6B, 0x3D, 0x2E, 0x13, 0xB4, 0x27, 0x6D, 0x37, 0xB8, 0x7A, 0x62, 0x30, 0x5C, 0xBD, 0xBE, 0xBF,
    0x2F, 0x61, 0x79, 0x6D, 0x61, 0x61, 0x61, 0x27, 0x63, 0x65, 0x65, 0x65, 0x65, 0x73, 0x69, 0x69,
    0x69, 0x64, 0x6E, 0x6F, 0x6F, 0x6F, 0x6F, 0xD7, 0x6F, 0x55, 0x55, 0x55, 0x55, 0x79, 0xDE, 0x73,
    0x2F, 0x61, 0x79, 0x6D, 0x61, 0x61, 0x61, 0x27, 0x63, 0x65, 0x65, 0x65, 0x65, 0x73, 0x69, 0x69,
    0x69, 0x64, 0x6E, 0x6F, 0x6F, 0x6F, 0x6F, 0x2F, 0x6F, 0x55, 0x55, 0x55, 0x55, 0x79, 0xFE, 0xFF};

// The bits of a word type.
constexpr uint16_t kWordMark = 0x0003;
constexpr uint16_t kWordSymbol = 0x0008;
constexpr uint16_t kWordKatakana = 0x0010;
constexpr uint16_t kWordHiragana = 0x0020;
constexpr uint16_t kWordHalfWidth = 0x0040;
constexpr uint16_t kWordFullWidth = 0x0080;
constexpr uint16_t kWordIdeograph = 0x0100;
constexpr uint16_t kWordAlpha = 0x8000;
constexpr uint16_t kWordLetter = kWordAlpha | kWordHalfWidth;

bool IsCategoryIn(char16_t unit, UnitCategory first, UnitCategory last) {
  const UnitCategory category = CategoryOfUnit(unit);
  return category >= first && category <= last;
}

bool IsLetter(char16_t unit) {
  return IsCategoryIn(unit, UnitCategory::kUpperCaseLetter, UnitCategory::kTitleCaseLetter) ||
         CategoryOfUnit(unit) == UnitCategory::kOtherLetter;
}

int32_t UsableCodePageOf(LanguageID language) {
  const int32_t codePage = CodePageOfLanguage(language);
  return platform::IsKnownCodePage(codePage) ? codePage : SystemLocale().codePage;
}

char16_t UnitOf(std::string_view character, int32_t codePage) {
  return platform::DecodeFromCodePage(codePage, character).c_str()[0];
}

char16_t UnitOf(uint8_t byte) {
  return UnitOf(std::string(1, static_cast<char>(byte)), SystemLocale().codePage);
}

uint8_t MapByte(uint8_t byte, char16_t (&map)(char16_t)) {
  const std::u16string mapped(1, map(UnitOf(byte)));
  const std::string bytes = WideToMultiByte(mapped);
  const bool hasOwnByte = bytes.size() == 1 && MultiByteToWide(bytes) == mapped;
  return hasOwnByte && mapped[0] != UnitOf(byte) ? static_cast<uint8_t>(bytes[0]) : byte;
}

// The offset of the character after the one at `offset`.
size_t NextCharOffset(std::string_view text, size_t offset) {
  const bool isPair = platform::IsLeadByte(SystemLocale().codePage, text[offset]);
  return std::min(offset + (isPair ? 2 : 1), text.size());
}

uint16_t TypeFlagsAt(std::string_view text, int32_t charIndex, LanguageID language) {
  const char16_t unit = UnitOf(CharAt(text, charIndex), UsableCodePageOf(language));
  if (CategoryOfUnit(unit) == UnitCategory::kControl) return kTypeControl;
  if (IsCategoryIn(unit, UnitCategory::kSpaceSeparator, UnitCategory::kParagraphSeparator)) {
    return kTypeSpace | kTypeBlank;
  }
  const bool isSign = IsCategoryIn(unit, UnitCategory::kDash, UnitCategory::kOtherSymbol);
  return isSign ? kTypePunctuation : 0;
}

uint16_t WordTypeOf(std::string_view character, int32_t codePage) {
  constexpr UnitRange kHiragana = {0x3041, 0x309F};
  constexpr UnitRange kKatakana[] = {{0x30A1, 0x30FF}, {0xFF66, 0xFF9F}};
  constexpr UnitRange kIdeographs[] = {{0x4E00, 0x9FFF}, {0xF900, 0xFAFF}};

  const char16_t unit = UnitOf(character, codePage);
  const uint16_t width = character.size() > 1 ? kWordFullWidth : kWordHalfWidth;
  if (kHiragana.Contains(unit)) return width | kWordAlpha | kWordHiragana;
  if (IsInRanges(unit, kKatakana)) return width | kWordAlpha | kWordKatakana;
  if (IsInRanges(unit, kIdeographs)) return width | kWordAlpha | kWordIdeograph;
  if (IsLetter(unit)) return width | kWordAlpha;
  return DecimalDigitValue(unit) >= 0 ? width : width | kWordSymbol;
}

LanguageID LanguageOfLastFont() {
  const auto& fonts = SystemLocale().fontCharacterSets;
  switch (fonts.empty() ? platform::FontCharacterSet::kWestern : fonts.back()) {
    case platform::FontCharacterSet::kDefault:
      return SystemLocale().language;
    case platform::FontCharacterSet::kShiftJIS:
      return platform::kJapanese;
    case platform::FontCharacterSet::kGB2312:
      return platform::kChineseSimplified;
    case platform::FontCharacterSet::kBig5:
      return platform::kChineseTraditional;
    default:
      return platform::kEnglishUS;
  }
}

}  // namespace

uint8_t CharUpperByte(uint8_t byte) { return MapByte(byte, UnitToUpper); }

uint8_t CharLowerByte(uint8_t byte) { return MapByte(byte, UnitToLower); }

bool IsUpperByte(uint8_t byte) {
  return CategoryOfUnit(UnitOf(byte)) == UnitCategory::kUpperCaseLetter;
}

bool IsLowerByte(uint8_t byte) {
  return CategoryOfUnit(UnitOf(byte)) == UnitCategory::kLowerCaseLetter;
}

bool IsAlphaByte(uint8_t byte) { return IsLetter(UnitOf(byte)); }

bool IsDigitByte(uint8_t byte) { return DecimalDigitValue(UnitOf(byte)) >= 0; }

bool IsAlphaNumericByte(uint8_t byte) { return IsAlphaByte(byte) || IsDigitByte(byte); }

uint8_t FoldByte(uint8_t byte) { return kFoldedBytes[byte]; }

uint32_t StringHash(std::string_view text, bool caseSensitive, bool rotating) {
  std::string bytes(text.substr(0, text.find('\0')));
  if (!caseSensitive) std::transform(bytes.begin(), bytes.end(), bytes.begin(), CharLowerByte);
  return HashBytes(bytes.data(), bytes.size(),
                   rotating ? HashMode::kRotating : HashMode::kMultiplicative);
}

bool IsFarEastSystem() { return !IsSingleByteLanguage(SystemLocale().language); }

bool IsSingleByteLanguage(LanguageID language) {
  const PrimaryLanguage primary = platform::PrimaryLanguageOf(language);
  return primary != PrimaryLanguage::kJapanese && primary != PrimaryLanguage::kChinese &&
         primary != PrimaryLanguage::kKorean;
}

bool IsRightToLeftLanguage(LanguageID language) {
  const PrimaryLanguage primary = platform::PrimaryLanguageOf(language);
  return primary == PrimaryLanguage::kHebrew || primary == PrimaryLanguage::kArabic;
}

int32_t CodePageOfLanguage(LanguageID language) { return platform::DefaultCodePageOf(language); }

bool IsMultiByteLanguage(LanguageID language) {
  return platform::IsMultiByteCodePage(UsableCodePageOf(language));
}

bool IsLeadByteInLanguage(uint8_t byte, LanguageID language) {
  return platform::IsLeadByte(UsableCodePageOf(language), byte);
}

LanguageID FontLanguage(uint32_t key) {
  static std::map<uint32_t, LanguageID> languages;
  const auto [entry, isNew] = languages.try_emplace(key);
  if (isNew) entry->second = LanguageOfLastFont();
  return entry->second;
}

int32_t ScriptOfFont(uint32_t key) {
  return IsRightToLeftLanguage(FontLanguage(key)) ? kSystemScript : kCurrentScript;
}

int32_t CurrentScript() { return kCurrentScript; }

ByteType ByteTypeAt(std::string_view text, int32_t index, LanguageID language) {
  if (index < 0 || index >= std::ssize(text) || !IsMultiByteLanguage(language)) {
    return ByteType::kSingle;
  }
  ByteType type = ByteType::kSingle;
  for (const char byte : text.substr(0, index + 1)) {
    if (type == ByteType::kLead) {
      type = ByteType::kTrail;
    } else {
      type =
          platform::IsLeadByte(SystemLocale().codePage, byte) ? ByteType::kLead : ByteType::kSingle;
    }
  }
  return type;
}

bool IsLeadByteAt(std::string_view text, int32_t index, LanguageID language) {
  return ByteTypeAt(text, index, language) == ByteType::kLead;
}

bool IsTrailByteAt(std::string_view text, int32_t index, LanguageID language) {
  return ByteTypeAt(text, index, language) == ByteType::kTrail;
}

std::string_view CharAt(std::string_view text, int32_t charIndex) {
  for (; charIndex > 0 && !text.empty(); --charIndex) text.remove_prefix(NextCharOffset(text, 0));
  return text.empty() ? text : text.substr(0, NextCharOffset(text, 0));
}

bool IsBlankAt(std::string_view text, int32_t charIndex, LanguageID language) {
  return IsBlankClass(TypeFlagsAt(text, charIndex, language));
}

bool IsBlankOrPunctAt(std::string_view text, int32_t charIndex, LanguageID language) {
  const uint16_t flags = TypeFlagsAt(text, charIndex, language);
  return IsBlankClass(flags) || IsPunctClass(flags);
}

int32_t CharIndexOfByte(std::string_view text, int32_t byteOffset) {
  const size_t end = std::min<size_t>(std::max(byteOffset, 0), text.size());
  int32_t index = 1;
  for (size_t offset = 0; offset < end; offset = NextCharOffset(text, offset)) ++index;
  return index;
}

int32_t ByteOffsetOfChar(int32_t charIndex, std::string_view text) {
  size_t offset = 0;
  for (; charIndex > 1 && offset < text.size(); --charIndex) offset = NextCharOffset(text, offset);
  return static_cast<int32_t>(offset);
}

void NormalizeWordTypes(std::span<uint16_t> types, std::string_view text) {
  constexpr std::string_view kFullWidthFullStop = "\x81\x44";
  for (uint16_t& type : types) {
    const std::string_view character = text.substr(0, (type & kWordFullWidth) != 0 ? 2 : 1);
    text.remove_prefix(character.size());

    const uint16_t kind = type & ~kWordAlpha;
    if (character == "." || character == kFullWidthFullStop || kind == kWordHalfWidth ||
        kind == kWordFullWidth) {
      type = kWordLetter;
    } else if (type == (kWordAlpha | kWordKatakana | kWordMark)) {
      type = kWordAlpha | kWordKatakana | kWordFullWidth;
    }
    type &= ~kWordMark;
  }
}

WordBounds FindWordBounds(std::string_view text, int32_t position, LanguageID language,
                          bool single) {
  if (text.empty()) return {};
  const int32_t codePage = UsableCodePageOf(language);
  std::vector<uint16_t> types;
  for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(CharAt(rest, 0).size())) {
    types.push_back(WordTypeOf(CharAt(rest, 0), codePage));
  }
  NormalizeWordTypes(types, text);

  const auto count = static_cast<int32_t>(types.size());
  int32_t first = std::min(CharIndexOfByte(text, position), count) - 1;
  const uint16_t type = types[first];
  if (single && type != kWordLetter) {
    return {position, position + (IsLeadByteAt(text, position, language) ? 1 : 0)};
  }
  int32_t end = first + 1;
  while (first > 0 && types[first - 1] == type) --first;
  while (end < count && types[end] == type) ++end;
  return {ByteOffsetOfChar(first + 1, text), ByteOffsetOfChar(end + 1, text)};
}

}  // namespace gvf
