/*
 * Checks the string, ink name, duotone and curve code against small inputs whose results can be
 * worked out by hand. The duotone data comes from a fixture and goes through InfoOf, which also
 * makes sure that Read stops exactly at the end of the stored form.
 */
#include <gtest/gtest.h>

#include "plugin/inks/ink_names.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"
#include "tests/support/channel_fixtures.h"

namespace gvf {
namespace {

DuotoneInfo InfoOf(const fixture::Bytes& data) {
  StaticRamFile port(data.data(), data.size());
  SReadStream stream(port);
  DuotoneInfo info;
  info.Read(stream, /*withVersion=*/true);
  EXPECT_EQ(stream.GetPosition(), DuotoneInfo::GetDataSize(true));
  return info;
}

TEST(PStr, DropsWhatPassesItsCapacity) {
  PStr63 name;
  PStrFromCString(name, std::string(300, 'x').c_str());
  PStrAppendChar(name, 'y');
  EXPECT_STREQ(PStrChars(name), std::string(63, 'x').c_str());
  PStrFromCString(name, nullptr);
  EXPECT_EQ(name.View(), "");

  PStr255 text(std::string(250, 'o'));
  PStrInsert(text, "0123456789", 1);
  // 250 characters and 10 new ones are 5 too many, and those 5 are lost from the old end.
  EXPECT_EQ(text.View(), "0123456789" + std::string(245, 'o'));
  PStr31 small(std::string(29, 'o'));
  PStrInsert(small, "abc", 99);
  // Position 99 is brought back to 30, just past the end, and only two of the three characters
  // still fit into 31.
  EXPECT_EQ(small.View(), std::string(29, 'o') + "ab");

  char buffer[4] = "???";
  PStrToCString("abcdef", buffer, 3);
  // One of the three bytes goes to the final zero.
  EXPECT_STREQ(buffer, "ab");
  PStrToCString("abcdef", buffer, 1);
  EXPECT_STREQ(buffer, "");
}

TEST(PStr, CountsPositionsFromOne) {
  EXPECT_EQ(PStrSubstring("abcde", 4, 9).View(), "de");
  EXPECT_EQ(PStrSubstring("abcde", 6, 1).View(), "");
  EXPECT_EQ(PStrFind("abab", "ab", 2), 3);
  // Only "b" is left from position 4 on.
  EXPECT_EQ(PStrFind("abab", "ab", 4), 0);
  // By code "a" is 97 and "B" is 66; without case it is "a" against "b", and the order turns
  // round.
  EXPECT_EQ(PStrCompare("a", "B", true), 1);
  EXPECT_EQ(PStrCompare("a", "B", false), -1);
  // The first byte has its top bit set, so this also covers characters that are negative where
  // char is signed.
  EXPECT_EQ(PStrToOSType(OSTypeToPStr(0xF1003344)), 0xF1003344u);
}

TEST(InkNames, SpellProcessInksAndEscapeTheOthers) {
  const DuotoneInfo inks = InfoOf(fixture::DuotoneData({{"YELLOW"}, {"a(\\)\xE9"}}));
  int32_t number = -1;
  EXPECT_TRUE(IsProcessInkName(inks, 0, number));
  EXPECT_EQ(number, 3);
  EXPECT_FALSE(IsProcessInkName(inks, 1, number));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(InkNameToken(inks, 0, true).View(), "/Yellow");
  EXPECT_EQ(InkNameToken(inks, 1, true).View(), R"((a\(\\\)\351))");
}

TEST(DuotoneInfo, ComparesOnlyWhatIsInUse) {
  const fixture::Bytes data = fixture::DuotoneData({{"One"}, {"Two"}});
  // The names follow 4 bytes of version and count and four colours of 10. Four names of 64 lead to
  // 300, and four curve fields of 28 with 2 bytes of padding to 414.
  constexpr size_t kNames = 44, kCurves = 300, kOverprints = 414;
  // Two inks are in use, so the second name, second curve and first overprint matter, while the
  // third name, third curve and second overprint do not.
  const std::pair<size_t, bool> kChanges[] = {{kNames + 64 + 1, true},  {kNames + 128, false},
                                              {kCurves + 28 + 1, true}, {kCurves + 56, false},
                                              {kOverprints + 2, true},  {kOverprints + 12, false}};
  for (const auto& [offset, matters] : kChanges) {
    fixture::Bytes changed = data;
    ++changed[offset];
    EXPECT_EQ(InfoOf(changed) != InfoOf(data), matters) << offset;
  }
}

TEST(TransferCurve, FollowsControlPoints) {
  const GPoint straight[] = {{0, 0}, {255, 255}};
  EXPECT_TRUE(TransferCurve::FromControlPoints(straight).IsStraight());
  const GPoint halved[] = {{0, 0}, {255, 102}};
  const TransferCurve curve = TransferCurve::FromControlPoints(halved);
  // The line rises to 102 of 255, or 400 of 1000, so an input of 500 gives 200.
  EXPECT_EQ(curve.values[6], 200);
  // Of the 13 points only the first, 0 at 0, still equals its input.
  EXPECT_EQ(curve.CountBentPoints(), 12);
}

}  // namespace
}  // namespace gvf
