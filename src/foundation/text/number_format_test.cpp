#include "foundation/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>

#include "foundation/errors/exceptions.h"
#include "foundation/text/number_parsing.h"
#include "platform/locale.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(NumberFormat, Integers) {
  const std::tuple<const char*, int32_t, const char*> kCases[] = {{"%02u", 7, "07"},
                                                                  {"%02u", 123, "123"},
                                                                  {"%01u", 0, "0"},
                                                                  {"%05d", -42, "-0042"},
                                                                  {"%#06X", 255, "0X00FF"},
                                                                  {"%x", -1, "ffffffff"},
                                                                  {"%b", 5, "101"},
                                                                  {"%#o", 8, "010"},
                                                                  {"%#.0o", 0, "0"},
                                                                  {"%5d", 42, "42"},
                                                                  {"%-05d", 42, "42"},
                                                                  {"%05.3d", 4, "004"},
                                                                  {"% d", 1, " 1"},
                                                                  {"% u", 1, "1"},
                                                                  {"%.0d", 0, ""},
                                                                  {"%ld", INT32_MIN, "-2147483648"},
                                                                  {"%%", 1, ""},
                                                                  {"%Ld", 1, ""},
                                                                  {"%510d", 1, ""},
                                                                  {"%.510d", 1, ""},
                                                                  {"%", 1, ""}};
  for (const auto& [conversion, value, text] : kCases) {
    EXPECT_EQ(LocaleFormatter(conversion).FormatInteger(value), text) << conversion;
  }
}

TEST(NumberFormat, Doubles) {
  const std::tuple<const char*, double, const char*> kCases[] = {{"%f", 1.5, "1.50000000"},
                                                                 {"%!f", 1.5, "1.5"},
                                                                 {"%!.2f", 2, "2"},
                                                                 {"%!.2f", 0.001, "0"},
                                                                 {"%#.0f", 100, "100."},
                                                                 {"%@.0f", 1234567, "1,234,567"},
                                                                 {"%.1f", 9.96, "10.0"},
                                                                 {"%.0f", 0.5, "1"},
                                                                 {"%.0f", 0.05, "0"},
                                                                 {"%.1f", -0.0, "0.0"},
                                                                 {"%!E", 1500, "1.5E+03"},
                                                                 {"%.0g", 15, "2e+01"},
                                                                 {"%g", 0, "0"},
                                                                 {"%f", -INFINITY, "-Inf"},
                                                                 {"%+f", NAN, "NaN"},
                                                                 {"%lf", 1, ""},
                                                                 {"%.300f", 1e300, ""}};
  for (const auto& [conversion, value, text] : kCases) {
    EXPECT_EQ(LocaleFormatter(conversion).FormatDouble(value), text) << conversion << value;
  }
}

TEST(NumberFormat, DigitsMatchTheCLibrary) {
  Random random;
  for (int i = 0; i < 3000; ++i) {
    const bool fixed = i % 4 == 0;
    const char* conversion = fixed ? "%.4f" : i % 4 == 1 ? "%.5e" : i % 4 == 2 ? "%.6g" : "%#.4G";
    const int exponent = fixed || random.Bool() ? random.Int(-6, 6) : random.Int(-300, 300);
    const double value = random.Real(-10, 10) * std::pow(10, exponent);
    char expected[64];
    std::snprintf(expected, sizeof expected, conversion, value);
    ASSERT_EQ(LocaleFormatter(conversion).FormatDouble(value), expected) << conversion;
  }
}

TEST(NumberFormat, FormattingAndParsingFollowTheLocale) {
  platform::LocaleSettings german;
  german.decimalSeparator = ",";
  german.thousandsSeparator = ".";
  const platform::StSystemLocale locale(german);
  EXPECT_EQ(FormatDoubleText(-1234.5, "%@!f"), u"-1.234,5");
  EXPECT_EQ(ParseFloatOrThrow("-12,25"), -12.25);
  for (const char* text : {"1.5", "1,2,3", "", "1e3"}) {
    EXPECT_THROW(ParseFloatOrThrow(text), Quellmark::OperationFailedException) << text;
  }
}

TEST(NumberParsing, IntegersOfAnyScript) {
  const std::pair<UnicodeString, int32_t> kIntegers[] = {
      {u"\uFF11\uFF12", 12}, {u"-\u0663\u0660", -30}, {"-", 0}, {"+7", 7}, {"4294967297", 1}};
  for (const auto& [text, value] : kIntegers) EXPECT_EQ(ParseIntegerOrThrow(text), value);
  for (const char* text : {"", " 1", "1 ", "1-", "\u00B2"}) EXPECT_FALSE(IsInteger(text)) << text;

  EXPECT_EQ(ParseHexOrThrow(" fF 12"), 255);
  EXPECT_EQ(ParseHexOrThrow(""), 0);
  for (const char* text : {"fg", "0x1", "\u0141"}) {
    EXPECT_THROW(ParseHexOrThrow(text), Quellmark::OperationFailedException) << text;
  }
}

}  // namespace
}  // namespace gvf
