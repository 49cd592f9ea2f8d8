/*
 * Pins down, with worked numbers, how BlendRangeSet turns ranges into weight tables and masks and
 * carries them through binary blocks, lists and the older descriptor form. Several tests change
 * one or two records and leave the rest at the default, so a value in the wrong record shows.
 * Records come in source and destination pairs: 0 and 1 for the composite gray, 2 and 3 for
 * channel 0, up to 8 and 9 for channel 3.
 */
#include "document/settings/blend_ranges.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

constexpr int kGray = BlendRangeSet::kGray;
// Full from 100 to 150. The whites are in descending order, which must make no difference.
constexpr BlendRange kMiddle = {50, 100, 200, 150};

TEST(BlendRanges, TablesRampBetweenSplitValues) {
  struct Case {
    BlendRange range;
    std::vector<std::pair<int, int>> entries;
  };
  // A ramp counts both ends: 50 to 100 makes 51 steps, so 50 gets 255 / 51 = 5 and 99 gets 250.
  // Weights round down: 41 on the way from 40 to 60 gets 255 * 20 / 21 = 242.86, hence 242. In the
  // last case no value lies between 79 and 80, so nothing is hidden.
  const Case cases[] = {
      {{}, {{0, 255}, {255, 255}}},
      {kMiddle, {{49, 0}, {50, 5}, {99, 250}, {100, 255}, {150, 255}, {200, 5}, {201, 0}}},
      {{200, 220, 40, 60}, {{40, 255}, {41, 242}, {61, 0}, {199, 0}, {200, 12}, {220, 255}}},
      {{80, 80, 80, 80}, {{79, 0}, {80, 255}, {81, 0}}},
      {{80, 80, 79, 79}, {{0, 255}, {79, 255}, {80, 255}}},
  };
  // All through one record, whose cached table must follow.
  BlendRangeSet ranges;
  for (const Case& c : cases) {
    ranges[3] = c.range;
    for (const auto& [value, weight] : c.entries) EXPECT_EQ(ranges.GetTable(3)[value], weight);
  }
}

TEST(BlendRanges, QueriesLookOnlyAtTheRecordsAskedFor) {
  BlendRangeSet ranges;
  ranges[BlendRangeSet::DestinationRecord(3)] = kMiddle;
  EXPECT_TRUE(ranges.IsNotDefault(BlendRangeSide::kDestination));
  EXPECT_FALSE(ranges.IsNotDefault(BlendRangeSide::kSource));
  EXPECT_FALSE(ranges.IsNotDefault(BlendRangeSide::kNone));
  // Six channel records are 2 to 7 and miss record 9; eight take it in.
  EXPECT_TRUE(ranges.AreDefault(true, 6));
  EXPECT_FALSE(ranges.AreDefault(true, 8));

  ranges[BlendRangeSet::SourceRecord(kGray)] = kMiddle;
  EXPECT_FALSE(ranges.AreDefault(true, 6));
  EXPECT_TRUE(ranges.AreDefault(false, 6));
}

TEST(BlendRanges, BinaryBlocksOfAnyLengthAreConsumedWhole) {
  // 12 bytes fill three records, 14 fill the same three and leave two bytes to skip, and 48 run
  // eight bytes beyond the tenth record.
  for (const int length : {0, 12, 14, 40, 48}) {
    ByteSource source(ByteBuilder().U32(length).Append(std::vector<uint8_t>(50, 7)).Bytes());
    BlendRangeSet ranges;
    ranges.Read(source.stream);
    EXPECT_EQ(source.stream.GetPosition(), 4 + length);

    ByteBuilder expected;
    expected.U32(40);
    for (int record = 0; record < 10; ++record) {
      expected.U32(record < length / 4 ? 0x07070707 : 0x0000FFFF);
    }
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { ranges.Write(out); }), expected.Bytes());
  }
  // The length announces far more than the four bytes that follow it.
  ByteSource overrun(ByteBuilder().U32(0xFFFFFFF0).U32(0).Bytes());
  EXPECT_THROW(BlendRangeSet().Read(overrun.stream), ReadOffEndException);
}

