/*
 * Turns integers and doubles into text by one printf-like conversion, using the separators and
 * signs of a LocaleNumberInfo. The constructor parses the conversion once, and an invalid one
 * leaves conversion_ at 0, which makes both format methods answer the empty text. Integers go
 * straight to digits, while a double first becomes a Decimal, a string of digits with a power of
 * ten, which the fixed, scientific and general styles round and then read place by place. The
 * formatter works in the system code page, and the free functions at the end convert its result to
 * UTF-16.
 */
#include "foundation/text/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/text/system_text.h"
#include "platform/locale.h"

namespace gvf {
namespace {

// Limits the width as well as the finished text.
constexpr int kMaxLength = 509;
constexpr int kDefaultFloatPrecision = 8;
constexpr std::string_view kIntegerConversions = "diouxXb";
constexpr std::string_view kFloatConversions = "eEfgG";

// All or nothing: a text that is too long is dropped, never cut.
std::string IfItFits(const std::string& text, size_t room) {
  return text.size() <= room ? text : std::string();
}

// Takes the next character off the text if it is one of `choices`; else answers 0.
char TakeOneOf(std::string_view& text, std::string_view choices) {
  if (text.empty() || choices.find(text.front()) == choices.npos) return 0;
  const char taken = text.front();
  text.remove_prefix(1);
  return taken;
}

// Stops growing at 32767 but still consumes the remaining digits, so a long number can neither
// overflow nor leave digits behind. Without digits the answer is 0, so "%.f" means precision 0.
int TakeNumber(std::string_view& text) {
  int number = 0;
  while (const char digit = TakeOneOf(text, "0123456789")) {
    number = std::min(number * 10 + (digit - '0'), INT16_MAX);
  }
  return number;
}

// Zero gives no digits at all; callers add the "0" themselves or through padding.
std::string DigitsOf(uint32_t value, uint32_t base, bool capitals = false) {
  const char* symbols = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  for (; value != 0; value /= base) digits += symbols[value % base];
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string PadWithZeros(const std::string& digits, int length) {
  return std::string(std::max(length - static_cast<int>(digits.size()), 0), '0') + digits;
}

// Splits a positive number into a fraction in [0.1, 1) and a power of ten.
std::pair<double, int> SplitPowerOfTen(double value) {
  // One power per bit of the exponent, so a few multiplications reach any double: 308 is 256 + 32
  // + 16 + 4.
  constexpr double kPowers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
  int binaryExponent = 0;
  std::frexp(value, &binaryExponent);
  // The factor approximates log10(2), which gives an estimate that the loops below correct. For
  // 1234 the binary exponent is 11 and the estimate 3; dividing by 1000 leaves 1.234, and one more
  // step gives 0.1234 and 4.
  int exponent = binaryExponent * 301029 / 1000000;

  double divisor = 1;
  for (int bit = 0; std::abs(exponent) >> bit != 0; ++bit) {
    // Small values are multiplied step by step, because a single factor for the tiniest ones, near
    // 1e323, would overflow.
    if (((std::abs(exponent) >> bit) & 1) != 0) (exponent < 0 ? value : divisor) *= kPowers[bit];
  }
  value /= divisor;
  // Zero or infinity would never leave these loops. The Decimal constructor keeps zero out, and
  // DoubleToText infinity.
  for (; value >= 1; ++exponent) value *= 0.1;
  for (; value < 0.1; --exponent) value *= 10;
  return {value, exponent};
}

}  // namespace

// The first fifteen decimal digits of a magnitude.
class LocaleFormatter::Decimal {
 public:
  explicit Decimal(double magnitude) {
    if (magnitude == 0) return;
    auto [fraction, exponent] = SplitPowerOfTen(magnitude);
    // Fifteen digits do not fit in 32 bits, so they are taken as eight and then seven. Padding
    // keeps the zeros that lead the second chunk: 42 becomes "0000042".
    for (const auto& [length, scale] : {std::pair(8, 1e8), std::pair(7, 1e7)}) {
      fraction *= scale;
      const auto chunk = static_cast<uint32_t>(fraction);
      digits_ += PadWithZeros(DigitsOf(chunk, 10), length);
      fraction -= chunk;
    }
    // The fraction is below 1, so its first digit stands one power lower: 5 is 0.5 times 10^1, and
    // its digit belongs to 10^0.
    exponent_ = exponent - 1;
    DropTrailing('0');
  }

