/*
 * Pins down how DoubleRect treats the empty rectangle, shapes without area and its own edges, and
 * how points round and normalise. Coordinates read top, left, bottom, right.
 */
#include "foundation/geometry/double_rect.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

TEST(DoubleRect, LinesAndPointsAreNotEmpty) {
  DoubleRect bounds = DoubleRect::Empty();
  bounds.Offset({1, 1});
  bounds.Outset(5);
  bounds.Scale(-1);
  EXPECT_EQ(bounds, DoubleRect::Empty());

  bounds.Include({7, 3});
  EXPECT_EQ(bounds, DoubleRect(7, 3, 7, 3));
  // A line without height still widens the union to columns 0 to 10, while Empty adds nothing.
  bounds.Union({5, 0, 5, 10});
  bounds.Union(DoubleRect::Empty());
  EXPECT_EQ(bounds, DoubleRect(5, 0, 7, 10));

  // The scale gives (10, 0, 14, 5); the outset then moves rows by 1 and columns by 2.
  bounds.Scale({2, 0.5});
  bounds.Outset({1, 2});
  EXPECT_EQ(bounds, DoubleRect(9, -2, 15, 7));
}

TEST(DoubleRect, IncludesItsEdges) {
  const DoubleRect rect(0.2, -0.5, 10, 10.1);
  EXPECT_EQ(rect.RoundOut(), VRect(0, -1, 10, 11));
  EXPECT_TRUE(rect.Contains(rect));
  EXPECT_TRUE(rect.Contains(DoubleRect(50, 50, 0, 0)));
  EXPECT_FALSE(rect.Contains(DoubleRect(1, 1, 2, 11)));
  EXPECT_TRUE(rect.ContainsPixel({9.9, 0}));
  EXPECT_FALSE(rect.ContainsPixel({0.5, 0}));
  EXPECT_FALSE(rect.ContainsPixel({10, 0}));

  const DoubleRect touching(10, 0, 20, 5);
  EXPECT_TRUE(rect.Intersects(touching));
  EXPECT_FALSE(rect.OverlapsWithArea(touching));
}

TEST(DoublePoint, VectorOperations) {
  // Halves round up, so -2.5 goes to -2 and not to -3.
  EXPECT_EQ(RoundToVPoint({-2.5, 2.5}), VPoint(-2, 3));
  DoublePoint zero, slanted(3, -4);
  zero.Normalize();
  slanted.Normalize();
  EXPECT_EQ(zero, DoublePoint());
  EXPECT_EQ(slanted, DoublePoint(0.6, -0.8));
  EXPECT_EQ((DoublePoint3{1, 2, 3}.Cross({4, 5, 6})), (DoublePoint3{3, -6, 3}));
  EXPECT_EQ(DoublePoint3::Lerp(0.25, {4, 0, 8}, {0, 4, 0}), (DoublePoint3{1, 3, 2}));
}

}  // namespace
}  // namespace gvf
