/*
 * Checks single distortion passes and whole plans against rectangles and points worked out by
 * hand. Rectangles are given as top, left, bottom, right and points as v, h. The first test calls
 * the per-pass helpers directly; the other two fill a plan's slots themselves after Clear, so they
 * exercise the plan's own mapping and bounds without the planner.
 */
#include "pixels/transform/engine/distort_passes.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "pixels/transform/engine/resize_table.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// Stretches 0..10 to 0..20. Equal e0 and e1 make that a plain factor of two; unequal ones
// foreshorten it.
DistortPass Perspective(DistortPassKind kind, double e0, double e1, int32_t offset = 0) {
  return {kind, {0, 10, 0, 20, e0, e1, 0, 0}, offset};
}

DistortPass Skew(DistortPassKind kind, int32_t offset = 0) {
  // Lines 0 and 40; the low edge runs from 5 to 25, the high edge from 60 to 70.
  return {kind, {0, 40, 5, 25, 60, 70, 0, 50}, offset};
}

TEST(DistortPasses, MapRectanglesAlongTheirAxes) {
  const DistortPass none;
  EXPECT_EQ(MapPassRect(none, VRect(1, 2, 3, 4)), VRect(1, 2, 3, 4));
  VRect earlier(0, 0, 50, 50);
  LimitPassRect(none, earlier, VRect(10, 10, 20, 20));
  EXPECT_EQ(earlier, VRect(0, 0, 50, 50));

  const DistortPass linear = Perspective(DistortPassKind::kPerspectiveRows, 1, 1, 3);
  // Columns 0 to 10 double to 0 to 20, while the offset moves rows 0 to 10 down to 3 to 13.
  EXPECT_EQ(MapPassRect(linear, VRect(0, 0, 10, 10)), VRect(3, 0, 13, 20));
  // A width that rounds away still keeps one sample.
  const DistortPass thin{DistortPassKind::kPerspectiveRows, {0, 10, 0, 0.2, 1, 1, 0, 0}, 0};
  EXPECT_EQ(MapPassRect(thin, VRect(0, 0, 10, 10)).Width(), 1);
  // The far side stays off the vanishing line.
  const DistortPass widening = Perspective(DistortPassKind::kPerspectiveRows, 10, 40);
  const double horizon = PerspectiveHorizon(0, 20, 10, 40);
  for (const double h : {-100.0, -5.0, 0.0, 7.5}) {
    EXPECT_GE(MapPassPoint(widening, {0, h}).h, horizon + 0.1 - 1e-12);
  }
  EXPECT_GE(MapPassRect(widening, VRect(0, -100, 5, 10)).left, horizon + 0.1);

  // The two kinds of pass read the same p slots differently, so a perspective pass handed to the
  // skew code must be refused.
  EXPECT_THROW(SkewPassH::MapRect(linear, VRect(0, 0, 1, 1)), Quellmark::AssertionFailedException);
  VRect limited(0, 0, 100, 100);
  // Limiting works backwards: result columns 20 to 30 come from 15 to 25 before the offset of 5.
  LimitPassRect(Skew(DistortPassKind::kSkewColumns, 5), limited, VRect(0, 20, 100, 30));
  EXPECT_EQ(limited, VRect(0, 15, 100, 25));
}

TEST(DistortPasses, PlansMapPointsThereAndBackInEveryOrientation) {
  const DistortPass passes[] = {Perspective(DistortPassKind::kPerspectiveRows, 10, 30, 2),
                                Skew(DistortPassKind::kSkewColumns, -3),
                                {DistortPassKind::kPerspectiveColumns, {0, 80, 0, 90, 25, 12}, 1},
                                Skew(DistortPassKind::kSkewRows, 4)};
  Random random(5);
  // Eight bit patterns cover each combination of the three orientation flags, over a plan holding
  // one pass of each kind.
  for (int bits = 0; bits < 8; ++bits) {
    DistortPlan plan;
    plan.Clear();
    plan.orientation = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    plan.rect = VRect(0, 0, 10, 10);
    plan.count = 4;
    for (size_t k = 0; k < 4; ++k) plan.passes[k] = passes[k];
    for (int i = 0; i < 50; ++i) {
      const DoublePoint point(random.Real(0.5, 9.5), random.Real(0.5, 9.5));
      const DoublePoint back = plan.UnmapPoint(plan.MapPoint(point));
      ASSERT_NEAR(back.v, point.v, 1e-6) << bits;
      ASSERT_NEAR(back.h, point.h, 1e-6) << bits;
    }
  }
}

TEST(DistortPasses, PassBoundsStayNearTheMappedQuadrilateral) {
  DistortPlan plan;
  plan.Clear();
  plan.rect = VRect(0, 0, 40, 1000);
  plan.count = 2;
  // Squeezes rows 1000 wide into a sliver 10 wide that slides 900 columns over 40 rows, 22.5 per
  // row.
  plan.passes[0] = {DistortPassKind::kSkewRows, {0, 40, 0, 900, 10, 910, 0, 1000}, 0};
  plan.passes[1] = {DistortPassKind::kSkewColumns, {0, 1000, 0, 0, 40, 40, 0, 40}, 0};
  std::array<VRect, kMaxDistortPasses> out{};
  const VRect final =
      plan.PassBounds(VRect(0, 0, 40, 1000), std::nullopt, VRect(-5000, -5000, 5000, 5000), out);
  EXPECT_EQ(final, out[1]);
  // The thin sliver of the skewed rows: at most 10 beyond the quadrilateral's box on each side.
  EXPECT_GE(out[0].left, -10);
  EXPECT_LE(out[0].right, 1910 + 10);
  EXPECT_LE(out[0].Height(), 40 + 20);
  // The limit is exclusive: 29999 passes and 30000 does not.
  EXPECT_TRUE(QuadWithin30000({VPoint{0, 0}, VPoint{29999, 0}, VPoint{0, 5}, VPoint{1, 1}}));
  EXPECT_FALSE(QuadWithin30000({VPoint{0, 0}, VPoint{30000, 0}, VPoint{0, 5}, VPoint{1, 1}}));
}

}  // namespace
}  // namespace gvf