  // The powers of ten of the first and the last digit that is not 0; both are 0 for zero.
  int FirstPower() const { return exponent_; }
  int LastPower() const { return exponent_ - std::max(Count() - 1, 0); }

  // Places outside the stored digits read as '0', so callers may ask for any power. For 12.5,
  // stored as "125" with exponent 1, power -1 gives '5' and power 3 gives '0'.
  char DigitAt(int power) const {
    const int index = exponent_ - power;
    return index >= 0 && index < Count() ? digits_[index] : '0';
  }

  // Half up, so that no digit below the given power of ten remains.
  void RoundAt(int power) {
    // Read before the resize below, which removes this digit.
    const bool roundsUp = DigitAt(power - 1) >= '5';
    digits_.resize(std::clamp(exponent_ - power + 1, 0, Count()));
    // When rounding up, trailing nines would carry, so they go and the digit before them is
    // raised: 1.296 at power -2 is cut to "129", then "12", then "13", which is 1.3. The raised
    // digit is never a 9.
    DropTrailing(roundsUp ? '9' : '0');
    if (!digits_.empty()) {
      if (roundsUp) ++digits_.back();
    } else if (roundsUp) {
      // The carry ran out of digits, or the first digit lay just below the kept place. 9.96 at
      // power -1 becomes "1" with exponent 1, and 0.006 at power -2 becomes 0.01.
      digits_.push_back('1');
      ++exponent_;
    } else {
      exponent_ = 0;
    }
  }

 private:
  int Count() const { return static_cast<int>(digits_.size()); }
  void DropTrailing(char digit) {
    while (digits_.ends_with(digit)) digits_.pop_back();
  }

