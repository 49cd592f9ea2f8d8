/*
 * Checks a palette of up to 256 colours: its two stored forms, its comparisons, the built-in
 * palettes, and the lookups, edits, sorts and passes that work on it. Colours go in as plain words
 * and come back through WordsOf, so a test compares short lists of numbers. Small words such as 1
 * or 20 are fully transparent colours that differ just in blue, which makes distances easy to work
 * out by hand. TableOf also numbers the entry words, so that moved and merged entries can be told
 * apart.
 */
#include "color/tables/color_table.h"

#include <gmock/gmock.h>

#include <set>

#include "color/tables/built_in_palettes.h"
#include "color/tables/palette_passes.h"
#include "color/tables/table_operations.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using testing::ElementsAre;

// Colours are written 0xAARRGGBB.
using Words = std::vector<uint32_t>;

NativeQuad Quad(uint32_t word) { return NativeQuad::FromWord(word); }

std::vector<NativeQuad> Quads(const Words& words) {
  std::vector<NativeQuad> quads;
  for (const uint32_t word : words) quads.push_back(Quad(word));
  return quads;
}

// Entry i has the entry word i + 1.
ColorTable TableOf(const Words& words) {
  ColorTable table(Quads(words));
  for (int32_t i = 0; i < table.GetCount(); ++i) table.SetEntryWord(i, i + 1);
  return table;
}

Words WordsOf(const ColorTable& table) {
  Words words;
  for (const NativeQuad color : table.GetColors()) words.push_back(color.Word());
  return words;
}

// The binary form holds the count, then 256 colours whatever the count is, then a byte for the
// exactness. Slots beyond the count appear as opaque black.
TEST(ColorTable, BinaryForm) {
  const auto form = [](uint32_t count) {
    ByteBuilder bytes;
    bytes.U32(count).U32(0x01020304);
    for (int i = 1; i < 256; ++i) bytes.U32(0xFF000000);
    return bytes.U8(1).Bytes();
  };
  ColorTable table(Quads({0x01020304}));
  table.SetExact(true);
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { table.WriteBinary(out); }), form(1));
  EXPECT_EQ(ColorTable(ByteSource(form(1)).Stream()), table);
  // The capacity is 256, so 257 is the first count to be refused. 0xFFFFFFFF would be -1 if it
  // were taken as signed.
  for (const uint32_t count : {257u, 0xFFFFFFFF}) {
    EXPECT_THROW(ColorTable(ByteSource(form(count)).Stream()), Quellmark::AssertionFailedException);
  }
}

TEST(ColorTable, DescriptorForm) {
  ColorTable table(Quads({0x01020304, 0xFFFEFDFC}));
  table.SetExact(true);
  TActionDescriptor descriptor = table.ToDescriptor();
  EXPECT_EQ(ColorTable(descriptor), table);

  // Channels outside a byte are clamped, a missing alpha means opaque, and colours past the 256th
  // are dropped: 300, -1 and 7 become 0xFFFF0007.
  TActionDescriptor sloppy;
  sloppy.PutInteger("red", 300);
  sloppy.PutInteger("green", -1);
  sloppy.PutInteger("blue", 7);
  TActionList colors;
  for (int i = 0; i < 300; ++i) colors.AppendDescriptor(sloppy);
  descriptor.PutList("colors", colors);
  EXPECT_EQ(WordsOf(ColorTable(descriptor)), Words(256, 0xFFFF0007));
}

TEST(ColorTable, EachChangeInUseIsSeenByComparisonsButNotByCopies) {
  const ColorTable original = TableOf({1, 2});
  const std::function<void(ColorTable&)> changes[] = {
      [](ColorTable& table) { table.SetCount(3); }, [](ColorTable& table) { table.SetExact(true); },
      [](ColorTable& table) { table.SetExtraWord(1); },
      [](ColorTable& table) { table.SetEntry(1, Quad(3)); },
      [](ColorTable& table) { table.SetEntryWord(1, 9); }};
  // The changed table starts as a copy, so if the two shared their entries they would still be
  // equal after the change. Less has to hold one way and fail the other.
  for (const auto& change : changes) {
    ColorTable changed = original;
    change(changed);
    EXPECT_NE(changed, original);
    EXPECT_TRUE(original.Less(changed) && !changed.Less(original));
  }
  ColorTable changedBeyondCount = original;
  changedBeyondCount.SetEntry(2, Quad(3));
  EXPECT_EQ(changedBeyondCount, TableOf({1, 2}));
}

