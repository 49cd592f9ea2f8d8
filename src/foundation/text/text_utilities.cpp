/*
 * Implements the editing once, on UTF-16 units, and wraps it for UnicodeString. The wrappers read
 * the text through its UTF-16 form, call the Wide function and build a new UnicodeString from the
 * result, so malformed UTF-8 throws there before anything is changed. Matching without case rests
 * on WideCompareNoCase, and both marker replacement and ampersand escaping on ReplaceAll. Searches
 * that find nothing yield npos, which is either clamped to the length or left to substr, which
 * takes it as "to the end".
 */
#include "foundation/text/text_utilities.h"

#include <algorithm>
#include <utility>

#include "foundation/text/number_parsing.h"
#include "foundation/text/unit_properties.h"

namespace gvf {
namespace {

constexpr size_t kNotFound = std::u16string_view::npos;

bool WideEqual(std::u16string_view a, std::u16string_view b, bool exact) {
  return exact ? a == b : WideEqualNoCase(a, b);
}

// The units at the positions `first` to `last` that the text has.
auto UnitsAt(std::u16string& text, int32_t first, int32_t last) {
  // The sum is made in size_t, so the largest `last` cannot overflow. On five units, 1 to 99 gives
  // the range from 1 up to 5.
  const size_t end = last < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(last) + 1);
  // Clamping to `end` makes a reversed or distant range empty: `first` 5 with `last` 2 gives 3 up
  // to 3.
  const size_t begin = std::min<size_t>(std::max(first, 0), end);
  return std::pair(text.begin() + begin, text.begin() + end);
}

// Collects the result apart and writes `text` only at the end, so inserted values are not searched
// again and the views may point into `text`. `find` must not be empty, or `done` would never
// advance.
int32_t ReplaceAll(std::u16string& text, std::u16string_view find, std::u16string_view value) {
  std::u16string result;
  int32_t count = 0;
  size_t done = 0;
  for (size_t at; (at = text.find(find, done)) != kNotFound; done = at + find.size()) {
    result.append(text, done, at - done).append(value);
    ++count;
  }
  text = result.append(text, done);
  return count;
}

void RemoveParenthesisedAccelerator(std::u16string& text) {
  constexpr size_t kLength = 4;
  // Adding on the left keeps a text shorter than four units from wrapping the unsigned size. Only
  // the first "(&X)" goes, with exactly one unit for X.
  for (size_t at = 0; at + kLength <= text.size(); ++at) {
    if (text[at] == u'(' && text[at + 1] == u'&' && text[at + 3] == u')') {
      text.erase(at, kLength);
      return;
    }
  }
}

}  // namespace

int32_t WideCompareNoCase(std::u16string_view a, std::u16string_view b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (const int32_t difference = UnitToLower(a[i]) - UnitToLower(b[i])) return difference;
  }
  // The unsigned difference wraps and the cast brings the sign back: 2 - 4 gives -2.
  return static_cast<int32_t>(a.size() - b.size());
}

bool WideEqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && WideCompareNoCase(a, b) == 0;
}

bool WideStartsWith(std::u16string_view text, std::u16string_view prefix, bool exact) {
  // substr shortens itself to the text, so a text shorter than the prefix compares unequal instead
  // of throwing.
  return WideEqual(text.substr(0, prefix.size()), prefix, exact);
}

bool WideEndsWith(std::u16string_view text, std::u16string_view suffix, bool exact) {
  // The length test must come first: the subtraction would wrap for a longer suffix and substr
  // would throw.
  return suffix.size() <= text.size() &&
         WideEqual(text.substr(text.size() - suffix.size()), suffix, exact);
}

bool WideIsBlank(std::u16string_view text) {
  // An empty text counts as blank.
  return text.find_first_not_of(u"\t\r\n \u3000") == kNotFound;
}

std::u16string WideToUpper(std::u16string text) {
  // One unit gives one unit, so the length never changes.
  std::transform(text.begin(), text.end(), text.begin(), UnitToUpper);
  return text;
}

std::u16string WideToLower(std::u16string text) {
  std::transform(text.begin(), text.end(), text.begin(), UnitToLower);
  return text;
}

std::u16string WideReplaceChar(std::u16string text, char16_t find, char16_t replacement,
                               int32_t first, int32_t last) {
  const auto [begin, end] = UnitsAt(text, first, last);
  std::replace(begin, end, find, replacement);
  return text;
}

std::u16string WideRemoveChar(std::u16string text, char16_t unit, int32_t first, int32_t last) {
  const auto [begin, end] = UnitsAt(text, first, last);
  // remove moves the kept units forward within the range; erase then closes the gap up to `end`,
  // leaving the units behind the range untouched.
  text.erase(std::remove(begin, end, unit), end);
  return text;
}

std::u16string WideRemoveExtension(std::u16string_view text) {
  return std::u16string(text.substr(0, text.rfind(u'.')));
}

