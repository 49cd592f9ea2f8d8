/*
 * Checks the seed fill against a slow reference and pins hand-worked results for it and for edge
 * measurement, stretching outside a mask and ellipse coverage. The kernels are called through
 * kKernelRoutines, so the table's entries are tested along with the code behind them. RelaxedFill
 * restates the fill's step rule without spans or sweeps, and ExpectFillMatchesRelaxation compares
 * the two on small random planes.
 */
#include "pixels/kernels/seed_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pixels/kernels/ellipse_coverage.h"
#include "pixels/kernels/gradient_magnitude.h"
#include "pixels/kernels/mask_arithmetic.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf::kernels {
namespace {

// The definition, relaxed to a fixed point: each pixel keeps the best that a neighbour carries.
template <class Sample>
PaddedPlane<Sample> RelaxedFill(const PaddedPlane<Sample>& mask, const PaddedPlane<Sample>* cost,
                                int32_t y, int32_t x, int32_t limit) {
  PaddedPlane<Sample> result = mask.With([](int32_t, int32_t) { return 0; });
  result(y, x) = mask(y, x);
  const bool limited = limit < SampleTraits<Sample>::kFull;
  // Repeats whole passes until one changes nothing. Values only rise and are capped by the mask,
  // so this ends, and the order in which pixels are visited does not alter the final result.
  for (bool changed = true; changed;) {
    changed = false;
    mask.ForEach([&](int32_t py, int32_t px) {
      constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& [dy, dx] : kSteps) {
        const int32_t qy = py + dy;
        const int32_t qx = px + dx;
        if (qy < 0 || qy >= mask.rows || qx < 0 || qx >= mask.cols) continue;
        int32_t value = result(qy, qx);
        if (cost) value = std::max(0, value - std::max(0, (*cost)(qy, qx) - (*cost)(py, px)));
        value = std::min<int32_t>(value, mask(py, px));
        if (limited && mask(py, px) > mask(qy, qx) + limit) value = 0;
        if (value > result(py, px)) {
          result(py, px) = static_cast<Sample>(value);
          changed = true;
        }
      }
    });
  }
  return result;
}

// Slot 216 or 260.
template <class Sample>
constexpr auto SeedFillSlot() {
  // The two table entries differ in type, so the choice needs if constexpr: the discarded branch
  // takes no part in deducing the return type.
  if constexpr (sizeof(Sample) == 1) {
    return kKernelRoutines.seedFill8;
  } else {
    return kKernelRoutines.seedFill16;
  }
}

template <class Sample>
void ExpectFillMatchesRelaxation(uint64_t seed) {
  Random random(seed);
  constexpr int32_t kFull = SampleTraits<Sample>::kFull;
  for (int trial = 0; trial < 80; ++trial) {
    const int32_t rows = random.Int(1, 14);
    const int32_t cols = random.Int(1, 14);
    PaddedPlane<Sample> mask(random, rows, cols);
    // Few levels and many zeros, so that regions meet, part and wind.
    mask = mask.With(
        [&](int32_t, int32_t) { return random.OneIn(4) ? 0 : random.Int(1, 4) * (kFull / 4); });
    PaddedPlane<Sample> cost = mask.Sibling(random);
    PaddedPlane<Sample> work = mask.Sibling(random);
    const int32_t y = random.Int(0, rows - 1);
    const int32_t x = random.Int(0, cols - 1);
    // Kind 0 is limited, with or without a cost plane, kind 1 has costs alone and kind 2 neither.
    // A limit of at most kFull / 2 stays below full, so the three kinds reach the three rules of
    // SeedFill.
    const int kind = random.Int(0, 2);
    const int32_t limit = kind == 0 ? random.Int(0, kFull / 2) : kFull;
    const bool withCost = kind == 1 || (kind == 0 && random.OneIn(2));
    PaddedPlane<Sample> expected = mask;
    if (mask(y, x) != 0) {
      const PaddedPlane<Sample> fill = RelaxedFill(mask, withCost ? &cost : nullptr, y, x, limit);
      fill.ForEach([&](int32_t fy, int32_t fx) { expected(fy, fx) = fill(fy, fx); });
    } else {
      expected.ForEach([&](int32_t fy, int32_t fx) { expected(fy, fx) = 0; });
    }
    SeedFillSlot<Sample>()(mask.Data(), work.Data(), withCost ? cost.Data() : nullptr, rows, cols,
                           y, x, mask.RowBytes(), work.RowBytes(), cost.RowBytes(),
                           static_cast<Sample>(limit));
    // Stops at the first mismatch; the fixed seeds let the same trial be run again.
    ASSERT_EQ(mask, expected) << "trial " << trial;
  }
}

