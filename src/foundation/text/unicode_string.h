#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/memory/auto_ref.h"

namespace gvf {

// An unchanging text that is cheap to copy. It keeps the form it was made from and builds the
// others on first request; pointers and views stay valid while any copy lives.
//
// Conversion goes unit by unit: a surrogate pair becomes two 3-byte sequences and stays unpaired in
// UTF-32. A text made from UTF-8 with a 4-byte sequence or a stray trailing byte throws an
// OperationFailedException when asked for a wider form; its UTF-8 form stays usable.
class UnicodeString {
 public:
  // As a length: the text runs up to its first zero.
  static constexpr ptrdiff_t kZeroTerminated = -1;

  UnicodeString() = default;

  // With a length, exactly that many elements are taken, zeros included.
  UnicodeString(const char* utf8, ptrdiff_t length = kZeroTerminated);
  UnicodeString(const char16_t* utf16, ptrdiff_t length = kZeroTerminated);

  explicit UnicodeString(std::string_view utf8);
  explicit UnicodeString(std::u16string_view utf16);
  explicit UnicodeString(const std::vector<uint8_t>& utf8);
  explicit UnicodeString(const std::vector<char16_t>& utf16);

  // Zero-terminated, never null.
  const char* UTF8() const { return UTF8View().data(); }
  const char16_t* UTF16() const { return UTF16View().data(); }
  const char32_t* UTF32() const { return UTF32View().data(); }

  // The whole text, embedded zeros included.
  std::string_view UTF8View() const;
  std::u16string_view UTF16View() const;
  std::u32string_view UTF32View() const;

  int32_t UTF8Length() const { return static_cast<int32_t>(UTF8View().size()); }
  int32_t UTF16Length() const { return static_cast<int32_t>(UTF16View().size()); }
  int32_t UTF32Length() const { return static_cast<int32_t>(UTF32View().size()); }

  // Copies, without the terminator.
  std::vector<uint8_t> UTF8Bytes() const;
  std::vector<char16_t> UTF16Units() const;
  std::vector<char32_t> UTF32Units() const;
  std::u16string ToUTF16String() const { return std::u16string(UTF16View()); }

  bool IsEmpty() const { return !forms_; }
  bool NotEmpty() const { return !IsEmpty(); }

  // Texts compare by their UTF-8 bytes, unsigned, up to the first zero byte.
  std::weak_ordering operator<=>(const UnicodeString& other) const;
  bool operator==(const UnicodeString& other) const { return std::is_eq(*this <=> other); }

 private:
  struct Forms;

  Quellmark::auto_ref<Forms> forms_;  // Absent exactly when the text is empty.
};

UnicodeString UnicodeStringConcat(const UnicodeString& first, const UnicodeString& second);

// The characters of well-formed UTF-8, for text that a person typed rather than one a file holds.
// An overlong form, a sequence cut short, a surrogate, a character past U+10FFFF or a byte that
// cannot lead throws an OperationFailedException saying that the text is not valid UTF-8.
std::u32string DecodeWellFormedUTF8(std::string_view bytes);
// One unit, or a surrogate pair for a character beyond 16 bits; the character is at most U+10FFFF.
std::u16string UTF16OfCharacter(char32_t character);

}  // namespace gvf
