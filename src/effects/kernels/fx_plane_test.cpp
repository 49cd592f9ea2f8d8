/*
 * Checks the plane operations and the contour, noise, difference and toe kernels on planes small
 * enough to work out by hand. The first test runs one buffer through a chain of in-place steps,
 * each relying on the sample width left by the one before. The others call a kernel directly and
 * compare its samples.
 */
#include "effects/kernels/fx_plane.h"

#include <gmock/gmock.h>

#include <vector>

#include "effects/kernels/contour_mapping.h"
#include "effects/kernels/finishing.h"
#include "pixels/routines/environment/noise.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/sample_grid.h"

namespace gvf::fx {
namespace {

using testing::ElementsAre;

// An identity contour: 0x1234 lies between the entries 0x1200 and 0x1300 and comes back as 0x1234.
WordTable Line() {
  WordTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i << 8);
  return table;
}

TEST(FXPlane, WidensAndMapsInPlace) {
  // Rows of 1001 samples under a width of 990 show that the padding is mapped too, and 3003
  // samples take WidenPlane through three blocks.
  constexpr int kCount = 3 * 1001;
  std::vector<uint8_t> memory(4 * kCount);
  for (int i = 0; i < kCount; ++i) memory[i] = static_cast<uint8_t>(i * 7);
  FXPlane plane = {{0, 0, 990, 3}, memory.data(), 1001, 8};
  WidenPlane8To16(plane);
  InvertPlane16(plane);
  ScalePlane16(plane, kFixedOne * 3 / 2);
  MapPlaneThroughTable(plane, Line());
  WidenPlane16To32(plane, 3 * kUnitDepth);
  EXPECT_EQ(plane.rowBytes, 4004);
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(routines::LoadSample<int32_t>(&memory[4 * i]),
              3 * std::min((255 - i * 7 % 256) * 384, kFull88));
  }
}

TEST(ContourMapping, StretchesItsRangeAndContinuesBelowIt) {
  const WordTable line = Line();
  const ContourMapping upperQuarter(line, 191, 255, 4 * kFixedOne);
  constexpr int kStart = 191 << 8;
  EXPECT_EQ(upperQuarter.ContourLookup(100), 0);
  // Stretched by 4 this would be 252, less than one whole step of 256, and 0 is expected, while
  // 100 gives 400.
  EXPECT_EQ(upperQuarter.ContourLookup(kStart + 63), 0);
  EXPECT_EQ(upperQuarter.ContourLookup(kStart + 100), 400);
  EXPECT_EQ(upperQuarter.ContourLookup(kFull88), kFull88);
  EXPECT_EQ(upperQuarter.ContourLookupExtended(kStart - 100), -400);
  EXPECT_EQ(upperQuarter.ContourLookupExtended(0), -4 * kStart);
}

TEST(ContourMapping, SmoothsAStepByNinths) {
  WordTable step = {};
  std::fill(step.begin() + 128, step.end(), 9000);
  uint16_t samples[] = {0, 0, kFull88, kFull88, 0, 0, kFull88, kFull88};
  ContourPlaneSmooth({samples, 8}, 1, 3, ContourMapping(step, 0, 255, kFixedOne));
  EXPECT_THAT(samples, ElementsAre(0, 3000, 9000, kFull88, 0, 0, kFull88, kFull88));
}

TEST(Finishing, NoiseDependsOnlyOnThePlace) {
  StartPixelTables();
  const auto ramp = [](int, int x) { return x * 3000; };
  SampleGrid<uint16_t> whole(9, 20, ramp);
  SampleGrid<uint16_t> pieces = whole;
  AddNoise16(whole.Rows(), {-5, -3}, 9, 20, 20000);
  AddNoise16(pieces.Rows(), {-5, -3}, 9, 7, 20000);
  // Column 7 of a plane that starts at x = -5 lies at x = 2, so the place has to move along with
  // the rows.
  AddNoise16(pieces.Rows().From(0, 7), {2, -3}, 4, 13, 20000);
  AddNoise16(pieces.Rows().From(4, 7), {2, 1}, 5, 13, 20000);
  EXPECT_EQ(pieces.samples, whole.samples);
  EXPECT_EQ(whole(4, 0), 0);

  // The layer's origin hashes to this entry of the table.
  const auto noise =
      static_cast<int8_t>(GetNoiseTableBase()[((1543 * 20077 + 12345) >> 3) & 0x3FFF]);
  EXPECT_EQ(whole(3, 5), 15000 + ((noise * 20000) >> 8));
}

TEST(Finishing, DifferencesAndToesBecomeCoverage) {
  SampleGrid<uint16_t> plane(3, 4, [](int y, int x) { return x * x * 512 + y * 2560; });
  uint8_t result[2];
  // The compared samples lie two rows and two columns apart: 5120 at row 2, column 0 less 2048 at
  // row 0, column 2 is 3072, or 12 in the high byte.
  OffsetDifference(plane.Rows(), {result, 0}, 1, 2, -1, 1, false);
  EXPECT_THAT(result, ElementsAre(12, 4));
  OffsetDifference(plane.Rows(), {result, 0}, 1, 2, 1, 1, true);
  EXPECT_THAT(result, ElementsAre(255 - 28, 255 - 36));

  uint16_t values[] = {0x8080, 0x8080};
  uint16_t limits[] = {100, 400};
  const GRect bounds = {5, 5, 7, 6};
  MaskPlane mask(bounds, result, 2);
  mask.SetConstant(9);
  // By ToeRamp's arithmetic the limit of 100 under 400 holds the value to 16319, high byte 63; the
  // limit of 400 is not below the threshold and leaves 0x8080.
  ToeConvertToMask(400, {bounds, values, 4, 16}, {bounds, limits, 4, 16}, mask);
  EXPECT_FALSE(mask.IsConstant());
  EXPECT_THAT(result, ElementsAre(63, 128));
}

}  // namespace
}  // namespace gvf::fx
