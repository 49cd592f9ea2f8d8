/*
 * Checks the colour-range, matte-removal and table-selection kernels on buffers of one to five
 * samples, against results that can be worked out by hand. The colour-range and six-table kernels
 * keep state between calls: a prepare or set call stores ranges or tables and the select calls
 * after it read them. The order of calls inside a test therefore matters, and a select answers for
 * the latest prepare. The range builders are tested directly, on a local ColorRange.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/color_range.h"
#include "pixels/kernels/matte_removal.h"
#include "pixels/kernels/table_selection.h"
#include "pixels/routines/sample_math.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf::kernels {
namespace {

class ColorRangeTest : public PixelTablesTest {
 protected:
  // The selection of one pixel after the last prepare.
  template <class Sample>
  Sample SelectPlain(Sample c0, Sample c1, Sample c2, const Sample* extra = nullptr) {
    const Sample* planes[] = {&c0, &c1, &c2};
    // None of the values expected through this helper is 99, so a kernel that writes nothing shows
    // up as a failure.
    Sample result = 99;
    if constexpr (sizeof(Sample) == 1) {
      kKernelRoutines.selectColorRangePlain8(planes, extra, &result, 1, 1, 0, 0);
    } else {
      kKernelRoutines.selectColorRangePlain16(planes, extra, &result, 1, 1, 0, 0);
    }
    return result;
  }
};

TEST_F(ColorRangeTest, RampsFromTheToleranceOverTheFuzziness) {
  const uint8_t color[] = {100, 100, 100};
  kKernelRoutines.prepareColorRangePlain8(color, 128, 10, 10, nullptr, 0);
  EXPECT_EQ(CurrentColorRange().prepared, 1);
  EXPECT_EQ(SelectPlain<uint8_t>(110, 100, 100), 255);
  // The ramp runs from 110 to 120, so 115 is 5 of its 10 steps from the end: 127.5, which comes
  // out as 128.
  EXPECT_EQ(SelectPlain<uint8_t>(115, 100, 100), 128);
  EXPECT_EQ(SelectPlain<uint8_t>(100, 85, 100), 128);
  EXPECT_EQ(SelectPlain<uint8_t>(120, 100, 100), 0);
  EXPECT_EQ(SelectPlain<uint8_t>(80, 100, 100), 0);
  const uint8_t halfMask = 200;  // Inside range 6, which reaches 255 + 10.
  EXPECT_EQ(SelectPlain<uint8_t>(100, 100, 100, &halfMask), 255);
  kKernelRoutines.endColorRange202();
  EXPECT_EQ(CurrentColorRange().prepared, 0);

  // The colour matches exactly, yet range 6 decides: a k of 0 puts its centre at 0, and without an
  // extra plane the pixel counts as lying beyond 20.
  kKernelRoutines.prepareColorRangePlain8(color, 0, 10, 10, nullptr, 0);  // Range 6 ends at 20.
  EXPECT_EQ(SelectPlain<uint8_t>(100, 100, 100), 0);
  kKernelRoutines.prepareColorRangePlain8(color, 128, 10, 0, nullptr, 0);
  EXPECT_EQ(SelectPlain<uint8_t>(110, 100, 100), 255);
  EXPECT_EQ(SelectPlain<uint8_t>(111, 100, 100), 0);

  kKernelRoutines.prepareColorRangePlain16(color, 128, 10, 10, nullptr, 0);
  EXPECT_EQ(SelectPlain<uint16_t>(Widen8To16Sample(100), Widen8To16Sample(100), 12850), 32768);
  // Inner high 14135, outer high 15420: 643 steps of 1285 from the end of the ramp.
  EXPECT_EQ(SelectPlain<uint16_t>(14777, 12850, 12850), (643 * 32768 + 642) / 1285);
}

TEST_F(ColorRangeTest, DifferencesNarrowTheSelectionToTheHue) {
  const uint8_t color[] = {100, 100, 100};
  kKernelRoutines.prepareColorRange8(color, 128, 10, 10, nullptr, 0);
  // r - g and g - b are 8, inside the tolerance of 10; b - r is 16 off, so it alone sets the
  // result, 255 * 4 / 10.
  uint8_t r = 108, g = 100, b = 92;  // Each channel within tolerance, the differences are not.
  const uint8_t* planes[] = {&r, &g, &b};
  uint8_t result = 0;
  kKernelRoutines.selectColorRange8(planes, nullptr, &result, 1, 1, 0, 0);
  EXPECT_EQ(result, 102);  // Range 5 (b - r = -16) is 4 steps into its ramp of 10.
  kKernelRoutines.selectColorRangePlain8(planes, nullptr, &result, 1, 1, 0, 0);
  EXPECT_EQ(result, 255);
}

TEST(ColorRange, SingleRangeBuildersLimitOnlyWhenAsked) {
  const auto bounds = [](const ColorRange& r) {
    return std::vector<int32_t>{r.outerLow, r.innerLow, r.centre, r.innerHigh, r.outerHigh};
  };
  ColorRange range;
  MakeChannelRange8(range, 250, 10, 20, false);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{220, 240, 250, 260, 280}));
  MakeChannelRange8(range, 250, 10, 20, true);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{220, 240, 250, 255, 255}));
  // 10 - 20 is held at 0. A fuzziness of 0 still puts the outer bound one step past the inner one,
  // 31 after 30.
  MakeChannelRange16(range, 10, 20, 0, true);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{0, 0, 10, 30, 31}));
  MakeDifferenceRange8(10, range, 200, 5, 0);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{-196, -195, -190, -185, -184}));
  // Both fourth-range builders take the tolerance before k and centre on twice k, here 400 held at
  // 255. The tolerance is added after that, so 265 may lie above full scale, and the low side is
  // open down to 0.
  MakeFourthRange8(range, 10, 200, 0, true);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{0, 0, 255, 265, 265}));
  MakeFourthRange16(range, 10, 20000, 3, false);
  EXPECT_EQ(bounds(range), (std::vector<int32_t>{0, 0, 40000, 40010, 40013}));
}

TEST_F(ColorRangeTest, AnExtraColourPullsTheNearSideIn) {
  const uint8_t color[] = {100, 100, 100};
  // The lambda returns by value, which makes this a snapshot that the prepare calls below cannot
  // change.
  const ColorRangeSettings untouched = [&] {
    kKernelRoutines.prepareColorRange8(color, 128, 10, 10, nullptr, 0);
    return CurrentColorRange();
  }();
  const auto ranges = [](const ColorRangeSettings& settings) {
    std::vector<int32_t> bounds;
    for (const ColorRange& r : settings.ranges)
      bounds.insert(bounds.end(), {r.outerLow, r.innerLow, r.centre, r.innerHigh, r.outerHigh});
    return bounds;
  };
  const uint8_t same[] = {100, 100, 100};
  kKernelRoutines.prepareColorRange8(color, 128, 10, 10, same, 1);
  EXPECT_EQ(ranges(CurrentColorRange()), ranges(untouched));
  const uint8_t far[] = {120, 100, 100};
  kKernelRoutines.prepareColorRange8(color, 128, 10, 10, far, 1);
  EXPECT_EQ(ranges(CurrentColorRange()), ranges(untouched));
  const uint8_t near[] = {110, 100, 100};  // d = 10: t = 0.5, inner high 105, outer high 110.
  kKernelRoutines.prepareColorRange8(color, 128, 10, 10, near, 1);
  // d over tolerance plus fuzziness gives t, 10 / 20. The outer high bound moves onto the extra
  // colour and the inner one to 100 + 0.5 * 10, while the low side, away from the extra colour,
  // keeps 80 and 90.
  const ColorRange& red = CurrentColorRange().ranges[kRangeChannel0];
  EXPECT_EQ((std::vector<int32_t>{red.outerLow, red.innerLow, red.innerHigh, red.outerHigh}),
            (std::vector<int32_t>{80, 90, 105, 110}));
  EXPECT_EQ(SelectPlain<uint8_t>(110, 100, 100), 0);

  // d = 5: inner low 100 - 3, outer low 95.
  kKernelRoutines.prepareGrayRange8(100, 128, 10, 10, 95, 1);
  const ColorRange& gray = CurrentColorRange().ranges[kRangeChannel0];
  EXPECT_EQ((std::vector<int32_t>{gray.outerLow, gray.innerLow, gray.innerHigh, gray.outerHigh}),
            (std::vector<int32_t>{95, 97, 110, 120}));
}

TEST_F(ColorRangeTest, OverAlphaPremultipliesColourAndPixels) {
  const uint8_t color[] = {200, 100, 50, 128};
  kKernelRoutines.prepareColorRangeOverAlpha8(color, 128, 5, 5, nullptr, 0);
  // 200 * 128 / 255 is about 100.4. The pixel goes through the same product; unmultiplied, its 200
  // would miss this centre by far more than the tolerance of 5.
  EXPECT_EQ(CurrentColorRange().ranges[kRangeChannel0].centre, 100);
  uint8_t r = 200, g = 100, b = 50, a = 128;
  const uint8_t* planes[] = {&r, &g, &b, &a};
  uint8_t result = 0;
  kKernelRoutines.selectColorRangeOverAlpha8(planes, nullptr, &result, 1, 1, 0, 0);
  EXPECT_EQ(result, 255);
}

TEST_F(ColorRangeTest, MatteRemovalUndoesTheBlend) {
  // Over a matte of 0 the colour is channel * 255 / alpha: 64 at alpha 128 is 127.5, giving 128,
  // and 200 would be 398, held at 255. Full alpha leaves the sample as it is, and so does alpha 0,
  // which allows no division.
  std::vector<uint8_t> channel = {64, 64, 64, 200, 10};
  const std::vector<uint8_t> alpha = {128, 255, 0, 128, 128};
  uint8_t* planes[] = {channel.data()};
  const uint8_t matte[] = {0};
  kKernelRoutines.removeMatteColor1_8(planes, alpha.data(), matte, 1, 5, 5, 5);
  EXPECT_EQ(channel, (std::vector<uint8_t>{128, 64, 64, 255, 20}));
  // Blending a 16-bit colour with a white matte and removing the matte gives it back.
  const int32_t original = 9000;
  const int32_t a16 = 20000;
  std::vector<uint16_t> blended = {
      static_cast<uint16_t>(32768 + ((original - 32768) * a16 + 16384) / 32768)};
  const std::vector<uint16_t> alpha16 = {static_cast<uint16_t>(a16)};
  uint16_t* planes16[] = {blended.data()};
  const uint16_t white[] = {32768};
  kKernelRoutines.removeMatteColor1_16(planes16, alpha16.data(), white, 1, 1, 2, 2);
  // The blend rounds to 18262, and undoing it magnifies that rounding by 32768 / 20000, about 1.6,
  // hence the allowance of 2 steps.
  EXPECT_NEAR(blended[0], original, 2);
}

TEST(TableSelection, TakesTheLeastEntryOfTheAxes) {
  std::array<uint8_t, 6 * 256> tables;
  tables.fill(255);
  // The kernels keep this pointer: entries changed further down take effect without another set
  // call, so the array must outlive the selections.
  kKernelRoutines.setSelectionTables(tables.data());
  const std::vector<uint8_t> a = {10, 10, 30};
  const std::vector<uint8_t> b = {10, 20, 30};
  const std::vector<uint8_t> c = {0, 0, 90};
  std::vector<uint8_t> dst(3);
  kKernelRoutines.selectBySixTables3_8(a.data(), b.data(), c.data(), dst.data(), 1, 3, 3, 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{255, 255, 255}));
  tables[3 * 256 + 128] = 0;  // T3 at a = b.
  // Pixel 2 now finds 40 in T2 but 0 in T3, and the least wins. Pixel 1 reads T3 at (10 - 20 +
  // 256) >> 1, which is 123, and stays 255.
  tables[2 * 256 + 90] = 40;
  kKernelRoutines.selectBySixTables3_8(a.data(), b.data(), c.data(), dst.data(), 1, 3, 3, 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 255, 0}));
  // Two channels use H4 as (a + b) / 2; 16-bit samples narrow first.
  tables[4 * 256 + 15] = 7;
  kKernelRoutines.selectBySixTables2_8(a.data(), b.data(), dst.data(), 1, 3, 3, 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 7, 0}));
  const std::vector<uint16_t> a16 = {Widen8To16Sample(10), 32768, 65535};
  const std::vector<uint16_t> alpha16 = {32768, 16384, 32768};
  // Last entry of T0. With alpha, 32768 times 16384 halves to bin 128 and misses it; without alpha
  // the same sample is bin 255 and finds the 3.
  tables[255] = 3;
  kKernelRoutines.selectBySixTablesOverAlpha1_16(a16.data(), alpha16.data(), dst.data(), 1, 3, 6,
                                                 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{255, 255, 3}));  // Above full scale narrows to 255.
  kKernelRoutines.selectBySixTables1_16(a16.data(), dst.data(), 1, 3, 6, 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{255, 3, 3}));
  kKernelRoutines.endSelectionTables();
}

TEST(TableSelection, IntersectsChannelTablesAndInterpolatesFineTables) {
  std::array<uint8_t, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  kKernelRoutines.setChannelTable(57, table.data());
  const std::vector<uint8_t> src = {0, 100, 250};
  std::vector<uint8_t> dst = {50, 200, 200};
  kKernelRoutines.intersectChannelTable8(src.data(), dst.data(), 57, 1, 3, 3, 3);
  EXPECT_EQ(dst, (std::vector<uint8_t>{50, 155, 5}));
  EXPECT_THROW(kKernelRoutines.setChannelTable(58, table.data()),
               Quellmark::AssertionFailedException);

  std::vector<uint16_t> fine(kFineTableEntries);
  // Entries stand 8 sample steps apart, so this table returns its input: 9 lies one eighth of the
  // way from 8 to 16. The last entry, read at full scale, breaks the pattern so that its use
  // shows.
  for (int i = 0; i < kFineTableEntries; ++i) fine[i] = static_cast<uint16_t>(8 * i);
  fine[kFineTableEntries - 1] = 1;
  const std::vector<uint16_t> full = {32768, 9, 13};
  const std::vector<uint16_t> low = {32768, 32768, 32768};
  std::vector<uint16_t> out(3);
  kKernelRoutines.selectByThreeTables16(full.data(), low.data(), low.data(), out.data(),
                                        fine.data(), fine.data(), fine.data(), 1, 3, 6, 6);
  EXPECT_EQ(out, (std::vector<uint16_t>{1, 1, 1}));
  kKernelRoutines.selectByThreeTables16(full.data(), full.data(), full.data(), out.data(),
                                        fine.data(), fine.data(), fine.data(), 1, 3, 6, 6);
  EXPECT_EQ(out, (std::vector<uint16_t>{1, 9, 13}));
}

TEST(TableSelection, MeasuresHowFarOneChannelStandsOut) {
  struct Case {
    uint8_t a, b, c, excess, deficit;
  };
  // Excess is above 0 only in rows where a exceeds both b and c, deficit only where it is below
  // both; a tie, as in 100, 100, 50, gives 0 for both.
  const Case cases[] = {
      {255, 0, 0, 255, 0},   {100, 100, 50, 0, 0},  {200, 100, 0, 122, 0},
      {0, 255, 255, 0, 255}, {50, 100, 100, 0, 80},
  };
  for (const Case& row : cases) {
    uint8_t excess = 1;
    uint8_t deficit = 1;
    kKernelRoutines.channelExcess8(&row.a, &row.b, &row.c, &excess, 1, 1, 0, 0);
    kKernelRoutines.channelDeficit8(&row.a, &row.b, &row.c, &deficit, 1, 1, 0, 0);
    EXPECT_EQ(excess, row.excess) << int{row.a};
    EXPECT_EQ(deficit, row.deficit) << int{row.a};
  }
  const uint16_t a = 32768, b = 0, c = 0;
  uint16_t excess = 0;
  kKernelRoutines.channelExcess16(&a, &b, &c, &excess, 1, 1, 0, 0);
  EXPECT_EQ(excess, 32768);
}

}  // namespace
}  // namespace gvf::kernels