TEST(SeedFill, MatchesRelaxationOnRandomMasksWithCostsAndLimits) {
  ExpectFillMatchesRelaxation<uint8_t>(11);
  ExpectFillMatchesRelaxation<uint16_t>(12);
}

// Two regions of 255 joined by a bridge of 100, the seed in the left one.
TEST(SeedFill, CarriesTheBridgeValueUnlessTheRiseExceedsTheLimit) {
  const std::vector<uint8_t> start = {255, 255, 100, 255, 255};
  std::vector<uint8_t> mask = start;
  std::vector<uint8_t> work(5);
  kKernelRoutines.seedFill8(mask.data(), work.data(), nullptr, 1, 5, 0, 0, 5, 5, 5, 255);
  // The bridge lowers the value to 100, and the 255 beyond it cannot bring it back up.
  EXPECT_EQ(mask, (std::vector<uint8_t>{255, 255, 100, 100, 100}));
  mask = start;
  kKernelRoutines.seedFill8(mask.data(), work.data(), nullptr, 1, 5, 0, 0, 5, 5, 5, 50);
  // From 100 to 255 is a rise of 155, over the limit of 50, so column 3 gets 0 and column 4 is not
  // reached.
  EXPECT_EQ(mask, (std::vector<uint8_t>{255, 255, 100, 0, 0}));
  mask = start;
  const std::vector<uint8_t> cost = {90, 60, 60, 80, 40};
  kKernelRoutines.seedFill8(mask.data(), work.data(), cost.data(), 1, 5, 0, 0, 5, 5, 5, 255);
  // The fall from 90 to 60 takes 30 off 255, the bridge caps 225 at 100, the climb from 60 to 80
  // is free, and the fall from 80 to 40 leaves 60.
  EXPECT_EQ(mask, (std::vector<uint8_t>{255, 225, 100, 100, 60}));
  // A limited fill loses the cost plane's falls too.
  mask = start;
  // The limit of 200 is below full, which selects the limited rule, but above the rise of 155, so
  // it cuts nothing.
  kKernelRoutines.seedFill8(mask.data(), work.data(), cost.data(), 1, 5, 0, 0, 5, 5, 5, 200);
  EXPECT_EQ(mask, (std::vector<uint8_t>{255, 225, 100, 100, 60}));
}

TEST(SeedFill, ClearsTheAreaForASeedOutsideOrOnZeroAndStopsAtItsLimits) {
  std::vector<uint8_t> mask(3 * 4, 9);
  std::vector<uint8_t> work(3 * 4);
  // Row 2 lies just past the 2 x 3 area. The 9s left in column 3 and row 2 show that clearing
  // respects the area and not the row pitch.
  kKernelRoutines.seedFill8(mask.data(), work.data(), nullptr, 2, 3, 2, 0, 4, 4, 0, 255);
  EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 0, 9, 0, 0, 0, 9, 9, 9, 9, 9}));

  std::vector<uint8_t> tall(kSeedFillMaxRows + 1, 200);
  std::vector<uint8_t> tallWork(tall.size());
  // Puts the seed on a 0, so the fill clears the area it covers: the first 2600 rows, leaving the
  // last at 200.
  tall[0] = 0;
  kKernelRoutines.seedFill8(tall.data(), tallWork.data(), nullptr, kSeedFillMaxRows + 1, 1, 0, 0, 1,
                            1, 0, 255);
  EXPECT_EQ(std::count(tall.begin(), tall.end(), 0), kSeedFillMaxRows);
  EXPECT_EQ(tall.back(), 200);
}

