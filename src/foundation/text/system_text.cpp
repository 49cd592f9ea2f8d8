#include "foundation/text/system_text.h"

#include <algorithm>

#include "foundation/text/character_classes.h"
#include "foundation/text/text_utilities.h"
#include "foundation/text/unit_properties.h"
#include "platform/code_page.h"
#include "platform/locale.h"

namespace gvf {
namespace {

using platform::SystemLocale;

constexpr char16_t kFirstNonASCII = 0x80;
constexpr char16_t kDegreeSign = 0xB0;

constexpr UnitRange kWesternUnits[] = {
    {0x0080, 0x00FF}, {0x0131},         {0x0152, 0x0153}, {0x0160, 0x0161}, {0x0178},
    {0x0192},         {0x02C6, 0x02C7}, {0x02D8, 0x02DD}, {0x0300, 0x036F}, {0x0394},
    {0x03C0},         {0x2013, 0x2014}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022},
    {0x2026},         {0x2030},         {0x2039, 0x203A}, {0x2044},         {0x20AC},
    {0x2122},         {0x2126},         {0x2202},         {0x2206},         {0x220F},
    {0x2211, 0x2212}, {0x221A},         {0x221E},         {0x222B},         {0x2248},
    {0x2260},         {0x2264, 0x2265}, {0x25CA},         {0xF8FF},         {0xFB01, 0xFB02}};
constexpr UnitRange kSharedEastAsianUnits[] = {{0x3000, 0x303F}, {0x3100, 0x312F}, {0x3200, 0x33FF},
                                               {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE6F},
                                               {0xFF01, 0xFFEF}};
constexpr UnitRange kHangul[] = {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7A3}};
constexpr UnitRange kKana = {0x3040, 0x30FF};

// The page that takes the units which all East Asian pages share.
int32_t SecondaryCodePage(int32_t system) {
  const auto within = [system](int32_t first, int32_t last) {
    return system >= first && system <= last;
  };
  const bool keepsItself = platform::IsMultiByteCodePage(system) || within(1250, 1251) ||
                           within(1253, 1257) || within(10002, 10005) || within(11004, 11007) ||
                           system == 11029 || system == 11081;
  return keepsItself ? system : platform::kCodePageJapanese;
}

}  // namespace

std::string WideToMultiByte(std::u16string_view text) {
  return platform::EncodeInCodePage(SystemLocale().codePage, text.substr(0, text.find(u'\0')));
}

std::u16string MultiByteToWide(std::string_view bytes) {
  return platform::DecodeFromCodePage(SystemLocale().codePage, bytes.substr(0, bytes.find('\0')));
}

std::string SystemTextFromUnicodeString(const UnicodeString& text) {
  return WideToMultiByte(text.UTF16View());
}

UnicodeString UnicodeStringFromSystemText(std::string_view bytes) {
  return UnicodeString(MultiByteToWide(bytes));
}

int32_t SystemTextLength(const UnicodeString& text) {
  return static_cast<int32_t>(SystemTextFromUnicodeString(text).size());
}

bool SystemCodePageHolds(std::u16string_view units) {
  return MultiByteToWide(WideToMultiByte(units)) == units;
}

std::string TruncateBytesSafe(std::string_view bytes, int32_t limit) {
  if (limit < 0 || bytes.size() <= static_cast<size_t>(limit)) return std::string(bytes);
  if (IsLeadByteAt(bytes, limit - 1, SystemLocale().language)) --limit;
  return std::string(bytes.substr(0, limit));
}

UnicodeString TruncateSystemText(const UnicodeString& text, int32_t limit) {
  return UnicodeStringFromSystemText(TruncateBytesSafe(SystemTextFromUnicodeString(text), limit));
}

int32_t WideCompareLocale(std::u16string_view a, std::u16string_view b) {
  if (const int32_t order = WideCompareNoCase(a, b); order != 0) return order < 0 ? -1 : 1;
  const auto differing = std::mismatch(a.begin(), a.end(), b.begin()).first;
  if (differing == a.end()) return 0;
  return UnitToLower(*differing) == *differing ? -1 : 1;
}

int32_t AnsiCodePageOf(int32_t codePage) {
  const platform::LanguageID language = SystemLocale().language;
  if (codePage != kSystemScript && codePage != kCurrentScript) return codePage;
  if (language == platform::kUnknownLanguage) return codePage;
  switch (platform::PrimaryLanguageOf(language)) {
    case platform::PrimaryLanguage::kChinese:
      return language == platform::kChineseSimplified ? platform::kCodePageChineseSimplified
                                                      : platform::kCodePageChineseTraditional;
    case platform::PrimaryLanguage::kJapanese:
      return platform::kCodePageJapanese;
    case platform::PrimaryLanguage::kKorean:
      return platform::kCodePageKorean;
    default:
      return CodePageOfLanguage(language);
  }
}

int32_t CodePageForChar(char16_t unit) {
  static const int32_t system = AnsiCodePageOf(kSystemScript);
  if (unit == kDegreeSign) return system;
  if (IsInRanges(unit, kWesternUnits)) return platform::kCodePageWestern;
  if (IsInRanges(unit, kSharedEastAsianUnits)) return SecondaryCodePage(system);
  if (IsInRanges(unit, kHangul)) return platform::kCodePageKorean;
  if (kKana.Contains(unit)) return platform::kCodePageJapanese;
  return system;
}

int32_t PickCodePageOfUnits(std::u16string_view units) {
  const int32_t system = AnsiCodePageOf(kSystemScript);
  std::optional<int32_t> candidate;
  int64_t candidateLead = 0;
  for (const char16_t unit : units) {
    if (unit < kFirstNonASCII) continue;
    const int32_t page = CodePageForChar(unit);
    if (page == system) {
      --candidateLead;
    } else if (page == candidate.value_or(page)) {
      candidate = page;
      ++candidateLead;
    }
  }
  return candidateLead > 0 ? *candidate : system;
}

int32_t PickCodePage(const UnicodeString& text) { return PickCodePageOfUnits(text.UTF16View()); }

const char* PlatformString::CString() {
  if (!systemText_) systemText_ = SystemTextFromUnicodeString(text_);
  return systemText_->c_str();
}

const uint8_t* PlatformString::LengthPrefixed() {
  if (lengthPrefixed_.empty()) {
    const std::string bytes = TruncateBytesSafe(CString(), UINT8_MAX);
    lengthPrefixed_ = static_cast<char>(bytes.size()) + bytes;
  }
  return reinterpret_cast<const uint8_t*>(lengthPrefixed_.data());
}

}  // namespace gvf
