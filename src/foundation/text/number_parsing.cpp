#include "foundation/text/number_parsing.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/text/number_format.h"
#include "foundation/text/unit_properties.h"

namespace gvf {
namespace {

constexpr const char* kNotAnInteger =
    "$$$/Err/WStringUtil/IntegerConvertion=the string could not be converted to an integer";
constexpr const char* kNotAFloat =
    "$$$/Err/WStringUtil/FloatConversion=the string could not be converted to a float";

// Takes a leading sign off the text; answers whether it was a minus.
bool TakeSign(std::u16string_view& text) {
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  return negative;
}

}  // namespace

bool ParseInteger(const UnicodeString& text, int32_t& out) {
  std::u16string_view units = text.UTF16View();
  if (units.empty()) return false;
  const bool negative = TakeSign(units);
  uint32_t value = 0;
  for (const char16_t unit : units) {
    const int32_t digit = DecimalDigitValue(unit);
    if (digit < 0) return false;
    value = value * 10 + digit;
  }
  out = static_cast<int32_t>(negative ? 0 - value : value);
  return true;
}

bool IsInteger(const UnicodeString& text) {
  int32_t ignored = 0;
  return ParseInteger(text, ignored);
}

int32_t ParseIntegerOrThrow(const UnicodeString& text) {
  int32_t value = 0;
  if (!ParseInteger(text, value)) ThrowOperationFailed(kNotAnInteger);
  return value;
}

bool ParseHex(const UnicodeString& text, uint32_t& out) {
  constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";
  std::u16string_view units = text.UTF16View();
  units.remove_prefix(std::min(units.find_first_not_of(kWhiteSpace), units.size()));
  uint32_t value = 0;
  for (const char16_t unit : units.substr(0, units.find_first_of(kWhiteSpace))) {
    const int32_t digit = unit <= UINT8_MAX ? HexDigitValue(static_cast<uint8_t>(unit)) : -1;
    if (digit < 0) return false;
    value = value * 16 + digit;
  }
  out = value;
  return true;
}

uint32_t ParseHexOrThrow(const UnicodeString& text) {
  uint32_t value = 0;
  if (!ParseHex(text, value)) ThrowOperationFailed(kNotAnInteger);
  return value;
}

bool ParseFloatWide(std::u16string_view text, double& out) {
  text = text.substr(0, text.find(u'\0'));
  if (text.empty()) return false;
  const UnicodeString separator = DecimalSeparatorText();
  const bool negative = TakeSign(text);
  bool inFraction = false;
  double value = 0;
  double divisor = 10;
  for (; !text.empty(); text.remove_prefix(1)) {
    const int32_t digit = DecimalDigitValue(text.front());
    if (digit < 0) {
      if (inFraction || separator.IsEmpty() || !text.starts_with(separator.UTF16View())) {
        return false;
      }
      inFraction = true;
    } else if (inFraction) {
      value += digit / divisor;
      divisor *= 10;
    } else {
      value = value * 10 + digit;
    }
  }
  out = negative ? -value : value;
  return true;
}

bool ParseFloat(const UnicodeString& text, double& out) {
  return ParseFloatWide(text.UTF16View(), out);
}

double ParseFloatOrThrow(const UnicodeString& text) {
  double value = 0;
  if (!ParseFloat(text, value)) ThrowOperationFailed(kNotAFloat);
  return value;
}

}  // namespace gvf