TEST(GradientMax, MeasuresEdgesAsTheLargestOverPlanes) {
  // 3 x 4 area inside a 5 x 6 plane; a vertical step from 0 to full between columns 2 and 3.
  const auto step = [](auto full) {
    std::vector<decltype(full)> plane(5 * 6, 0);
    for (int y = 0; y < 5; ++y)
      std::fill(plane.begin() + y * 6 + 3, plane.begin() + y * 6 + 6, full);
    return plane;
  };
  const std::vector<uint8_t> edge8 = step(uint8_t{255});
  const std::vector<uint16_t> edge16 = step(uint16_t{32768});
  const std::vector<uint8_t> flat(30, 90);
  std::vector<uint8_t> dst(3 * 4, 7);
  // Offset 7 is row 1, column 1 of the 6-wide plane, which leaves a border pixel on each side of
  // the area.
  kKernelRoutines.gradientMax8(flat.data() + 7, dst.data(), 3, 4, 6, 4);
  EXPECT_EQ(dst, std::vector<uint8_t>(12, 0));
  kKernelRoutines.gradientMax8x3(flat.data() + 7, edge8.data() + 7, flat.data() + 7, dst.data(), 3,
                                 4, 6, 4);
  // The step touches plane columns 2 and 3, which are columns 1 and 2 of the area. The flat planes
  // give 0, so the middle one decides.
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0}));
  std::vector<uint16_t> dst16(3 * 4, 7);
  // Squares beyond 32 bits.
  kKernelRoutines.gradientMax16(edge16.data() + 7, dst16.data(), 3, 4, 12, 8);
  EXPECT_EQ(dst16, (std::vector<uint16_t>{0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0}));
  // A gentle slope: gx = 4 * 10, gy = 0.
  std::vector<uint8_t> slope(30);
  for (int i = 0; i < 30; ++i) slope[i] = static_cast<uint8_t>(10 * (i % 6));
  kKernelRoutines.gradientMax8(slope.data() + 7, dst.data(), 3, 4, 6, 4);
  EXPECT_EQ(dst, std::vector<uint8_t>(12, 80));
  EXPECT_EQ(IntegerHypot(3, 4), 5);
}

TEST(StretchOutsideMask8, StretchesOnlyOutsideTheMask) {
  const std::vector<uint8_t> mask = {0, 0, 0, 0, 200};
  std::vector<uint8_t> dst = {10, 50, 100, 200, 50};
  // Equal bounds leave the values as they are.
  kKernelRoutines.stretchOutsideMask8(mask.data(), dst.data(), 1, 5, 5, 5, 50, 50);
  EXPECT_EQ(dst, (std::vector<uint8_t>{10, 50, 100, 200, 50}));
  StartPixelTables();
  kKernelRoutines.stretchOutsideMask8(mask.data(), dst.data(), 1, 5, 5, 5, 50, 150);
  // With bounds 50 and 150, 100 lies halfway and becomes 127.5, rounded to 128, while 10 and 200
  // are clipped to 0 and 255. The last 50 stays because its mask is not 0.
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 0, 128, 255, 50}));
}

TEST(RenderEllipseCoverage8, CoversTheFourByFourBoxAndApproachesTheArea) {
  std::vector<uint8_t> small(16);
  kKernelRoutines.renderEllipseCoverage8(small.data(), 4, 4, 4, 4, 4, 0, 0);
  EXPECT_EQ(small, (std::vector<uint8_t>{85, 192, 192, 85, 192, 255, 255, 192, 192, 255, 255, 192,
                                         85, 192, 192, 85}));
  constexpr int32_t kHeight = 300;
  constexpr int32_t kWidth = 500;
  std::vector<uint8_t> large(kHeight * kWidth);
  kKernelRoutines.renderEllipseCoverage8(large.data(), kHeight, kWidth, kWidth, kHeight, kWidth, 0,
                                         0);
  double covered = 0;
  for (uint8_t value : large) covered += value / 255.0;
  // The ellipse fills about 117810 pixels, so the tolerance of 0.002 allows an error of some 236
  // pixels.
  const double area = std::numbers::pi * kHeight * kWidth / 4;
  EXPECT_NEAR(covered / area, 1.0, 0.002);
}

}  // namespace
}  // namespace gvf::kernels
