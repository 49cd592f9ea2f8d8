/*
 * Checks the tent passes against worked results: a full-scale line whose ends lose weight to the
 * zeros outside it, and a radius 1 trip along rows and then down columns that must return its
 * input.
 */
#include "pixels/neighborhood/tent/tent_passes.h"

#include <gmock/gmock.h>

#include "tests/support/sample_grid.h"

namespace gvf {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(TentPasses, WeighTheEndsOfALineByWhatLiesInside) {
  // At radius 3 the ends see 6 and 8 of the 9 weights.
  const TentPassPlan plan(0, 5, 0, 5, 3);
  SampleGrid<uint8_t> bytes(5, 1, [](int, int) { return 255; });
  SampleGrid<uint16_t> words(5, 1, [](int, int) { return kFull88; });
  SampleGrid<uint8_t> result(5, 1);

  // The second sample is 255 * 8 / 9 = 226.67, which the truncating row pass stores as 226 and the
  // rounding column pass below as 227.
  TentRowsInt8(bytes.Rows(), result.Rows(), 1, plan);
  EXPECT_THAT(result.samples, ElementsAre(170, 226, 255, 226, 170));
  TentColumnsInt8(bytes.Rows(), result.Rows(), 1, plan);
  EXPECT_THAT(result.samples, ElementsAre(170, 227, 255, 227, 170));
  // Half scale halves the same levels: 170 becomes 85 and 226.67 becomes 113.
  TentColumnsV16To8(words.Rows(), result.Rows(), 1, TentPassPlan(0, 5, 0, 5, 3, kFixedHalf));
  EXPECT_THAT(result.samples, ElementsAre(85, 113, 127, 113, 85));
  TentColumnsV16To8Inverted(words.Rows(), result.Rows(), 1, plan, kFixedOne);
  EXPECT_THAT(result.samples, ElementsAre(86, 29, 1, 29, 86));
  TentColumnsV16To8Inverted(words.Rows(), result.Rows(), 1, TentPassPlan(0, 5, 0, 5, 1), kFixedOne);
  EXPECT_THAT(result.samples, Each(0));
}

TEST(TentPasses, RadiusOneCopiesLinesOfAnyLength) {
  SampleGrid<uint16_t> source(3, 1300, [](int y, int x) { return x * 50 + y; });
  SampleGrid<uint16_t> across(3, 1300);
  SampleGrid<uint16_t> down(3, 1300);
  TentRowsInt16(source.Rows(), across.Rows(), 3, TentPassPlan(0, 1300, 0, 1300, 1));
  // The three rows span -1 to 2, so the plan must not depend on coordinates that begin at 0.
  TentColumnsV16To16(across.Rows(), down.Rows(), 1300, TentPassPlan(-1, 2, -1, 2, 1));
  EXPECT_EQ(down.samples, source.samples);
}

}  // namespace
}  // namespace gvf
