/*
 * These tests pin down the numbers of the weight tables and of the resize tables that walk an axis
 * with them. The weight cases compare single rows with known kernel values, check that rows add up
 * to one, and follow when a table is rebuilt. The resize cases check positions, phases, box runs
 * and the perspective mapping, and finally that empty sources are refused.
 */
#include "pixels/transform/engine/weight_tables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/transform/engine/pixel_transforms.h"
#include "pixels/transform/engine/resize_table.h"
#include "tests/support/failures.h"

namespace gvf {
namespace {

// Copies the row, because a later build overwrites the table in place and may change the row
// length.
std::vector<int16_t> RowOf(const WeightTable& table, int32_t phase) {
  return {table.Row(phase), table.Row(phase) + table.GetTaps()};
}

TEST(WeightTables, StandardRowsHoldTheirKernels) {
  WeightTable& bilinear = GetWeightTable(kInterpolationBilinear);
  bilinear.Build();
  EXPECT_EQ(RowOf(bilinear, 0), (std::vector<int16_t>{16384, 0}));
  // Phase 64 lies halfway: 16384 - 128 * 64 = 8192.
  EXPECT_EQ(RowOf(bilinear, 64), (std::vector<int16_t>{8192, 8192}));
  WeightTable& bicubic = GetWeightTable(kInterpolationBicubic);
  bicubic.Build();
  // At phase 0 the taps lie at distances -1, 0, 1 and 2, and the kernel is zero at all but 0.
  EXPECT_EQ(RowOf(bicubic, 0), (std::vector<int16_t>{0, 16384, 0, 0}));
  EXPECT_EQ(SincWeight(0, 16), 1.0);
  // Distance 8 is half of the 16 taps, where the window ends.
  EXPECT_EQ(SincWeight(8, 16), 0.0);
  EXPECT_EQ(SincWeight(-9.5, 16), 0.0);
  for (int32_t kind = 1; kind <= 7; ++kind) {
    WeightTable& table = GetWeightTable(kind);
    table.Build();
    for (int32_t phase = 0; phase < kernels::kWeightPhases; ++phase) {
      const std::vector<int16_t> row = RowOf(table, phase);
      // Each weight loses less than one when it is cut to an integer, so the number of taps bounds
      // the error of the sum.
      EXPECT_NEAR(std::accumulate(row.begin(), row.end(), 0), 16384, table.GetTaps())
          << kind << " " << phase;
    }
  }
}

TEST(WeightTables, ReductionRowsWidenAndAreRebuiltOnlyForNewFactors) {
  // A table of its own, so the shared bicubic table keeps its rows.
  WeightTable table(kInterpolationBicubic);
  table.BuildReduced(0.5, -0.75);  // ceil(4 / 0.5) = 8: 10 taps before trimming
  EXPECT_LE(table.GetTaps(), 10);
  EXPECT_EQ(table.GetTaps() % 2, 0);
  table.BuildReduced(0.25, -0.75);  // 16: 20 taps
  // The zero taps at both ends are trimmed, so the count stays below 20 but above the narrow size.
  EXPECT_GT(table.GetTaps(), 10);
  for (int32_t phase = 0; phase < kernels::kWeightPhases; ++phase) {
    const std::vector<int16_t> row = RowOf(table, phase);
    EXPECT_NEAR(std::accumulate(row.begin(), row.end(), 0), 16384, 20);
  }
  // The direct builds above recorded no factor, so this call rebuilds.
  table.PrepareReduction(0.5, 0.5);
  EXPECT_EQ(table.GetBuiltFor(), 0.5);
  const int16_t taps = table.GetTaps();
  table.PrepareReduction(0.3, 0.505);  // within the tolerance: kept
  EXPECT_EQ(table.GetBuiltFor(), 0.5);
  EXPECT_EQ(table.GetTaps(), taps);
  EXPECT_THROW(table.PrepareReduction(1.5, 1.5), Quellmark::AssertionFailedException);
  EXPECT_THROW(table.PrepareEnlargement(0.5), Quellmark::AssertionFailedException);
  // A spline table has room for six taps, while this scale asks for 20.
  EXPECT_THROW(WeightTable(kInterpolationSpline).BuildReduced(0.25, -0.75),
               Quellmark::AssertionFailedException);
  // Spline and sinc have no kernel class; kind 5 is the last that maps to the cubic one.
  EXPECT_THROW(KernelClass(6), Quellmark::AssertionFailedException);
  EXPECT_EQ(KernelClass(5), 2);
}

TEST(ResizeTables, WalkTheirAxes) {
  // Equal spans at the integer starts: positions 0, 1, 2, ...
  auto same = MakeResizeTable(0, 6, 10, 16, 0, 6, 10, 16, kInterpolationBicubic);
  // Nothing needs resampling, so the table reports the nearest kind although bicubic was
  // requested.
  EXPECT_EQ(same->GetKind(), 0);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(same->PositionAt(i), static_cast<uint32_t>(i));
  // One destination sample: one run over the whole source, no kernel pass.
  auto one = MakeResizeTable(0, 50, 0, 1, 0, 50, 0, 1, kInterpolationBicubic);
  EXPECT_TRUE(one->HasBox());
  EXPECT_FALSE(one->Resamples());
  EXPECT_EQ(one->RunAt(0), 50u);
  // A strong reduction pre-reduces to four samples for each destination sample.
  auto strong = MakeResizeTable(0, 1000, 0, 10, 0, 1000, 0, 10, kInterpolationBicubic);
  EXPECT_TRUE(strong->HasBox());
  EXPECT_TRUE(strong->Resamples());
  EXPECT_EQ(strong->IntermediateCount(), 40);
  uint32_t total = 0;
  // The runs must use up the source exactly, with no sample skipped or counted twice.
  for (int32_t j = 0; j < 40; ++j) total += strong->RunAt(j);
  EXPECT_EQ(total, 1000u);
  // Doubling: positions advance every other sample.
  auto twice = MakeResizeTable(0, 10, 0, 20, 0, 10, 0, 20, kInterpolationBilinear);
  EXPECT_EQ(twice->PositionAt(1), 0u);
  // The centre of destination sample 1 falls at 1.5 / 2 - 0.5 = 0.25, and 0.25 * 128 = 32.
  EXPECT_EQ(twice->PhaseAt(1), 32);  // a quarter past source sample 0
  EXPECT_EQ(twice->PhaseAt(2), 96);
  EXPECT_EQ(twice->PositionAt(19), 9u);
}

TEST(ResizeTables, PerspectiveComesFromDifferingEdges) {
  // Edges of 100 and 98 are close enough to count as parallel, while 100 and 90 are not.
  EXPECT_TRUE(MakeEdgeResizeTable(100, 98, 0, 10, 0, 10, 0, 10, 0, 10, 1)->IsLinear());
  auto tenth = MakeEdgeResizeTable(100, 90, 0, 10, 0, 10, 0, 10, 0, 10, 1);
  EXPECT_FALSE(tenth->IsLinear());
  EXPECT_DOUBLE_EQ(tenth->MaxScale(), 100.0 / 90);
  auto capped = MakeEdgeResizeTable(100, 10, 0, 10, 0, 10, 0, 10, 0, 10, 1);
  // The ratio of the edges is 10, but the scale stops at 7.
  EXPECT_DOUBLE_EQ(capped->MaxScale(), 7);
  for (const auto* table : {tenth.get(), capped.get()}) {
    // Both ends of the unit range must stay in place, also when the scale is capped.
    EXPECT_DOUBLE_EQ(table->MapPosition(0), 0);
    EXPECT_DOUBLE_EQ(table->MapPosition(1), 1);
  }
  // The unmapping inverts the mapping.
  for (const double x : {0.0, 1.5, 4.0, 9.0}) {
    const double mapped = PerspectiveMap(x, 0, 10, 0, 20, 30, 70);
    EXPECT_NEAR(PerspectiveUnmap(mapped, 0, 10, 0, 20, 30, 70), x, 1e-9);
  }
}

TEST(ResizeTables, AnEmptySourceIsRefusedByEveryTable) {
  // No source sample for the destination to take; so too the scaling of an empty rectangle.
  struct Case {
    int32_t srcStart, srcEnd, kind;
    double e1;  // 100 for a linear table
  };
  // Covers empty ranges, a reversed one and the extreme reversed one. The length of the last,
  // taken in 32 bits, would wrap to 1 and pass for a source of one sample. An edge of 10 against
  // 100 leads to the perspective table.
  const Case cases[] = {{5, 5, kInterpolationBilinear, 100},
                        {5, 5, kInterpolationNearest, 100},
                        {5, 5, kInterpolationBicubic, 10},
                        {7, 3, kInterpolationBicubic, 100},
                        {INT32_MAX, INT32_MIN, kInterpolationBilinear, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] {
                MakeEdgeResizeTable(100, c.e1, c.srcStart, c.srcEnd, 0, 8, 0, 1, 0, 8, c.kind);
              }),
              "SourceEmpty")
        << c.srcStart << " " << c.srcEnd << " " << c.kind;
  }
  // The first rectangle has no height, the one below no width.
  EXPECT_EQ(FailureOf([] { engine::ScalingTransform(VRect(0, 0, 0, 10), VRect(0, 0, 5, 5)); }),
            "SourceEmpty");
  EXPECT_EQ(FailureOf([] { engine::ScalingTransform(VRect(0, 0, 10, 0), VRect(0, 0, 5, 5)); }),
            "SourceEmpty");
}

}  // namespace
}  // namespace gvf
