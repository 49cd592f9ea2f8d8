/*
 * Tests Bezier evaluation, splitting and nearest-point search, mostly by playing one routine
 * against another, and then the subpixel conversions. Random segments supply the general cases,
 * while small fixed curves pin exact values and piece counts. DistanceTo relies on the
 * nearest-point search, which a later test compares with dense samples of the curve.
 */
#include "foundation/geometry/bezier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/geometry/subpixel.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

CubicSegment RandomSegment(Random& random, double reach) {
  CubicSegment segment;
  for (DoublePoint& point : segment)
    point = {random.Real(-reach, reach), random.Real(-reach, reach)};
  return segment;
}

CubicSegment SegmentAt(std::span<const VPoint> run, size_t index) {
  CubicSegment segment;
  // Neighbouring segments share an anchor, so segment 1 starts at run[3], where segment 0 ends.
  for (size_t i = 0; i < 4; ++i) segment[i] = DoublePoint(run[3 * index + i]);
  return segment;
}

double DistanceTo(const CubicSegment& segment, DoublePoint point) {
  return (CubicPoint(segment, NearestPointParameter(segment, point)) - point).Length();
}

TEST(Bezier, HalvesAndWeightsDescribeTheSameCurve) {
  Random random;
  const CubicSegment segment = RandomSegment(random, 100);
  const auto [left, right] = SplitCubic(segment, 0.3);
  for (double t = 0; t <= 1; t += 0.125) {
    // Parameter t of the left half is 0.3 t on the whole curve; the right half covers the
    // remaining 0.7.
    EXPECT_LT((CubicPoint(left, t) - EvaluateBezier(segment, 0.3 * t)).Length(), 1e-9);
    EXPECT_LT((CubicPoint(right, t) - EvaluateBezier(segment, 0.3 + 0.7 * t)).Length(), 1e-9);
    // The chord spans 2e-6 in t, so multiplying by 5e5 turns it into a slope. At t = 0 it reaches
    // slightly below the range, where the polynomial simply continues.
    const DoublePoint chord = CubicPoint(segment, t + 1e-6) - CubicPoint(segment, t - 1e-6);
    EXPECT_LT((chord * 5e5 - CubicDerivative(segment, t)).Length(), 1e-5);
  }
  const DoublePoint parabola[] = {{0, 0}, {8, 4}, {0, 8}};
  EXPECT_EQ(EvaluateBezier(parabola, 0.25), DoublePoint(3, 2));
}

TEST(Bezier, CutsARunAtEachTurn) {
  // Monotone in h throughout; in v straight, then one turn, then two.
  const std::vector<VPoint> run = {{0, 0},    {10, 10}, {20, 20},  {30, 30},   {830, 40},
                                   {830, 50}, {30, 60}, {930, 70}, {-870, 80}, {30, 90}};
  // Room for the first anchor plus three segments of up to three pieces, each adding three points.
  std::vector<VPoint> pieces(1 + 3 * 9);
  ASSERT_EQ(SplitAtHorizontalExtrema(run, pieces), 3u);
  EXPECT_TRUE(std::equal(run.begin(), run.end(), pieces.begin()));

  ASSERT_EQ(SplitAtVerticalExtrema(run, pieces), 6u);
  // The second segment has v = 30, 830, 830, 30 and turns at t = 0.5, where v is (30 + 3 * 830 + 3
  // * 830 + 30) / 8 = 630.
  EXPECT_EQ(pieces[6], VPoint(630, 45));
  // Piece k ends at index 3k. The cuts inside segments are at 6, 12 and 15, and the controls on
  // both sides must be level with them.
  for (const size_t turn : {6, 12, 15}) {
    EXPECT_EQ(pieces[turn - 1].v, pieces[turn].v);
    EXPECT_EQ(pieces[turn + 1].v, pieces[turn].v);
  }
  EXPECT_EQ(pieces[18], run.back());
  EXPECT_EQ(SplitAtVerticalExtrema(std::span(run).first(1), pieces), 0u);
}

TEST(Bezier, MonotonePiecesStayOnTheCurveAtAnySize) {
  Random random;
  for (int trial = 0; trial < 300; ++trial) {
    // The larger reach produces steps between points that overflow 32 bits, which the search for
    // turns has to scale down.
    const CubicSegment segment = RandomSegment(random, trial % 2 == 0 ? 1e4 : INT32_MAX);
    FixedCubicSegment run;
    std::transform(segment.begin(), segment.end(), run.begin(), RoundToVPoint);
    VPoint pieces[10];
    const size_t count = SplitAtVerticalExtrema(run, pieces);
    for (size_t i = 0; i < count; ++i) {
      const CubicSegment piece = SegmentAt(pieces, i);
      ASSERT_LT(DistanceTo(segment, CubicPoint(piece, 0.5)), 8) << trial;
      const double direction = piece[3].v < piece[0].v ? -1 : 1;
      for (double t = 0; t <= 1; t += 0.0625) {
        // Rounding to the grid may tilt a piece slightly backward, so a small reverse slope is
        // allowed.
        ASSERT_GE(direction * CubicDerivative(piece, t).v, -8) << trial;
      }
    }
  }
}

TEST(Bezier, NoSampleIsNearerThanTheNearestPoint) {
  Random random;
  for (int trial = 0; trial < 100; ++trial) {
    const CubicSegment segment = RandomSegment(random, 100);
    const DoublePoint point = {random.Real(-100, 100), random.Real(-100, 100)};
    const double least = DistanceTo(segment, point);
    for (double t = 0; t <= 1; t += 1.0 / 256) {
      ASSERT_LE(least, (CubicPoint(segment, t) - point).Length() + 1e-9) << trial;
    }
  }
  // All four points coincide, so the distances tie and the start is kept.
  EXPECT_EQ(NearestPointParameter({}, {3, 4}), 0);
}

TEST(Subpixel, ConvertsAndKeepsExtremesOutside) {
  EXPECT_EQ(ToSubpixelPoint({-0.5, 1e12}), VPoint(-16, INT32_MAX));
  // There are 32 subpixels to a unit. The top and left round down and the bottom and right round
  // up: 1.01 is 32.32 and becomes 33.
  EXPECT_EQ(SubpixelRoundOut({-0.01, 0.01, 1, 1.01}), VRect(-1, 0, 32, 33));
  EXPECT_EQ(FromSubpixelRect({16, -8, 0, 64}), DoubleRect(0.5, -0.25, 0, 2));
  // Here v is the largest and goes up, and h is the smallest and goes down, the reverse of nearest
  // rounding. In the next line both lie between their neighbours and round to the nearest.
  EXPECT_EQ(RoundMiddlePoint({0, 5}, {2.4, 2.6}, {0, 5}), VPoint(3, 2));
  EXPECT_EQ(RoundMiddlePoint({0, 5}, {2.6, 2.4}, {5, 0}), VPoint(3, 2));
}

}  // namespace
}  // namespace gvf
