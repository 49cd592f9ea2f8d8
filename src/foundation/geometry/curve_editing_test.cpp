/*
 * Checks the drag, ray and hit-test functions on small cases that can be worked out by hand.
 */
#include "foundation/geometry/curve_editing.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

double Gap(DoublePoint a, DoublePoint b) { return (a - b).Length(); }

TEST(DragMidpoint, MovesTheMidpointExactly) {
  CubicSegment segment = {{{0, 0}, {0, 10}, {10, 22}, {20, 20}}};
  const DoublePoint wanted = CubicPoint(segment, 0.5) + DoublePoint(-2, 3);
  DragMidpoint(segment, {-2, 3});
  EXPECT_LT(Gap(CubicPoint(segment, 0.5), wanted), 1e-12);
  // The leaving handle is horizontal, so only its length may change and v stays exactly 0.
  EXPECT_EQ(segment[1].v, 0);
}

TEST(DragMidpoint, OnlyStretchesParallelHandles) {
  CubicSegment segment = {{{0, 0}, {0, 1}, {10, -10}, {10, 0}}};
  DragMidpoint(segment, {3, -5});
  EXPECT_LT(Gap(segment[1], {0, -5}), 1e-12);  // Dragged past its anchor, it flips.
  // The arriving handle (0, -10) becomes (3, -15), then turns back onto its line with that new
  // length.
  EXPECT_LT(Gap(segment[2], {10, -std::hypot(3, 15)}), 1e-12);
  EXPECT_FALSE(Solve2x2({1, 2}, {2, 4}, {1, 0}));
}

TEST(RayExitPoint, MeetsTheNearerEdge) {
  const DoublePoint kTowardAndExit[][2] = {
      {{5, 20}, {5, 10}}, {{6, 7}, {7.5, 10}}, {{3, 4}, {0, 2.5}}, {{5, 7}, {5, 7}}};
  for (const auto& [toward, exit] : kTowardAndExit) {
    EXPECT_EQ(RayExitPoint({5, 5}, toward, {0, 0, 10, 10}), exit);
  }
}

TEST(IsNearSegment, NarrowsTheTolerance) {
  const DoublePoint start(0, 0), end(0, 10);
  double tolerance = 3;
  EXPECT_FALSE(IsNearSegment({0, 13}, start, end, tolerance));
  EXPECT_TRUE(IsNearSegment({2, 5}, start, end, tolerance));
  EXPECT_EQ(tolerance, 2);
  // The tolerance is now 2. The point is inside the box, but the area is 100 and the approximate
  // length 10 + 5 = 15, and 15 * 2 doesn't exceed 100.
  EXPECT_FALSE(IsNearSegment({0, 10}, start, {10, 10}, tolerance));
  EXPECT_FALSE(IsNearSegment(start, start, start, tolerance));
}

TEST(IsNearlyParallel, WantsTheSameDirection) {
  EXPECT_TRUE(IsNearlyParallel({0, 10}, {1, 20}, 0.1));
  EXPECT_FALSE(IsNearlyParallel({0, 10}, {3, 20}, 0.1));
  EXPECT_FALSE(IsNearlyParallel({0, 10}, {0, -10}, 0.1));
}

}  // namespace
}  // namespace gvf