  std::string digits_;  // Empty for zero.
  int exponent_ = 0;
};

int32_t LocaleIdForCode(uint32_t code) {
  constexpr std::pair<std::string_view, int32_t> kLocales[] = {
      {"ar", 1},    {"cy", 25},   {"de", 1031}, {"en", 1033},  {"enuk", 2057},
      {"es", 1034}, {"fr", 1036}, {"he", 13},   {"id", 33},    {"it", 1040},
      {"ja", 17},   {"ko", 18},   {"zh", 1028}, {"zhc ", 2052}};
  for (const auto& [letters, locale] : kLocales) {
    uint32_t packed = 0;
    // "de" packs to 0x6465. The blank in "zhc " counts as a letter, so that code must be passed
    // with it.
    for (const char letter : letters) packed = (packed << 8) | static_cast<uint8_t>(letter);
    if (packed == code) return locale;
  }
  return platform::kSystemDefaultLocale;
}

LocaleNumberInfo::LocaleNumberInfo() {
  const platform::LocaleSettings& locale = platform::SystemLocale();
  decimalSeparator = IfItFits(locale.decimalSeparator, 1);
  thousandsSeparator = IfItFits(locale.thousandsSeparator, 1);
  listSeparator = IfItFits(locale.listSeparator, 1);
  positiveSign = IfItFits(locale.positiveSign, 1);
  negativeSign = IfItFits(locale.negativeSign, 1);
  currencySymbol = IfItFits(locale.currencySymbol, 3);
  positiveSymbolPrecedes = locale.positiveSymbolPrecedes;
  leadingZero = locale.leadingZero;
  negativeCurrencyFormat = locale.negativeCurrencyFormat;
  metric = locale.metric;
}

LocaleFormatter::LocaleFormatter(std::string_view conversion, const LocaleNumberInfo* info)
    : info_(info ? *info : LocaleNumberInfo()) {
  // ParseSpec may already have stored a letter before it fails, so it is cleared here.
  if (!ParseSpec(conversion)) conversion_ = 0;
}

std::string LocaleFormatter::FormatInteger(int32_t value) const {
  return IsOneOf(kIntegerConversions) ? IfItFits(IntegerToText(value), kMaxLength) : std::string();
}

std::string LocaleFormatter::FormatDouble(double value) const {
  return IsOneOf(kFloatConversions) ? IfItFits(DoubleToText(value), kMaxLength) : std::string();
}

bool LocaleFormatter::IsOneOf(std::string_view conversions) const {
  // The 0 of an invalid conversion is never found, since a string_view of a literal leaves out the
  // terminating zero.
  return conversions.find(conversion_) != conversions.npos;
}

// Reads flags, width, precision, size and letter in that order and ignores what follows the
// letter. One size letter is taken at most, so in "%lld" the second "l" is read as the conversion
// and refused.
bool LocaleFormatter::ParseSpec(std::string_view text) {
  if (!TakeOneOf(text, "%")) return false;
  ParseFlags(text);
  width_ = TakeNumber(text);
  const bool hasPrecision = TakeOneOf(text, ".") != 0;
  if (hasPrecision) precision_ = TakeNumber(text);
  const char size = TakeOneOf(text, "hlL");
  if (text.empty() || width_ > kMaxLength) return false;
  conversion_ = text.front();

  if (IsOneOf(kIntegerConversions)) {
    if (hasPrecision) {
      // An explicit precision sets the number of digits and overrides the "0" flag. Otherwise a
      // precision of 1 makes sure that zero prints as "0".
      zeroPadded_ = false;
    } else {
      precision_ = 1;
    }
    return size != 'L';
  }
  if (!hasPrecision) precision_ = kDefaultFloatPrecision;
  if (IsOneOf("gG")) precision_ = std::max(precision_, 1);
  return IsOneOf(kFloatConversions) && size != 'h' && size != 'l';
}

// Flags are collected first so that their order does not matter: "+" beats a blank, and "-"
// cancels "0".
void LocaleFormatter::ParseFlags(std::string_view& text) {
  std::string flags;
  while (const char flag = TakeOneOf(text, " +-0#!@")) flags += flag;
  const auto has = [&flags](char flag) { return flags.find(flag) != flags.npos; };
  if (has(' ')) signMode_ = SignMode::kBlank;
  if (has('+')) signMode_ = SignMode::kPlus;
  zeroPadded_ = has('0') && !has('-');
  alternateForm_ = has('#');
  trimZeros_ = has('!');
  groupThousands_ = has('@');
}

std::string LocaleFormatter::IntegerToText(int32_t value) const {
  const bool isSigned = IsOneOf("di");
  const bool negative = isSigned && value < 0;
  const bool hasOctalPrefix = alternateForm_ && IsOneOf("o");
  const bool hasHexPrefix = alternateForm_ && IsOneOf("xX");
  // With precision 0 a zero vanishes, sign included; "%#.0o" still prints its "0".
  if (value == 0 && precision_ == 0 && !hasOctalPrefix) return {};

  const uint32_t base = IsOneOf("xX") ? 16 : IsOneOf("o") ? 8 : IsOneOf("b") ? 2 : 10;
  const auto bits = static_cast<uint32_t>(value);
  // Negating as unsigned also works for the lowest value, whose magnitude 2147483648 has no
  // int32_t. Unsigned conversions use the bits as they are, so -1 in "%x" is "ffffffff".
  std::string digits = DigitsOf(negative ? 0 - bits : bits, base, IsOneOf("X"));
  if (digits.empty() || hasOctalPrefix) digits.insert(digits.begin(), '0');

  const bool hasSign = negative || (isSigned && signMode_ != SignMode::kNone);
  // Zero padding fills what the sign and prefix leave of the width: 255 in "%#06x" gets four
  // digits, "0x00ff". Without the "0" flag the width has no effect.
  const int length = zeroPadded_ ? width_ - (hasSign ? 1 : 0) - (hasHexPrefix ? 2 : 0) : precision_;
  std::string text = hasSign ? SignText(negative) : std::string();
  if (hasHexPrefix) text += {'0', conversion_};
  return text + PadWithZeros(digits, length);
}

std::string LocaleFormatter::DoubleToText(double value) const {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  const Decimal decimal(std::abs(value));
  // The sign is taken before rounding, so a small negative number keeps it even if its digits
  // round to zero. Negative zero gets no minus.
  const std::string sign = SignText(value < 0);
  if (IsOneOf("f")) return sign + FixedText(decimal, precision_);
  if (IsOneOf("eE")) return sign + ScientificText(decimal, precision_);
  return sign + GeneralText(decimal);
}

std::string LocaleFormatter::FixedText(Decimal decimal, int precision) const {
  // Rounding comes first because it can add an integer digit: 9.96 with one decimal is "10.0".
  decimal.RoundAt(-precision);
  std::string text;
  // Starting no lower than power 0 puts a "0" before the separator of numbers below 1.
  for (int power = std::max(decimal.FirstPower(), 0); power >= 0; --power) {
    text += decimal.DigitAt(power);
    if (groupThousands_ && power > 0 && power % 3 == 0) text += info_.thousandsSeparator;
  }
  return text + FractionText(decimal, -1, precision);
}

std::string LocaleFormatter::ScientificText(Decimal decimal, int precision) const {
  decimal.RoundAt(decimal.FirstPower() - precision);
  // Read again after rounding, which may raise it: 9.96 with precision 1 becomes 1.0 with exponent
  // 1.
  const int exponent = decimal.FirstPower();
  std::string text(1, decimal.DigitAt(exponent));
  text += FractionText(decimal, exponent - 1, precision);
  text += IsOneOf("EG") ? 'E' : 'e';
  // An exponent that is not negative shows a sign even where the locale has no positive one.
  text += exponent < 0 ? info_.negativeSign : info_.positiveSign.empty() ? "+" : info_.positiveSign;
  return text + PadWithZeros(DigitsOf(std::abs(exponent), 10), 2);
}

// Here the precision counts significant digits, and the style is chosen after rounding: 999.6 in
// "%.3g" rounds to 1000, whose exponent 3 reaches the precision, so it prints as "1e+03". Without
// "#", digits end at the last one that is not 0.
std::string LocaleFormatter::GeneralText(Decimal decimal) const {
  decimal.RoundAt(decimal.FirstPower() - precision_ + 1);
  const int exponent = decimal.FirstPower();
  const int lastPower = alternateForm_ ? exponent - precision_ + 1 : decimal.LastPower();
  if (exponent < -4 || exponent >= precision_) return ScientificText(decimal, exponent - lastPower);
  return FixedText(decimal, std::max(-lastPower, 0));
}

std::string LocaleFormatter::FractionText(const Decimal& decimal, int firstPower,
                                          int precision) const {
  // Shortens the fraction to its last digit that is not 0. For 200 the count would be -1 - 2 + 1 =
  // -2, hence the lower bound of 0.
  if (trimZeros_) precision = std::clamp(firstPower - decimal.LastPower() + 1, 0, precision);
  // "#" keeps a separator with no digits after it, unless "!" is given as well.
  if (precision == 0 && (trimZeros_ || !alternateForm_)) return {};
  std::string text = info_.decimalSeparator;
  for (int i = 0; i < precision; ++i) text += decimal.DigitAt(firstPower - i);
  return text;
}

std::string LocaleFormatter::SignText(bool negative) const {
  if (negative) return info_.negativeSign;
  if (signMode_ == SignMode::kPlus) return info_.positiveSign;
  return signMode_ == SignMode::kBlank ? " " : "";
}

std::u16string FormatNumberText(int32_t value, std::string_view conversion,
                                const LocaleNumberInfo* info) {
  return MultiByteToWide(LocaleFormatter(conversion, info).FormatInteger(value));
}

UnicodeString FormatNumberUnicode(int32_t value, std::string_view conversion,
                                  const LocaleNumberInfo* info) {
  return UnicodeString(FormatNumberText(value, conversion, info));
}

// Widening is exact and so shows the float's own error: 0.1f in "%.10f" has the decimals
// 1000000015.
std::u16string FormatFloatText(float value, std::string_view conversion,
                               const LocaleNumberInfo* info) {
  return FormatDoubleText(value, conversion, info);
}

std::u16string FormatDoubleText(double value, std::string_view conversion,
                                const LocaleNumberInfo* info) {
  return MultiByteToWide(LocaleFormatter(conversion, info).FormatDouble(value));
}

UnicodeString FormatDoubleUnicode(double value, std::string_view conversion,
                                  const LocaleNumberInfo* info) {
  return UnicodeString(FormatDoubleText(value, conversion, info));
}

UnicodeString DecimalSeparatorText(const LocaleNumberInfo* info) {
  return UnicodeStringFromSystemText(info ? info->decimalSeparator
                                          : LocaleNumberInfo().decimalSeparator);
}

}  // namespace gvf
