/*
 * Checks conversion between UTF-16 and 8-bit text, code page choice, cutting, comparison and
 * character classes against fixed expectations or the answers of iconv. Without further setup the
 * system code page is the western 1252; a platform::StSystemLocale object switches it for the rest
 * of its scope. Checks of western behaviour therefore stand before that object in a test, and
 * moving them below it would change what they measure.
 */
#include "foundation/text/system_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>

#include "foundation/text/character_classes.h"
#include "foundation/text/encoding_mapper.h"
#include "platform/locale.h"

namespace gvf {
namespace {

platform::LocaleSettings Japanese() {
  platform::LocaleSettings settings;
  settings.language = platform::kJapanese;
  settings.codePage = 932;
  return settings;
}

// What the C library makes of a byte; the byte's own value if it is undefined.
char16_t ReferenceUnit(const char* encoding, uint8_t byte) {
  // Naming UTF-16LE outright keeps iconv from writing a byte order mark into the two bytes of
  // room. The result lands straight in `unit`, so the host must be little-endian.
  const iconv_t converter = iconv_open("UTF-16LE", encoding);
  // Stays as it is where iconv rejects the byte: 0x81 in CP1252 gives 0x0081.
  char16_t unit = byte;
  auto* in = reinterpret_cast<char*>(&byte);
  auto* out = reinterpret_cast<char*>(&unit);
  size_t inLeft = 1;
  size_t outLeft = 2;
  iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  return unit;
}

TEST(Encodings, MatchTheCLibraryButForTheKnownCodes) {
  const std::map<int, char16_t> macRoman = {
      {0x11, 0x2318}, {0xBD, 0x2126}, {0xC6, 0x2206}, {0xF0, 0xF8FF}};
  for (int code = 1; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const std::u16string western(1, ReferenceUnit("CP1252", code));
    EXPECT_EQ(MultiByteToWide(byte), western);
    EXPECT_EQ(WideToMultiByte(western), byte);
    // Two codes are expected back as their own value, although CP1252 has U+017D at 0x8E and
    // U+017E at 0x9E.
    EXPECT_EQ(WideFromCp1252Text(byte)[0], code == 0x8E || code == 0x9E ? code : western[0]);
    EXPECT_EQ(WideFromMacRomanText(byte)[0],
              macRoman.contains(code) ? macRoman.at(code) : ReferenceUnit("MACINTOSH", code));
  }
}

TEST(Encodings, SpellOutOrReplaceWhatTheyLack) {
  EXPECT_EQ(Cp1252TextFromWide(u"\u2211\u201C\u3042\u00E9"), "S\"?\xE9");
  EXPECT_EQ(MacRomanTextFromWide(u"\u2211\u2318\u2122\u2019"), "\xB7\x11\xAA'");
  // The kana and U+0080 have no byte in code page 1252; the zero ends the text, so the b is not
  // converted.
  EXPECT_EQ(WideToMultiByte(std::u16string(u"\u3042\u0080\0b", 4)), "??");

  SEncodingMapper mapper;
  mapper.AddMapping(0x82A0, 0x3042);
  std::string bytes(4, ' ');
  SEncodingMapper::Output<char> encoded{bytes};
  // The mapped kana takes two bytes and the spelling of U+00A9 fills the other two with "(C",
  // which leaves no room for the z.
  EXPECT_FALSE(mapper.FromUnicode(u"\u3042\u00A9z", encoded, '?'));
  EXPECT_EQ(bytes, "\x82\xA0(C");

  std::u16string units(3, u' ');
  SEncodingMapper::Output<char16_t> decoded{units};
  // The lone 0x82 at the end gives the question mark. The third unit keeps the blank it was
  // created with.
  EXPECT_TRUE(mapper.ToUnicode("\x82\xA0\x82", decoded));
  EXPECT_EQ(units, u"\u3042? ");
}

TEST(SystemText, HoldsWhatComesBackUnchanged) {
  // Western: a question mark is its own; a kanji, a kana and a pair beyond 16 bits are not held.
  const std::pair<std::u16string_view, bool> western[] = {
      {u"?", true},       {u"\u00DCn\u00EF", true}, {u"\u20AC\u2122", true},
      {u"\u6D77", false}, {u"a\u3042", false},      {u"\xD83D\xDE00", false}};
  for (const auto& [units, held] : western) EXPECT_EQ(SystemCodePageHolds(units), held);
  const platform::StSystemLocale locale(Japanese());
  EXPECT_TRUE(SystemCodePageHolds(u"\u6D77\u3042"));
  EXPECT_FALSE(SystemCodePageHolds(u"\u00E9"));
}

TEST(SystemText, IsNeverCutInsideACharacter) {
  EXPECT_EQ(TruncateBytesSafe("\x82\xA0", 1), "\x82");

  const platform::StSystemLocale locale(Japanese());
  // The first character's trail byte could be a lead byte.
  const UnicodeString text(u"\u3082a\u8868\u00E9\u3042");
  EXPECT_EQ(SystemTextFromUnicodeString(text), "\x82\xE0\x61\x95\x5C?\x82\xA0");
  // Indexed by the byte limit. The characters end at bytes 2, 3, 5, 6 and 8, so a limit of 4 keeps
  // two units: the third would need 5.
  const int kUnitsKept[] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 5};
  for (int limit = 0; limit < 10; ++limit) {
    EXPECT_EQ(TruncateSystemText(text, limit).UTF16Length(), kUnitsKept[limit]) << limit;
  }
  // 200 kana make 400 bytes, more than a length byte can count. 255 would split the 128th kana, so
  // 127 of them remain.
  EXPECT_EQ(PlatformString(UnicodeString(std::u16string(200, 0x3042))).LengthPrefixed()[0], 254);
}

TEST(SystemText, PicksTheCodePageThatServesMostUnits) {
  EXPECT_EQ(PickCodePage(u"a"), 1252);
  // Two ideographs outweigh one accented letter; one against one, as in the next line, stays with
  // 1252.
  EXPECT_EQ(PickCodePage(u"\u4E00\u4E01\u00E9"), 932);
  EXPECT_EQ(PickCodePage(u"\u4E00\u00E9"), 1252);
  EXPECT_EQ(PickCodePage(u"\uAC00\u3042\u3042"), 949);

  platform::LocaleSettings chinese;
  chinese.language = platform::kChineseSimplified;
  const platform::StSystemLocale locale(chinese);
  EXPECT_EQ(AnsiCodePageOf(kSystemScript), 936);
  EXPECT_EQ(AnsiCodePageOf(1252), 1252);
}

TEST(SystemText, ComparesCaseLast) {
  // By unit value B (0x42) would precede a (0x61). Letters decide first, and lower case precedes
  // upper only where they agree.
  EXPECT_EQ(WideCompareLocale(u"B", u"a"), 1);
  EXPECT_EQ(WideCompareLocale(u"ab", u"aB"), -1);
  EXPECT_EQ(WideCompareLocale(u"ab", u"ab"), 0);
}

TEST(CharacterClasses, FollowTheSystemCodePage) {
  EXPECT_EQ(CharUpperByte(0xFF), 0x9F);
  EXPECT_EQ(CharUpperByte(0xB5), 0xB5);  // Its capital is Greek.
  EXPECT_TRUE(IsUpperByte(0x8A) && IsAlphaByte(0xE9) && IsDigitByte('7') && !IsAlphaByte(0xD7));
  EXPECT_EQ(FoldByte(0xC9), 'e');
  EXPECT_EQ(StringHash("AB", false, true), 97 * 32 + 98);
  EXPECT_TRUE(IsBlankAt("a\t,", 1, platform::kEnglishUS));
  EXPECT_FALSE(IsBlankAt("a\t,", 2, platform::kEnglishUS));
  EXPECT_TRUE(IsBlankOrPunctAt("a\t,", 2, platform::kEnglishUS));
}

TEST(CharacterClasses, FindWordsInTwoByteText) {
  const platform::StSystemLocale locale(Japanese());
  // Six single bytes at 0 to 5, then the kana at 6, 8 and 10 with two bytes each.
  const std::string text = WideToMultiByte(u"v1.2  \u3042\u3044\u30AB");
  EXPECT_EQ(CharAt(text, 7), "\x82\xA2");
  EXPECT_EQ(CharIndexOfByte(text, 10), 9);
  EXPECT_EQ(ByteTypeAt(text, 7, platform::kJapanese), ByteType::kTrail);
  EXPECT_EQ(ByteTypeAt(text, 7, platform::kEnglishUS), ByteType::kSingle);

  EXPECT_EQ(FindWordBounds(text, 1, platform::kJapanese, true), (WordBounds{0, 4}));
  EXPECT_EQ(FindWordBounds(text, 5, platform::kJapanese, false), (WordBounds{4, 6}));
  EXPECT_EQ(FindWordBounds(text, 8, platform::kJapanese, false), (WordBounds{6, 10}));
  EXPECT_EQ(FindWordBounds(text, 8, platform::kJapanese, true), (WordBounds{8, 9}));
}

TEST(CharacterClasses, RememberTheLanguageOfAFont) {
  platform::LocaleSettings hebrew;
  hebrew.language = 13;
  hebrew.fontCharacterSets.push_back(platform::FontCharacterSet::kDefault);
  {
    const platform::StSystemLocale locale(hebrew);
    // This call, made under the Hebrew settings, ties their language to font 1 beyond the block.
    // Font 2 is first asked for afterwards and gets English.
    EXPECT_EQ(ScriptOfFont(1), kSystemScript);
  }
  EXPECT_EQ(FontLanguage(1), 13);
  EXPECT_EQ(FontLanguage(2), platform::kEnglishUS);
}

}  // namespace
}  // namespace gvf
