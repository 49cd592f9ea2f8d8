// Text in the system code page: the byte form that the platform and older file content use.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/system_version.h"
#include "foundation/text/unicode_string.h"

namespace gvf {

// Both end at the first zero; what the code page lacks becomes "?".
std::string WideToMultiByte(std::u16string_view text);
std::u16string MultiByteToWide(std::string_view bytes);

inline std::string SystemTextFromWide(std::u16string_view text) { return WideToMultiByte(text); }
std::string SystemTextFromUnicodeString(const UnicodeString& text);
UnicodeString UnicodeStringFromSystemText(std::string_view bytes);
int32_t SystemTextLength(const UnicodeString& text);
// Whether the system code page has every one of the units: they come back from it unchanged.
bool SystemCodePageHolds(std::u16string_view units);

// At most `limit` bytes, and one fewer rather than half a character. A negative limit is none.
std::string TruncateBytesSafe(std::string_view bytes, int32_t limit);
UnicodeString TruncateSystemText(const UnicodeString& text, int32_t limit);

// -1, 0 or 1, in the order that people expect: case only breaks ties, small letters first.
int32_t WideCompareLocale(std::u16string_view a, std::u16string_view b);

// These two stand for "the code page of the system's language"; any other is its own answer.
inline constexpr int32_t kSystemScript = -1;
inline constexpr int32_t kCurrentScript = -2;
int32_t AnsiCodePageOf(int32_t codePage);

// The code page most likely to hold the unit. The system's page is looked up only once.
int32_t CodePageForChar(char16_t unit);

// The system's code page, unless the first other page that the text calls for serves more units.
int32_t PickCodePageOfUnits(std::u16string_view units);
int32_t PickCodePage(const UnicodeString& text);

// A text in whichever form a platform call wants. The pointers live as long as the object.
class PlatformString {
 public:
  explicit PlatformString(UnicodeString text) : text_(std::move(text)) {}

  static constexpr bool PlatformTakesUTF16() { return IsWindowsNTFamily4(); }

  const char16_t* UTF16() const { return text_.UTF16(); }
  const char* CString();

  // A length byte and at most 255 bytes.
  const uint8_t* LengthPrefixed();

 private:
  UnicodeString text_;
  std::optional<std::string> systemText_;
  std::string lengthPrefixed_;
};

}  // namespace gvf