std::u16string WideTrimLeadingSpaces(std::u16string_view text) {
  // A text of nothing but blanks gives npos, on which WideFrom would throw; the length gives an
  // empty text.
  return WideFrom(text, std::min(text.find_first_not_of(u' '), text.size()));
}

std::u16string WideTrimTrailingSpaces(std::u16string_view text) {
  while (text.ends_with(u' ')) text.remove_suffix(1);
  return std::u16string(text);
}

std::u16string WideFrom(std::u16string_view text, size_t position) {
  return std::u16string(text.substr(position));
}

std::u16string WideDropLast(std::u16string_view text, size_t count) {
  // Dropping more than there is empties the text rather than wrapping the difference.
  return std::u16string(text.substr(0, text.size() - std::min(count, text.size())));
}

std::u16string WideAfterLast(std::u16string_view text, char16_t unit) {
  const size_t at = text.rfind(unit);
  return at == kNotFound ? std::u16string() : WideFrom(text, at + 1);
}

std::u16string StripTrailingNumber(std::u16string_view text) {
  // Takes off one blank and one number: "Layer 1 12" keeps "Layer 1". Without a blank,
  // WideAfterLast answers an empty text, and "12" stays whole.
  if (IsInteger(UnicodeString(WideAfterLast(text, u' ')))) text = text.substr(0, text.rfind(u' '));
  return std::u16string(text);
}

int32_t ReplaceNumberedMarker(std::u16string& text, int32_t n, std::u16string_view value) {
  // The marker has a single digit, so `n` must lie in 0 to 9; 10 would look for "^:".
  return ReplaceAll(text, std::u16string{u'^', static_cast<char16_t>(u'0' + n)}, value);
}

void TrimEllipsis(std::u16string& text) {
  for (const std::u16string_view ellipsis : {u"\u2026", u"..."}) {
    if (text.ends_with(ellipsis)) text.resize(text.size() - ellipsis.size());
  }
}

void StripMenuAccelerators(std::u16string& text, bool keepParenthesised) {
  text.resize(std::min(text.find(u" \b"), text.size()));
  // Has to run before the marks are erased, as it recognises the group by its "&".
  if (!keepParenthesised) RemoveParenthesisedAccelerator(text);
  // What follows a removed mark is kept, even a second mark.
  for (size_t at = 0; (at = text.find(u'&', at)) != kNotFound; ++at) text.erase(at, 1);
}

// Not to be applied twice: "a&b" becomes "a&&b", then "a&&&&b".
void EscapeAmpersands(std::u16string& text) { ReplaceAll(text, u"&", u"&&"); }

int32_t UnicodeStringCompareNoCase(const UnicodeString& a, const UnicodeString& b) {
  return WideCompareNoCase(a.UTF16View(), b.UTF16View());
}

bool UnicodeStringEqualNoCase(const UnicodeString& a, const UnicodeString& b) {
  return WideEqualNoCase(a.UTF16View(), b.UTF16View());
}

// Orders by lower-case unit values and sees past embedded zeros, unlike the operators of
// UnicodeString, which compare UTF-8 bytes up to the first zero.
bool UnicodeStringLessNoCase(const UnicodeString& a, const UnicodeString& b) {
  return UnicodeStringCompareNoCase(a, b) < 0;
}

UnicodeString UnicodeStringRemoveExtension(const UnicodeString& text) {
  return UnicodeString(WideRemoveExtension(text.UTF16View()));
}

UnicodeString UnicodeStringTrimLeadingSpaces(const UnicodeString& text) {
  return UnicodeString(WideTrimLeadingSpaces(text.UTF16View()));
}

UnicodeString UnicodeStringTrimTrailingSpaces(const UnicodeString& text) {
  return UnicodeString(WideTrimTrailingSpaces(text.UTF16View()));
}

UnicodeString UnicodeStringTrimSpaces(const UnicodeString& text) {
  return UnicodeStringTrimLeadingSpaces(UnicodeStringTrimTrailingSpaces(text));
}

UnicodeString UnicodeStringAfterLast(const UnicodeString& text, char16_t unit) {
  return UnicodeString(WideAfterLast(text.UTF16View(), unit));
}

UnicodeString UnicodeStringStripTrailingNumber(const UnicodeString& text) {
  return UnicodeString(StripTrailingNumber(text.UTF16View()));
}

int32_t UnicodeStringReplaceNumberedMarker(UnicodeString& text, int32_t n,
                                           const UnicodeString& value) {
  std::u16string wide = text.ToUTF16String();
  const int32_t count = ReplaceNumberedMarker(wide, n, value.UTF16View());
  // Gives `text` a new value of its own; copies made earlier keep the old one.
  text = UnicodeString(wide);
  return count;
}

void UnicodeStringEscapeAmpersands(UnicodeString& text) {
  std::u16string wide = text.ToUTF16String();
  EscapeAmpersands(wide);
  text = UnicodeString(wide);
}

}  // namespace gvf