// The samples pin the order as well as the colours. In the web palette blue falls fastest and red
// slowest, so index 1 is 0xFFFFCC and red first drops at 6 * 6 = 36, to 0xCCFFFF.
TEST(ColorTable, BuiltInPalettesHaveDistinctColorsInTheirOrder) {
  const std::tuple<ColorTable, size_t, std::map<int, uint32_t>> palettes[] = {
      {MacSystemColorTable(),
       256,
       {{0, 0xFFFFFF}, {214, 0x33}, {215, 0xEE0000}, {234, 0x1100}, {254, 0x111111}, {255, 0}}},
      {WindowsSystemColorTable(), 256, {{0, 0}, {9, 0xA6CAF0}, {246, 0xFFFBF0}, {255, 0xFFFFFF}}},
      {WebColorTable(), 216, {{0, 0xFFFFFF}, {1, 0xFFFFCC}, {36, 0xCCFFFF}, {215, 0}}},
      {BlackWhiteColorTable(), 2, {{0, 0}, {1, 0xFFFFFF}}}};
  for (const auto& [palette, count, samples] : palettes) {
    const Words words = WordsOf(palette);
    ASSERT_EQ(words.size(), count);
    // Middle gray is among both the first and the last ten static colours.
    EXPECT_GE(std::set(words.begin(), words.end()).size(), count - 1);
    for (const auto& [index, rgb] : samples) EXPECT_EQ(words[index], 0xFF000000 | rgb) << index;
  }
}

TEST(ColorTable, FindsTheNearestAsBruteForceDoes) {
  Random random;
  // Few levels, so that there are ties.
  const auto coarse = [&] { return random.Bits32() & 0x30707070; };
  Words words(200);
  std::ranges::generate(words, coarse);
  const ColorTable table = TableOf(words);
  for (int i = 0; i < 1000; ++i) {
    const uint32_t color = coarse();
    const auto nearest = [&](int alphaWeight) {
      const auto distance = [&](uint32_t word) {
        int sum = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          // The unsigned difference wraps when the entry's channel is the smaller one, and turning
          // it into an int restores the negative value.
          const int difference = (word >> shift & 255) - (color >> shift & 255);
          sum += difference * difference * (shift == 24 ? alphaWeight : 1);
        }
        return sum;
      };
      return std::ranges::min_element(words, {}, distance) - words.begin();
    };
    // A difference in alpha counts fourfold before it is squared, hence the weight of 16. Weight 0
    // drops alpha.
    ASSERT_EQ(FindNearestColor(table, Quad(color)), nearest(16));
    ASSERT_EQ(FindNearestColorRGB(table, Quad(color)), nearest(0));
  }
  EXPECT_EQ(FindNearestColor(ColorTable(), Quad(1)), 0);
}

TEST(ColorTable, AddsAndDeletes) {
  ColorTable table = TableOf({0xFF000001, 2, 3});
  table.SetExact(true);
  // Colour 3 is already at index 2, and neither -1 nor 3 is an index in use, so the table is still
  // exact after these three calls.
  EXPECT_EQ(AddColor(table, Quad(3), false), 2);
  DeleteColor(table, -1);
  DeleteColor(table, 3);
  EXPECT_TRUE(table.IsExact());
  EXPECT_EQ(FirstTransparentIndex(table), 1);
  EXPECT_EQ(AddColor(table, Quad(3), true), 3);
  DeleteColor(table, 0);
  EXPECT_THAT(WordsOf(table), ElementsAre(2, 3, 3));
  EXPECT_EQ(table.GetEntryWord(0), 2u);
  EXPECT_FALSE(table.IsExact());

  table = MacSystemColorTable();
  EXPECT_EQ(AddColor(table, Quad(5), true), 0);
  EXPECT_EQ(table, MacSystemColorTable());
}

