#include "foundation/text/string_key.h"

#include <gtest/gtest.h>

#include "foundation/text/readable_texts.h"

namespace gvf {
namespace {

using Quellmark::StringKey;
using Quellmark::StringKeyParam;

TEST(StringKey, FormatsMarkers) {
  const struct {
    const char* keyText;
    std::vector<StringKeyParam> params;
    const char* expected;
  } cases[] = {
      {"$$$/A=^0!", {StringKey("$$$/B=x^0y", 5)}, "x5y!"},
      {"$$$/A=^1 ^0 ^1", {INT32_MIN, UnicodeString("a^0b")}, "a^0b -2147483648 a^0b"},
      {"$$$/A=^0 and ^5", {1, 2}, "1 and ^5"},
      {"$$$/A=100^^0^", {7}, "100^0^"},
      {"$$$/A=isn^}t ^/ ^\xC3\xA9", {7}, "isn^}t ^/ ^\xC3\xA9"},
      {"$$$/A=^:^;", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "10^;"},
      {"$$$/A=b=c", {}, "b=c"},
      {"Plain text", {}, ""},
  };
  for (const auto& [keyText, params, expected] : cases) {
    StringKey key(keyText);
    for (uint32_t i = 0; i < params.size(); ++i) key.SetParam(i, params[i]);
    EXPECT_STREQ(key.Format().UTF8(), expected);
  }
}

TEST(StringKey, LiteralIsNotScannedAndEndsAtAZero) {
  EXPECT_EQ(StringKey(UnicodeString("a=^^\0b", 6)).Format().UTF8View(), "a=^^");
}

TEST(StringKey, SetParamFillsTheGapAndLeavesCopiesAlone) {
  StringKey key("$$$/A=[^0|^2|^3]");
  const StringKey copy = key;
  key.SetParam(3, key);
  EXPECT_STREQ(key.Format().UTF8(), "[||[^0|^2|^3]]");
  EXPECT_EQ(copy.ParamCount(), 0u);

  key = key.KeyText();
  EXPECT_EQ(key, copy);
}

TEST(StringKey, KeysThatFormatAlikeStillDiffer) {
  const auto makeKeys = [] {
    return std::vector<StringKey>{StringKey(UnicodeString("1")),
                                  StringKey("$$$/A=1"),
                                  StringKey("$$$/A=^0", 1),
                                  StringKey("$$$/A=^0", UnicodeString("1")),
                                  StringKey("$$$/A=^0", StringKey("$$$/B=1")),
                                  StringKey("$$$/A=^0", StringKey("$$$/C=1"))};
  };
  const std::vector<StringKey> left = makeKeys();
  const std::vector<StringKey> right = makeKeys();
  for (size_t i = 0; i < left.size(); ++i) {
    for (size_t j = 0; j < right.size(); ++j) EXPECT_EQ(left[i] == right[j], i == j) << i << j;
    EXPECT_FALSE(left[i].IsEmpty());
  }
  EXPECT_TRUE(StringKey().IsEmpty());
  EXPECT_FALSE(StringKey("").IsEmpty());
}

TEST(StringKey, OnlyLocalizingAsksTheProvider) {
  struct Provider final : StringProvider {
    UnicodeString TextForKey(const StringKey&) override { return "translated"; }
  } provider;
  const StringKey key("$$$/A=^0", StringKey("$$$/B=default"));

  SetStringProvider(&provider);
  EXPECT_STREQ(LocalizeKey(key).UTF8(), "translated");
  EXPECT_STREQ(DefaultKeyText(key).UTF8(), "default");
  SetStringProvider(nullptr);
  EXPECT_STREQ(LocalizeKey(key).UTF8(), "default");
}

TEST(StringKey, TheReadableTextsShowTheApostropheThatTheDefaultTextKeepsAsAMark) {
  StringKey nested("$$$/B=The file^}s name (^0)", StringKeyParam(UnicodeString("it^}s")));
  const StringKey key("$$$/A=^0 isn^}t ^^} 100^", StringKeyParam(nested));
  EXPECT_STREQ(DefaultKeyText(key).UTF8(), "The file^}s name (it^}s) isn^}t ^} 100^");
  EXPECT_STREQ(LocalizeKey(key).UTF8(), DefaultKeyText(key).UTF8());

  ReadableTexts texts;
  SetStringProvider(&texts);
  EXPECT_STREQ(LocalizeKey(key).UTF8(), "The file\u2019s name (it^}s) isn\u2019t ^} 100^");
  EXPECT_STREQ(LocalizeKey(StringKey(UnicodeString("^}"))).UTF8(), "^}");
  SetStringProvider(nullptr);
  EXPECT_STREQ(LocalizeKey(key).UTF8(), DefaultKeyText(key).UTF8());
}

}  // namespace
}  // namespace gvf
