// Comparing and editing UTF-16 text, unit by unit: a surrogate pair is two units.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/unicode_string.h"

namespace gvf {

// The difference of the first two units that differ in lower case, else of the lengths.
int32_t WideCompareNoCase(std::u16string_view a, std::u16string_view b);
bool WideEqualNoCase(std::u16string_view a, std::u16string_view b);

// Case is ignored unless `exact`.
bool WideStartsWith(std::u16string_view text, std::u16string_view prefix, bool exact);
bool WideEndsWith(std::u16string_view text, std::u16string_view suffix, bool exact);

// Whether there is nothing but tabs, line ends, blanks and ideographic spaces.
bool WideIsBlank(std::u16string_view text);

std::u16string WideToUpper(std::u16string text);
std::u16string WideToLower(std::u16string text);

// Both act on the positions `first` to `last`, inclusive; a negative `last` means the end.
std::u16string WideReplaceChar(std::u16string text, char16_t find, char16_t replacement,
                               int32_t first = 0, int32_t last = -1);
std::u16string WideRemoveChar(std::u16string text, char16_t unit, int32_t first = 0,
                              int32_t last = -1);

// Up to the last full stop, if there is one.
std::u16string WideRemoveExtension(std::u16string_view text);

// Only U+0020 is trimmed.
std::u16string WideTrimLeadingSpaces(std::u16string_view text);
std::u16string WideTrimTrailingSpaces(std::u16string_view text);

// Throws std::out_of_range for a position beyond the length.
std::u16string WideFrom(std::u16string_view text, size_t position);
std::u16string WideDropLast(std::u16string_view text, size_t count);

// Empty when the unit does not occur.
std::u16string WideAfterLast(std::u16string_view text, char16_t unit);

inline std::u16string WideStringFromUnits(const char16_t* units, size_t count) {
  return {units, count};
}

// "Layer 12" gives "Layer".
std::u16string StripTrailingNumber(std::u16string_view text);

// Replaces each "^n" and answers how many there were. The value is not searched for markers.
int32_t ReplaceNumberedMarker(std::u16string& text, int32_t n, std::u16string_view value);

// Removes a final U+2026, then a final "...".
void TrimEllipsis(std::u16string& text);

// Turns a menu label into plain text: no shortcut, no "&" marks and, unless kept, no "(&X)".
void StripMenuAccelerators(std::u16string& text, bool keepParenthesised);
void EscapeAmpersands(std::u16string& text);

// The same for a UnicodeString.
int32_t UnicodeStringCompareNoCase(const UnicodeString& a, const UnicodeString& b);
bool UnicodeStringEqualNoCase(const UnicodeString& a, const UnicodeString& b);
bool UnicodeStringLessNoCase(const UnicodeString& a, const UnicodeString& b);
UnicodeString UnicodeStringRemoveExtension(const UnicodeString& text);
UnicodeString UnicodeStringTrimLeadingSpaces(const UnicodeString& text);
UnicodeString UnicodeStringTrimTrailingSpaces(const UnicodeString& text);
UnicodeString UnicodeStringTrimSpaces(const UnicodeString& text);
UnicodeString UnicodeStringAfterLast(const UnicodeString& text, char16_t unit);
UnicodeString UnicodeStringStripTrailingNumber(const UnicodeString& text);
int32_t UnicodeStringReplaceNumberedMarker(UnicodeString& text, int32_t n,
                                           const UnicodeString& value);
void UnicodeStringEscapeAmpersands(UnicodeString& text);

}  // namespace gvf
