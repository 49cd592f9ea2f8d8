// Numbers as people read them, with the separators and signs of the system's locale.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/unicode_string.h"

namespace gvf {

// The locale of a language code of two or four letters, such as 'de' or 'enuk', packed high byte
// first; the system's default locale for 0 and for codes it does not know.
int32_t LocaleIdForCode(uint32_t code);

// A copy of the system locale's settings, in the system code page. A setting that is longer than
// its field allows (three bytes for the currency, else one) is left empty.
struct LocaleNumberInfo {
  LocaleNumberInfo();

  std::string decimalSeparator;
  std::string thousandsSeparator;
  std::string listSeparator;
  std::string positiveSign;
  std::string negativeSign;
  std::string percentSign = "%";
  std::string currencySymbol;
  char positiveSymbolPrecedes;
  char leadingZero;
  char negativeCurrencyFormat;
  bool metric;
};

// Formats by one conversion in the manner of printf. It differs in this: "@" groups thousands, "!"
// drops a fraction's trailing zeros, "b" is binary, the default precision is 8, and nothing is ever
// padded with blanks. An invalid conversion, or a result above 509 bytes, gives the empty text.
class LocaleFormatter {
 public:
  // Without `info`, the system's settings are used.
  explicit LocaleFormatter(std::string_view conversion, const LocaleNumberInfo* info = nullptr);

  // In the system code page; empty if the conversion is for the other kind of number.
  std::string FormatInteger(int32_t value) const;
  std::string FormatDouble(double value) const;

 private:
  enum class SignMode { kNone, kPlus, kBlank };
  class Decimal;

  bool ParseSpec(std::string_view text);
  void ParseFlags(std::string_view& text);
  bool IsOneOf(std::string_view conversions) const;

  std::string IntegerToText(int32_t value) const;
  std::string DoubleToText(double value) const;
  std::string FixedText(Decimal decimal, int precision) const;
  std::string ScientificText(Decimal decimal, int precision) const;
  std::string GeneralText(Decimal decimal) const;
  std::string FractionText(const Decimal& decimal, int firstPower, int precision) const;
  std::string SignText(bool negative) const;

  LocaleNumberInfo info_;
  char conversion_ = 0;  // 0 when invalid.
  SignMode signMode_ = SignMode::kNone;
  int width_ = 0;
  int precision_ = 0;
  bool zeroPadded_ = false;
  bool alternateForm_ = false;
  bool trimZeros_ = false;
  bool groupThousands_ = false;
};

std::u16string FormatNumberText(int32_t value, std::string_view conversion,
                                const LocaleNumberInfo* info = nullptr);
UnicodeString FormatNumberUnicode(int32_t value, std::string_view conversion,
                                  const LocaleNumberInfo* info = nullptr);
std::u16string FormatFloatText(float value, std::string_view conversion,
                               const LocaleNumberInfo* info = nullptr);
std::u16string FormatDoubleText(double value, std::string_view conversion,
                                const LocaleNumberInfo* info = nullptr);
UnicodeString FormatDoubleUnicode(double value, std::string_view conversion,
                                  const LocaleNumberInfo* info = nullptr);
UnicodeString DecimalSeparatorText(const LocaleNumberInfo* info = nullptr);

inline std::u16string FormatIntegerText(int32_t value, std::string_view conversion,
                                        const LocaleNumberInfo* info = nullptr) {
  return FormatNumberText(value, conversion, info);
}

inline UnicodeString FormatNumberUnicode2(int32_t value, std::string_view conversion,
                                          const LocaleNumberInfo* info = nullptr) {
  return FormatNumberUnicode(value, conversion, info);
}

}  // namespace gvf