TEST(BlendRanges, ListsNameTheChannelsOfTheirSpace) {
  EXPECT_EQ(BlendRangeSet().ToList(ColorRecordSpace::kRGB).GetCount(), 0u);

  BlendRangeSet ranges;
  ranges[BlendRangeSet::DestinationRecord(3)] = {1, 2, 3, 4};
  const TActionList list = ranges.ToList(ColorRecordSpace::kCMYK);
  ASSERT_EQ(list.GetCount(), 1u);
  TActionDescriptor item = list.GetDescriptorAt(0);
  EXPECT_EQ(item.GetEnumerated("_Chnl"), ActionKey("_Blck"));
  EXPECT_EQ(item.GetInteger("_Dstl"), 2);
  EXPECT_EQ(item.GetInteger("_Srcm"), 255);

  // An item without a name is for channel 0, so one that cannot be named is not written.
  item.Erase("_Chnl");
  TActionList unnamed;
  unnamed.AppendDescriptor(item);
  EXPECT_EQ(BlendRangeSet::FromList(unnamed, ColorRecordSpace::kRGB)[3], (BlendRange{1, 2, 3, 4}));
  EXPECT_EQ(ranges.ToList(ColorRecordSpace::kRGB).GetCount(), 0u);
}

TEST(BlendRanges, LegacyDescriptorsSkipMalformedAndSurplusEntries) {
  // 260 keeps only its low byte, 4; it is not pinned to 255.
  const int32_t values[] = {1, 2, 3, 260};
  TActionList records;
  for (int record = 0; record < 12; ++record) {
    TActionList entry;
    // Entry 1 is a number short. It still uses up its place, so record 1 stays at the default
    // instead of taking entry 2.
    entry.AppendIntegers(record == 1 ? 3 : 4, values);
    records.AppendList(entry);
  }
  TActionDescriptor descriptor;
  descriptor.PutList("_Rngs", records);

  const BlendRangeSet ranges = BlendRangeSet::FromLegacyDescriptor(descriptor);
  EXPECT_TRUE(ranges[1].IsDefault());
  EXPECT_EQ(ranges[9], (BlendRange{1, 2, 3, 4}));
}

TEST(BlendRanges, InterpolationRoundsStepsAwayFromZeroAndPins) {
  BlendRangeSet end;
  end[4] = {101, 0, 154, 255};
  // The step is rounded, not the result: 255 to 154 gives -50.5, rounded to -51, hence 204, where
  // rounding 204.5 would give 205.
  EXPECT_EQ(BlendRangeSet::Interpolate({}, end, 0.5)[4], (BlendRange{51, 0, 204, 255}));
  EXPECT_EQ(BlendRangeSet::Interpolate({}, end, 1e30)[4], (BlendRange{255, 0, 0, 255}));
}

TEST(BlendRanges, MasksFollowTheTileOfEachSide) {
  const StCoreLibrary core;
  const Teluvar::ColorSpace* rgb = Teluvar::RGBColorSpace::Instance();
  // kMiddle shows 120 in full and hides 20 and 230, so a pixel is either kept or lost.
  const TestTile source(rgb, {{0, 120, 0}, {0, 20, 0}, {0, 120, 0}});
  TestTile destination(rgb, GRect(0, 0, 3, 1), true);
  destination.Fill(120, 255);
  for (int plane = 0; plane < 3; ++plane) destination.At(plane, 2) = 230;

  BlendRangeSet ranges;
  ranges[BlendRangeSet::SourceRecord(1)] = kMiddle;
  ranges[BlendRangeSet::DestinationRecord(kGray)] = kMiddle;
  const auto maskFor = [&](BlendRangeSide side) {
    std::vector<uint8_t> bytes(3, 255);
    MaskPlane mask(source.GetBounds(), bytes.data(), 3);
    ranges.MakeMasks(source, destination, mask, side);
    mask.Materialize();
    return std::vector<int>(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(maskFor(BlendRangeSide::kSource), (std::vector{255, 0, 255}));
  EXPECT_EQ(maskFor(BlendRangeSide::kDestination), (std::vector{255, 255, 0}));
  EXPECT_EQ(maskFor(BlendRangeSide::kBoth), (std::vector{255, 0, 0}));

  // Nothing lies beneath, so nothing beneath can hide the layer.
  destination.FillAlpha(0);
  EXPECT_EQ(maskFor(BlendRangeSide::kDestination), (std::vector{255, 255, 255}));
}

}  // namespace
}  // namespace gvf