TEST(ColorTable, OperationsGiveTheseEntries) {
  using Table = ColorTable;
  constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;
  const ShiftEntry darkToBlue{Quad(0xFF404040), Quad(0xFF000000), Quad(kBlue)};
  // A row holds the operation, the colours before it and the colours after it. Entry words run
  // upwards from 1, so sorting by usage reverses its three colours. By hue both reds rank 0, and
  // the smaller word, 0xFF800000, goes first.
  const std::tuple<std::function<void(Table&)>, Words, Words> cases[] = {
      {TrimRepeatedLastColor, {1, 2, 2, 2}, {1, 2}},
      {TrimRepeatedLastColor, {2, 1, 2, 2}, {2, 1}},
      {TrimRepeatedLastColor, {}, {}},
      {SortByUsage, {kRed, kClear, kBlue}, {kBlue, kClear, kRed}},
      {SortByLuminance, {kClear, kGreen, kRed, kBlue}, {kBlue, kRed, kGreen, kClear}},
      {SortByHue,
       {kBlue, kClear, kGreen, kRed, 0xFF800000},
       {0xFF800000, kRed, kGreen, kBlue, kClear}},
      {[](Table& t) {
         // 41 and 40 are both nearest to 40, and 19 to 20. Those two come first, in palette order,
         // and 10 fills the third place.
         RemapTableOrder(TableOf({41, 19, 40}), t);
       },
       {10, 20, 30, 40},
       {20, 40, 10}},
      {[](Table& t) {
         RemapTableOrder(TableOf({1, 2, 3}), t);
       },
       {10, 2},
       {2, 10}},
      {[&](Table& t) {
         ApplyColorRanges(t, {&darkToBlue, 1});
       },
       {0xFF102030, 0xFF104150, kBlue, kClear},
       {kBlue, 0xFF104150, kClear}},
      {[](Table& t) {
         // 20 is present and stays. 21 replaces 30, which is 9 away against 11 for 10. 22 then has
         // to replace 10, since the entries holding 20 and 21 are taken.
         ApplyLockedColors(t, Quads({21, 20, 22}));
       },
       {10, 20, 30, 90},
       {22, 20, 21, 90}},
      {[](Table& t) {
         ApplyLockedColors(t, Quads({90, 11, 50}));
       },
       {10, 12},
       {11, 50}},
  };
  for (const auto& [operation, before, after] : cases) {
    Table table = TableOf(before);
    operation(table);
    EXPECT_EQ(WordsOf(table), after);
  }
}

TEST(ColorTable, SnappingMergesEntriesAndKeepsIndicesOnThem) {
  // 20 % is a tolerance of 5.
  ColorTable table = TableOf({0xFF2E0005, 0xFF2D0000, 0xFF380300, 0x802E0005});
  // 0x2E and 0x38 are 5 away from 0x33, so entries 0 and 2 snap and merge. 0x2D is 6 away, and the
  // last entry is not opaque. The old indices 0 to 3 become 0, 1, 0 and 2.
  uint8_t indices[] = {3, 2, 1, 0};
  SnapToWebColors(20, table, indices);
  EXPECT_THAT(WordsOf(table), ElementsAre(0xFF330000, 0xFF2D0000, 0x802E0005));
  EXPECT_THAT(indices, ElementsAre(2, 0, 1, 0));
  EXPECT_EQ(table.GetEntryWord(0), 1u + 3);

  table = WindowsSystemColorTable();
  SnapToWebColors(100, table, {});
  EXPECT_TRUE(std::ranges::all_of(table.GetColors(), IsWebColor));
}

TEST(ColorTable, RangesReserveAndReplaceColors) {
  const ShiftEntry range{Quad(7), Quad(7), Quad(0x00010001)};
  // The search tries black and 0x010000, both in the table, then 0x010001, which the range targets
  // although with another alpha, and so ends at 0x010101.
  EXPECT_EQ(FindUnusedColor(TableOf({0xFF000000, 0xFF010000}), {&range, 1}, false),
            Quad(0xFF010101));
  EXPECT_EQ(FindUnusedColor(TableOf({0xFF000000}), {}, true), Quad(0));

  std::vector<NativeQuad> colors = Quads({5});
  ApplyShiftedEntries(Quads({5, 6, 7}), {&range, 1}, colors);
  EXPECT_EQ(colors, Quads({5, 6, 0x00010001}));
}

}  // namespace
}  // namespace gvf
