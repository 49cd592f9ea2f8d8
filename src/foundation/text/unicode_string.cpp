#include "foundation/text/unicode_string.h"

#include <cstring>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

constexpr char kUCS4NotSupportedKey[] =
    "$$$/Err/Basics/Unicode/UCS4NotSupported=A 32 bit UCS4 character was found; this is not "
    "supported.";
constexpr char kInvalidUTF8Key[] =
    "$$$/Err/Basics/Unicode/InvalidUTF8=The text is not valid UTF-8.";

template <class Unit>
std::basic_string_view<Unit> ViewOf(const Unit* text, ptrdiff_t length) {
  if (!text) return {};
  if (length < 0) return text;
  return {text, static_cast<size_t>(length)};
}

std::string EncodeUTF8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  const auto append = [&bytes](int byte) { bytes.push_back(static_cast<char>(byte)); };
  for (char16_t unit : units) {
    if (unit < 0x80) {
      append(unit);
    } else if (unit < 0x800) {
      append(0xC0 | unit >> 6);
      append(0x80 | (unit & 0x3F));
    } else {
      append(0xE0 | unit >> 12);
      append(0x80 | (unit >> 6 & 0x3F));
      append(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

// Lenient about everything but the lead byte: a trailing byte gives its low six bits whatever its
// pattern, and one that is missing at the end of the text gives zeros. The lead byte of a 4-byte
// sequence is a character beyond 16 bits; any other byte that cannot lead is no UTF-8 at all.
std::u16string DecodeUTF8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  size_t position = 0;
  const auto trailingBits = [&] { return position < bytes.size() ? bytes[position++] & 0x3F : 0; };
  while (position < bytes.size()) {
    int unit = static_cast<uint8_t>(bytes[position++]);
    if ((unit & 0xE0) == 0xC0) {
      unit = (unit & 0x1F) << 6 | trailingBits();
    } else if ((unit & 0xF0) == 0xE0) {
      unit = (unit & 0x0F) << 6 | trailingBits();
      unit = unit << 6 | trailingBits();
    } else if ((unit & 0xF8) == 0xF0) {
      ThrowOperationFailed(kUCS4NotSupportedKey);
    } else if (unit >= 0x80) {
      ThrowOperationFailed(kInvalidUTF8Key);
    }
    units.push_back(static_cast<char16_t>(unit));
  }
  return units;
}

constexpr char32_t kLargestCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

struct SequenceForm {
  uint8_t leadMask;   // the bits of the lead byte that belong to the character
  char32_t smallest;  // below this the sequence is an overlong form
};

// By the number of trailing bytes, 1 to 3.
constexpr SequenceForm kSequenceForms[] = {{0x1F, 0x80}, {0x0F, 0x800}, {0x07, 0x10000}};

// 1 to 3 trailing bytes by the lead byte's top bits; 0 for one that cannot lead a sequence.
size_t TrailingBytesOf(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return 0;
}

}  // namespace

std::u32string DecodeWellFormedUTF8(std::string_view bytes) {
  std::u32string characters;
  characters.reserve(bytes.size());
  for (size_t position = 0; position < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[position++]);
    if (lead < 0x80) {
      characters.push_back(lead);
      continue;
    }
    const size_t trailing = TrailingBytesOf(lead);
    if (trailing == 0 || bytes.size() - position < trailing) ThrowOperationFailed(kInvalidUTF8Key);
    const SequenceForm& form = kSequenceForms[trailing - 1];
    char32_t character = lead & form.leadMask;
    for (size_t k = 0; k < trailing; ++k) {
      const auto next = static_cast<uint8_t>(bytes[position++]);
      if ((next & 0xC0) != 0x80) ThrowOperationFailed(kInvalidUTF8Key);
      character = character << 6 | (next & 0x3F);
    }
    if (character < form.smallest || character > kLargestCharacter ||
        (character >= kFirstSurrogate && character <= kLastSurrogate)) {
      ThrowOperationFailed(kInvalidUTF8Key);
    }
    characters.push_back(character);
  }
  return characters;
}

std::u16string UTF16OfCharacter(char32_t character) {
  if (character < 0x10000) return std::u16string(1, static_cast<char16_t>(character));
  const char32_t above = character - 0x10000;
  return {static_cast<char16_t>(kFirstSurrogate + (above >> 10)),
          static_cast<char16_t>(kFirstSurrogate + 0x400 + (above & 0x3FF))};
}

// The text is not empty, so an empty form is one that has not been built yet.
struct UnicodeString::Forms {
  std::string utf8;
  std::u16string utf16;
  std::u32string utf32;
};

UnicodeString::UnicodeString(const char* utf8, ptrdiff_t length)
    : UnicodeString(ViewOf(utf8, length)) {}

UnicodeString::UnicodeString(const char16_t* utf16, ptrdiff_t length)
    : UnicodeString(ViewOf(utf16, length)) {}

UnicodeString::UnicodeString(std::string_view utf8) {
  if (utf8.empty()) return;
  forms_ = Quellmark::MakeRef<Forms>();
  forms_->utf8 = utf8;
}

UnicodeString::UnicodeString(std::u16string_view utf16) {
  if (utf16.empty()) return;
  forms_ = Quellmark::MakeRef<Forms>();
  forms_->utf16 = utf16;
}

UnicodeString::UnicodeString(const std::vector<uint8_t>& utf8)
    : UnicodeString(reinterpret_cast<const char*>(utf8.data()), std::ssize(utf8)) {}

UnicodeString::UnicodeString(const std::vector<char16_t>& utf16)
    : UnicodeString(utf16.data(), std::ssize(utf16)) {}

std::string_view UnicodeString::UTF8View() const {
  if (!forms_) return "";
  if (forms_->utf8.empty()) forms_->utf8 = EncodeUTF8(forms_->utf16);
  return forms_->utf8;
}

std::u16string_view UnicodeString::UTF16View() const {
  if (!forms_) return u"";
  if (forms_->utf16.empty()) forms_->utf16 = DecodeUTF8(forms_->utf8);
  return forms_->utf16;
}

std::u32string_view UnicodeString::UTF32View() const {
  if (!forms_) return U"";
  if (forms_->utf32.empty()) {
    const std::u16string_view units = UTF16View();
    forms_->utf32.assign(units.begin(), units.end());
  }
  return forms_->utf32;
}

std::vector<uint8_t> UnicodeString::UTF8Bytes() const { return {UTF8(), UTF8() + UTF8Length()}; }

std::vector<char16_t> UnicodeString::UTF16Units() const {
  return {UTF16(), UTF16() + UTF16Length()};
}

std::vector<char32_t> UnicodeString::UTF32Units() const {
  return {UTF32(), UTF32() + UTF32Length()};
}

std::weak_ordering UnicodeString::operator<=>(const UnicodeString& other) const {
  return std::strcmp(UTF8(), other.UTF8()) <=> 0;
}

UnicodeString UnicodeStringConcat(const UnicodeString& first, const UnicodeString& second) {
  return UnicodeString(first.ToUTF16String().append(second.UTF16View()));
}

}  // namespace gvf
