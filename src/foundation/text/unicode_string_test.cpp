/*
 * Checks UnicodeString's lazy conversions, its sharing and its ordering, then the strict decoder
 * and SStringPair. The two decoders differ on purpose in what they accept: UnicodeString takes
 * overlong, cut or surrogate sequences, while DecodeWellFormedUTF8 rejects them. Failures are
 * caught by hand where the message matters as well as the type.
 */
#include "foundation/text/unicode_string.h"

#include <gtest/gtest.h>

#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/string_pair.h"

namespace gvf {
namespace {

using namespace std::string_view_literals;

// Views rather than pointers, so that a text with an embedded zero keeps its full length.
struct Spelling {
  std::string_view utf8;
  std::u16string_view utf16;
};

TEST(UnicodeString, ConvertsUnitByUnitInBothDirections) {
  // The rows sit on the borders between one, two and three bytes: 0x7F and 0x80, 0x7FF and 0x800,
  // up to 0xFFFF. The last is a surrogate pair, written as two 3-byte sequences.
  const Spelling spellings[] = {
      {"", u""},
      {"a\0b"sv, u"a\0b"sv},
      {"\x7F\xC2\x80", u"\x7F\x80"},
      {"\xDF\xBF\xE0\xA0\x80", u"\x7FF\x800"},
      {"\xE2\x82\xAC\xEF\xBF\xBF", u"\x20AC\xFFFF"},
      {"\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
  };
  for (const auto& [utf8, utf16] : spellings) {
    EXPECT_EQ(UnicodeString(utf16).UTF8View(), utf8);
    const UnicodeString text(utf8);
    EXPECT_EQ(text.UTF16View(), utf16);
    // One UTF-32 element per unit, so the surrogate pair stays two elements.
    EXPECT_EQ(text.UTF32Units(), std::vector<char32_t>(utf16.begin(), utf16.end()));
    // Reads the terminator just past the text, which has to be there for the empty text too.
    EXPECT_EQ(text.UTF16()[utf16.size()], 0);
    EXPECT_EQ(text.IsEmpty(), utf8.empty());
  }
}

TEST(UnicodeString, DecodesSloppySequences) {
  // Missing trailing bytes count as zeros: 0xC3 alone gives 3 << 6, 0xC0. A wrong one still gives
  // its low six bits: ")" is 0x29, and 0xC0 | 0x29 is 0xE9.
  const Spelling spellings[] = {
      {"\xC0\x80z", u"\0z"sv}, {"\xC3", u"\xC0"}, {"\xE2\x82", u"\x2080"}, {"\xC3)", u"\xE9"}};
  for (const auto& [utf8, utf16] : spellings) EXPECT_EQ(UnicodeString(utf8).UTF16View(), utf16);
}

// A 4-byte sequence is a character beyond 16 bits; a byte that cannot lead is no UTF-8 at all.
TEST(UnicodeString, StaysUsableAsBytesWhenItCannotBeWidened) {
  // Each text starts with a valid letter, so a unit has already been decoded when the exception
  // comes.
  const std::pair<const char*, const char*> cases[] = {
      {"a\xF0\x9F\x98\x80", "A 32 bit UCS4 character was found; this is not supported."},
      {"a\x80", "The text is not valid UTF-8."},
      {"ab\xFF\xFE\xC3", "The text is not valid UTF-8."},
      {"a\xF8", "The text is not valid UTF-8."}};
  for (const auto& [bytes, message] : cases) {
    const UnicodeString text(bytes);
    try {
      text.UTF16();
      ADD_FAILURE() << bytes;
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_EQ(failure.GetKey().Format(), UnicodeString(message));
    }
    EXPECT_THROW(text.UTF32(), Quellmark::OperationFailedException);  // No half-built form is kept.
    EXPECT_STREQ(text.UTF8(), bytes);
  }
}

TEST(UnicodeString, TypedTextMustBeWellFormedUTF8) {
  // Holds the smallest and largest character of each sequence length, and U+D7FF and U+E000 on
  // either side of the surrogates.
  const std::pair<std::string_view, std::u32string_view> wellFormed[] = {
      {"", U""},
      {"a\0b"sv, U"a\0b"sv},
      {"\xC2\x80\xDF\xBF", U"\x80\x7FF"},
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", U"\x800\xD7FF\xE000\xFFFF"},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\x10000\x10FFFF"},
      {"\xC3\x9Cn\xC3\xAF \xE6\xB5\xB7 \xF0\x9F\x98\x80", U"\xDCn\xEF \x6D77 \x1F600"},
  };
  for (const auto& [bytes, characters] : wellFormed) {
    EXPECT_EQ(DecodeWellFormedUTF8(bytes), characters) << bytes;
  }
  // For U+1F600, 0xF600 remains above 0x10000: its upper bits 0x3D give 0xD83D, its lower ten,
  // 0x200, give 0xDE00.
  const std::pair<char32_t, std::u16string_view> widened[] = {{U'A', u"A"},
                                                              {0xFFFF, u"\xFFFF"},
                                                              {0x10000, u"\xD800\xDC00"},
                                                              {0x1F600, u"\xD83D\xDE00"},
                                                              {0x10FFFF, u"\xDBFF\xDFFF"}};
  for (const auto& [character, units] : widened) EXPECT_EQ(UTF16OfCharacter(character), units);
  // The second member only labels a failure; the message is the same for all. 0xC0 0xAF would be
  // 0x2F, which fits one byte, and 0xF4 0x90 0x80 0x80 would be 0x110000.
  const std::pair<std::string_view, const char*> malformed[] = {
      {"\xC0\xAF", "overlong"},
      {"\xC1\xBF", "overlong"},
      {"\xE0\x9F\xBF", "overlong"},
      {"\xF0\x8F\xBF\xBF", "overlong"},
      {"a\xC3z", "cut short"},
      {"\xC3", "cut short"},
      {"\xE2\x82", "cut short"},
      {"\xF0\x9F\x98", "cut short"},
      {"\xED\xA0\xBD", "a surrogate"},
      {"\xED\xBF\xBF", "a surrogate"},
      {"\xF4\x90\x80\x80", "too large"},
      {"\xF7\xBF\xBF\xBF", "too large"},
      {"\x80", "cannot lead"},
      {"a\xBF", "cannot lead"},
      {"\xF8\x88\x80\x80\x80", "cannot lead"},
      {"\xFF", "cannot lead"},
  };
  for (const auto& [bytes, kind] : malformed) {
    try {
      DecodeWellFormedUTF8(bytes);
      ADD_FAILURE() << kind;
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_EQ(failure.GetKey().Format(), UnicodeString("The text is not valid UTF-8.")) << kind;
    }
  }
}

TEST(UnicodeString, ComparesUnsignedBytesUpToTheFirstZero) {
  // Mixes both source forms. The last is 0xC3 0xA9 in UTF-8 and would sort before "B" if bytes
  // were signed.
  const UnicodeString ascending[] = {{}, "B", u"a", "ab", u"\xE9"};
  for (size_t i = 1; i < std::size(ascending); ++i) EXPECT_LT(ascending[i - 1], ascending[i]);
  EXPECT_EQ(UnicodeString("a\0b", 3), u"a");
  // 0xC1 0x81 decodes to A, but equality looks at the bytes, not at the units.
  EXPECT_NE(UnicodeString("\xC1\x81"), u"A");
}

TEST(UnicodeString, CopiesShareTheFormsBuiltLater) {
  UnicodeString original = UnicodeStringConcat("gr\xC3\xBC", u"n");
  const UnicodeString copy = original;
  // Built after the copy was made, yet `copy` must hand out the same pointer, even once `original`
  // has let go.
  const char* bytes = original.UTF8();
  original = {};
  EXPECT_EQ(copy.UTF8(), bytes);
  EXPECT_STREQ(bytes, "gr\xC3\xBCn");
}

TEST(SStringPair, ComparesKeysUnlessBothHaveAText) {
  const SStringPair first(u"One", "key");
  const SStringPair second(u"Two", "key");
  const SStringPair keyOnly("key", 7);
  // Only one side has a text here, so the keys decide. Equality is thus not transitive: `first`
  // and `second` both equal `keyOnly` but not each other.
  EXPECT_EQ(first, keyOnly);
  EXPECT_EQ(keyOnly, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, SStringPair(u"One", "other"));
  EXPECT_TRUE(keyOnly.GetText().IsEmpty());
  EXPECT_TRUE(SStringPair(u"One", "").IsDefault());
}

}  // namespace
}  // namespace gvf
