/*
 * Pins down the unit table, comparison without case, the range and trimming edits, and the
 * clean-up of menu labels, mostly through inputs at the edge of a rule.
 */
#include "foundation/text/text_utilities.h"

#include <gtest/gtest.h>

#include "foundation/text/unit_properties.h"

namespace gvf {
namespace {

TEST(UnitProperties, HoldClassAndOtherCase) {
  // The low 16 bits hold the other case, 0x61 for A, and are zero where there is none, as for
  // U+00DF.
  const std::pair<char16_t, uint32_t> kCases[] = {
      {u'A', 0xB11F0061},   {u'a', 0xB21F0041},   {u'0', 0x91300000},   {u' ', 0xA1AF0000},
      {u'!', 0xC4BF0000},   {0x00DF, 0xB21F0000}, {0x00FF, 0xB21F0178}, {0x0130, 0xB11F0069},
      {0x0131, 0xB21F0049}, {0x1F80, 0xB21F1F88}, {0x3400, 0},          {0x9FA5, 0xB51F0000},
      {0xDB80, 0xE01F0000}, {0xE000, 0x201F0000}, {0xFF21, 0xB11FFF41}};
  for (const auto& [unit, properties] : kCases) EXPECT_EQ(UnitProperties(unit), properties);
}

TEST(TextUtilities, CompareWithoutCase) {
  // c - e is -2; in the next line the lengths decide, 2 - 4.
  EXPECT_EQ(WideCompareNoCase(u"abc", u"ABE"), -2);
  EXPECT_EQ(WideCompareNoCase(u"ab", u"abcd"), -2);
  EXPECT_TRUE(UnicodeStringEqualNoCase(u"\u0416\u00C9", u"\u0436\u00E9"));
  EXPECT_TRUE(WideEndsWith(u"a.GVF", u".gvf", false));
  EXPECT_FALSE(WideEndsWith(u"a.GVF", u".gvf", true));
  EXPECT_FALSE(WideStartsWith(u"a", u"ab", false));
}

TEST(TextUtilities, EditOnlyWhatIsAskedFor) {
  EXPECT_EQ(WideReplaceChar(u"aaaaa", u'a', u'b', 1, 2), u"abbaa");
  EXPECT_EQ(WideRemoveChar(u":a:b:c", u':', 1, 99), u":abc");
  EXPECT_EQ(WideRemoveExtension(u"a.b.c"), u"a.b");
  EXPECT_EQ(UnicodeStringTrimSpaces("  a b\t "), "a b\t");
  EXPECT_EQ(StripTrailingNumber(u"Layer 1 12"), u"Layer 1");
  // No integer, no blank, and nothing after the blank: each leaves the text whole.
  for (const char16_t* text : {u"Layer 1a", u"12", u"Layer "}) {
    EXPECT_EQ(StripTrailingNumber(text), text);
  }

  std::u16string text = u"^1 ^2 ^1...\u2026";
  // Two, although the value itself contains "^1": inserted text is not searched.
  EXPECT_EQ(ReplaceNumberedMarker(text, 1, u"^1&"), 2);
  TrimEllipsis(text);
  EscapeAmpersands(text);
  EXPECT_EQ(text, u"^1&& ^2 ^1&&");
}

TEST(TextUtilities, StripMenuAccelerators) {
  const std::tuple<std::u16string, bool, std::u16string> kCases[] = {
      {u"&Save && Exit&", false, u"Save & Exit"},
      {u"Open(&O)... \bCtrl+O", false, u"Open..."},
      {u"Open(&O)", true, u"Open(O)"}};
  // Copies each case, since the label is edited in place.
  for (auto [text, keepParenthesised, expected] : kCases) {
    StripMenuAccelerators(text, keepParenthesised);
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace gvf
