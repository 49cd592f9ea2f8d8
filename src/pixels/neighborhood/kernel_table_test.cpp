/*
 * Exercises the filter kernels through their table, as a caller outside would. The tests check
 * that the table is published whole, that the control entries fill the shared parameter block and
 * answer from it, that drivers leave memory alone when a band is empty, and that the tent passes
 * equal a plain weighted sum. Because the parameter block is one for the process, each test sets
 * what its kernels read before it calls them.
 */
#include <gmock/gmock.h>

#include <functional>

#include "foundation/bytes/four_cc.h"
#include "foundation/geometry/rect.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/startup.h"
#include "pixels/routines/environment/gestalt.h"
#include "tests/support/margin_plane.h"
#include "tests/support/sample_grid.h"

namespace gvf {
namespace {

// Publishing has to come before the Gestalt query, which returns the suite's address as an
// integer.
TEST(FilterKernelTable, IsPublishedWithEveryEntry) {
  SPublishFilterKernels().Initialize();
  uintptr_t answer = 0;
  ASSERT_TRUE(Gestalt(FourCC("8BXM"), FourCC("filt"), &answer));
  const auto& suite = *reinterpret_cast<const BottleneckSuite*>(answer);
  EXPECT_EQ(suite.version, 5);
  EXPECT_EQ(suite.count, kSlotCount<FilterKernelTable>);
  EXPECT_EQ(kSlotCount<FilterKernelTable>, 187u);
  EXPECT_EQ(suite.entries, &kFilterKernels);
  // Reads the table as a flat array of function pointers, which holds as long as each member is
  // one pointer wide. The checks of slots 55 and 160 pin the order, so an entry inserted or moved
  // ahead of them shows up here.
  const auto* entries = static_cast<void (*const*)()>(suite.entries);
  for (int32_t slot = 0; slot < suite.count; ++slot) EXPECT_NE(entries[slot], nullptr) << slot;
  EXPECT_EQ(reinterpret_cast<const void*>(entries[55]),
            reinterpret_cast<const void*>(kFilterKernels.setBandOrigin));
  EXPECT_EQ(reinterpret_cast<const void*>(entries[160]),
            reinterpret_cast<const void*>(kFilterKernels.planSingleBox));
}

TEST(KernelParameters, TheSharpeningTableScalesAndThresholdsDifferences) {
  kFilterKernels.setKernelParameters(16, 0, 100, 0);
  const SharpenTable* table = KernelParams().sharpenTable.get();
  ASSERT_NE(table, nullptr);
  // At 100 percent the step is exactly 4096, so the entry at d + 255 is d itself.
  for (int32_t d = -255; d <= 255; ++d) ASSERT_EQ((*table)[d + 255], d) << d;

  // The threshold is subtracted from what passes it, not just used as a gate: 10 becomes 0, 11
  // becomes 1 and -40 becomes -30.
  kFilterKernels.setKernelParameters(16, 0, 100, 10);
  EXPECT_EQ(KernelParams().sharpenTable.get(), table);  // Built again in place.
  EXPECT_EQ((*table)[255 + 10], 0);
  EXPECT_EQ((*table)[255 - 10], 0);
  EXPECT_EQ((*table)[255 + 11], 1);
  EXPECT_EQ((*table)[255 - 40], -30);

  // Another kind drops the table but still stores its three parameters.
  kFilterKernels.setKernelParameters(17, 1, 2, 3);
  EXPECT_EQ(KernelParams().sharpenTable, nullptr);
  EXPECT_EQ(KernelParams().p3, 3);
}

TEST(KernelParameters, AnswerWhatEachKindNeeds) {
  struct Case {
    int8_t kind;
    intptr_t p1, p3;
    bool spanTiles, separateOutput, keepInput;
    int16_t scratchRows;
  };
  // The cases sit on both sides of each limit: for kind 13, radii 0, 1, 2 and 6; for the
  // Gaussians, 0x30000, which does not span tiles, and 0x30001, which does. Kind 14 matches no
  // branch and needs nothing.
  for (const Case& c :
       {Case{8, 0, 0, false, true, false, 0}, Case{11, 0, 0, false, false, false, 1},
        Case{12, 0, 0, false, true, true, 1}, Case{13, 0, 0, false, false, false, 0},
        Case{13, 0, 1, false, true, true, 1}, Case{13, 0, 2, false, true, true, 2},
        Case{13, 0, 6, true, true, true, 2}, Case{17, 0x30000, 0, false, true, true, 1},
        Case{22, 0x30001, 0, true, true, true, 1}, Case{24, 0, 0, true, false, false, 0},
        Case{30, 0, 0, false, true, true, 0}, Case{14, 0, 0, false, false, false, 0}}) {
    kFilterKernels.setKernelParameters(c.kind, c.p1, 0, c.p3);
    // The query can only raise this flag, so it starts false; the other three start at wrong
    // values to prove that the query overwrites them.
    bool spanTiles = false;
    bool separateOutput = true;
    bool keepInput = true;
    int16_t scratchRows = 9;
    kFilterKernels.queryKernelNeeds(c.kind, spanTiles, separateOutput, keepInput, scratchRows);
    EXPECT_EQ(spanTiles, c.spanTiles) << int{c.kind} << " " << c.p3;
    EXPECT_EQ(separateOutput, c.separateOutput) << int{c.kind};
    EXPECT_EQ(keepInput, c.keepInput) << int{c.kind};
    EXPECT_EQ(scratchRows, c.scratchRows) << int{c.kind} << " " << c.p3;
  }
  uint8_t buffer = 0;
  kFilterKernels.setScratchRow(0, 1, &buffer);
  // Index 2 is outside the two scratch rows, so this call must leave the address at index 1 as it
  // was.
  kFilterKernels.setScratchRow(0, 2, nullptr);
  EXPECT_EQ(KernelParams().scratch[1], &buffer);
}

TEST(FilterKernelTable, EmptyBandsWriteNothing) {
  const FilterKernelTable& k = kFilterKernels;
  const VRect bounds(0, 0, 40, 40);
  const int32_t weights[] = {64, 128, 64};
  const std::function<void()> none = [] {};
  // Pairs each driver with the call that sets up its parameters. The lambdas run later, just
  // before their driver, since a setup made for one driver could be overwritten by the next.
  const std::pair<RowKernel<uint8_t>*, std::function<void()>> drivers[] = {
      {k.runPlannedBoxPasses8, [] { kFilterKernels.planGaussianBoxes(3 * kFixedOne, true); }},
      {k.runPlannedRowBoxes8, [] { kFilterKernels.planGaussianBoxes(3 * kFixedOne, true); }},
      {k.runPlannedColumnBoxes8, [] { kFilterKernels.planGaussianBoxes(3 * kFixedOne, true); }},
      {k.convolveSeparable8, [&] { kFilterKernels.setSeparableKernel(weights, 1); }},
      {k.runFacet8, none},
      {k.runMinMax8, [] { kFilterKernels.setKernelParameters(13, 1, 1, 3); }},
      {k.runMosaicOnGrid8,
       [&] {
         kFilterKernels.setKernelParameters(30, 4, 4, reinterpret_cast<intptr_t>(&bounds));
         kFilterKernels.setBandOrigin(5, 5);
       }},
  };
  Random random(3);
  MarginPlane<uint8_t> in(4, 4, 8);
  in.Randomize(random);
  for (const auto& [driver, prepare] : drivers) {
    // No rows and no columns are tried apart, because a loop that guards one count may still touch
    // memory for the other.
    for (const auto& [rows, cols] : {std::pair{0, 4}, std::pair{4, 0}}) {
      MarginPlane<uint8_t> out(4, 4, 8);
      // 77 marks untouched memory in the output and in both scratch rows, so a stray write of
      // another value shows.
      out.Fill([](int32_t, int32_t) { return 77; });
      const MarginPlane<uint8_t> untouched = out;
      std::vector<uint8_t> scratch0(1024, 77), scratch1(1024, 77);
      kFilterKernels.setScratchRow(0, 0, scratch0.data());
      kFilterKernels.setScratchRow(0, 1, scratch1.data());
      prepare();
      MarginPlane<uint8_t> source = in;
      driver(source.First(), out.First(), rows, cols, source.RowBytes(), out.RowBytes());
      EXPECT_EQ(out.Band(), untouched.Band());
      // Covers the 4 by 4 band and its margin of 8 on every side, hence -8 to 11.
      for (int32_t y = -8; y < 12; ++y) {
        for (int32_t x = -8; x < 12; ++x) ASSERT_EQ(out(y, x), 77) << y << " " << x;
      }
      EXPECT_THAT(scratch0, testing::Each(77));
      EXPECT_THAT(scratch1, testing::Each(77));
      EXPECT_EQ(source.Band(), in.Band());
    }
  }
}

// The tent of half-width r weighs offset k by r - |k|; samples outside the source count as zero.
std::vector<int64_t> DirectTent(const std::vector<uint8_t>& line, int32_t r) {
  std::vector<int64_t> sums(line.size());
  for (size_t d = 0; d < line.size(); ++d) {
    // Offsets of r and beyond would weigh nothing. The weights add up to r * r; for r = 3 they are
    // 1, 2, 3, 2, 1, which make 9, the divisor used by the callers.
    for (int32_t k = -(r - 1); k <= r - 1; ++k) {
      const int64_t at = static_cast<int64_t>(d) + k;
      if (at >= 0 && at < static_cast<int64_t>(line.size()))
        sums[d] += (r - std::abs(k)) * line[at];
    }
  }
  return sums;
}

// Runs each plan through both the normal and the short slot of every pass and compares the results
// with direct sums. Lengths 600 and 9 exceed 2r and lengths 400 and 5 do not, so each slot also
// meets the plan form that it is not named for.
TEST(FilterKernelTable, TentSlotsEqualTheDirectSumInBothPlanForms) {
  Random random(5);
  // Long sources take the normal form, sources of 2r or less the short one.
  for (const auto& [length, r] :
       {std::pair{600, 250}, std::pair{400, 250}, std::pair{9, 3}, std::pair{5, 3}}) {
    SampleGrid<uint8_t> line(1, length, [&](int, int) { return random.Int(200, 255); });
    SampleGrid<uint16_t> across(1, length);
    const TentPassPlan plan(0, length, 0, length, r);
    for (const auto pass : {kFilterKernels.tentRowsH8To16, kFilterKernels.tentRowsH8To16Short}) {
      pass(line.Rows(), across.Rows(), 1, plan);
      const std::vector<int64_t> sums = DirectTent(line.samples, r);
      for (int32_t d = 0; d < length; ++d) {
        // The factor 256 turns the 8-bit average into 8.8 fixed point; dividing last truncates
        // once.
        ASSERT_EQ(across(0, d), std::min<int64_t>(kFull88, 256 * sums[d] / (r * r))) << d;
      }
    }
    // Down a column of the row pass's results, through every vertical slot.
    SampleGrid<uint16_t> column(length, 1, [&](int y, int) { return across(0, y); });
    std::vector<int64_t> columnSums(length);
    for (int32_t d = 0; d < length; ++d) {
      for (int32_t k = -(r - 1); k <= r - 1; ++k) {
        if (d + k >= 0 && d + k < length) {
          columnSums[d] += (r - std::abs(k)) * int64_t{column(d + k, 0)};
        }
      }
    }
    // The column samples are already in 8.8, so the sum is divided by r * r without another factor
    // of 256.
    for (const auto pass :
         {kFilterKernels.tentColumnsV16To16, kFilterKernels.tentColumnsV16To16Short}) {
      SampleGrid<uint16_t> down(length, 1);
      pass(column.Rows(), down.Rows(), 1, plan);
      for (int32_t d = 0; d < length; ++d) {
        ASSERT_EQ(down(d, 0), std::min<int64_t>(kFull88, columnSums[d] / (r * r))) << d;
      }
    }
    // The sum loses its low 8 bits before it is multiplied, and the expected value must do the
    // same to match bit for bit. The product is an 8-bit level with 20 fraction bits, so adding 1
    // << 19 before the shift by 20 rounds to nearest.
    const int64_t m = plan.Multiplier();
    const auto level = [&](int32_t d) { return (columnSums[d] >> 8) * m; };
    for (const auto pass :
         {kFilterKernels.tentColumnsV16To8, kFilterKernels.tentColumnsV16To8Short}) {
      SampleGrid<uint8_t> down(length, 1);
      pass(column.Rows(), down.Rows(), 1, plan);
      for (int32_t d = 0; d < length; ++d) {
        ASSERT_EQ(down(d, 0), std::min<int64_t>(255, (level(d) + (1 << 19)) >> 20)) << d;
      }
    }
    for (const Fixed factor : {kFixedOne, 3 * kFixedOne / 4}) {
      for (const auto pass : {kFilterKernels.tentColumnsV16To8Inverted,
                              kFilterKernels.tentColumnsV16To8InvertedShort}) {
        SampleGrid<uint8_t> down(length, 1);
        pass(column.Rows(), down.Rows(), 1, plan, factor);
        for (int32_t d = 0; d < length; ++d) {
          const int64_t t = level(d);
          const int64_t inverted = 0xFFFFFF - (t >> 4);  // Full scale in 8.16, less the level.
          // A level of 255 or more gives 0 before any subtraction. Otherwise the inverse is scaled
          // by the 16.16 factor and rounded: level 0 at factor 1 comes to (0xFFFFFF + 32768) >> 16
          // = 256, which is why the limit of 255 is needed, and at factor 3/4 it comes to 192.
          const int64_t expected =
              t >= (int64_t{255} << 20)
                  ? 0
                  : std::min<int64_t>(255, ((inverted * factor >> 16) + 32768) >> 16);
          ASSERT_EQ(down(d, 0), expected) << d << " " << factor;
        }
      }
    }
  }
  // Samples beyond the ends count as zero, so a white line darkens there. At position 0 the
  // weights 3, 2 and 1 remain, giving 65280 * 6 / 9 = 43520; position 2 has all nine ninths.
  SampleGrid<uint8_t> white(1, 5, [](int, int) { return 255; });
  SampleGrid<uint16_t> result(1, 5);
  kFilterKernels.tentRowsH8To16(white.Rows(), result.Rows(), 1, TentPassPlan(0, 5, 0, 5, 3));
  EXPECT_EQ(result(0, 0), 43520);
  EXPECT_EQ(result(0, 2), 65280);
}

}  // namespace
}  // namespace gvf
