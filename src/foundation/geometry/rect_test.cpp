/*
 * Pins the edge cases of rectangle and point arithmetic with fixed numbers: empty and inverted
 * rectangles, sizes that saturate, moves that wrap, and the direction of roundings. VRect, CRect
 * and their points list the vertical first, GRect the horizontal, so the same four numbers name
 * different edges in different types.
 */
#include "foundation/geometry/rect.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

TEST(Rect, IntersectionsDifferOnlyWhenNothingIsShared) {
  const VRect square(0, 0, 10, 10);
  // `zeroed` is what & gives and `raw` what &= leaves. Touching rectangles yield the same line
  // from both, but an inverted result such as {20, 2, 10, 8} survives only in `raw`.
  const struct {
    VRect other, zeroed, raw;
    bool overlaps;
  } kCases[] = {
      {{5, 6, 20, 20}, {5, 6, 10, 10}, {5, 6, 10, 10}, true},
      {{10, 0, 20, 10}, {10, 0, 10, 10}, {10, 0, 10, 10}, false},
      {{20, 2, 30, 8}, {}, {20, 2, 10, 8}, false},
      {{8, 8, 2, 2}, {}, {8, 8, 2, 2}, false},
  };
  for (const auto& c : kCases) {
    VRect common;
    EXPECT_EQ(IntersectRects(square, c.other, common), c.overlaps) << c.other;
    EXPECT_EQ(common, c.zeroed);
    EXPECT_EQ(RectsOverlap(square, c.other), c.overlaps) << c.other;
    GRect inPlace = SwapRectAxes(square);
    EXPECT_EQ(inPlace &= SwapRectAxes(c.other), SwapRectAxes(c.raw));
  }
}

TEST(Rect, EmptyRectanglesCountByTheirEdgesOrNotAtAll) {
  const GRect rect(1, 2, 3, 4);
  const GRect empty(9, 9, 9, 20);
  EXPECT_EQ(rect | empty, GRect(1, 2, 9, 20));
  EXPECT_EQ(rect.GetUnionWith(empty), rect);
  EXPECT_EQ(empty.GetUnionWith(rect), rect);
  EXPECT_FALSE(rect.Contains(empty));
  EXPECT_TRUE(rect.Encloses(empty));
  // Both extents are -5, and their bare product would be 25.
  EXPECT_EQ(GRect(5, 5, 0, 0).Area(), 0);
}

TEST(Rect, SizesSaturateAndMovesWrap) {
  const VRect tall(-2'000'000'000, 0, 2'000'000'000, 4);
  EXPECT_EQ(tall.Size(), VPoint(INT32_MAX, 4));
  EXPECT_EQ(tall.Area(), int64_t{INT32_MAX} * 4);
  EXPECT_EQ(tall.PinTo16Bit(), CRect(-32768, 0, 32767, 4));
  // The pinned width is 65535, which wraps to -1 in a 16-bit coordinate.
  EXPECT_EQ(tall.PinTo16Bit().Size(), CPoint(-1, 4));
  EXPECT_EQ(VRect(0, 0, 1, 1) + VPoint(INT32_MAX, 5), VRect(INT32_MAX, 5, INT32_MIN, 6));

  GRect moved(10, 20, 13, 24);
  moved.MoveTo({-1, 7});
  EXPECT_EQ(moved, GRect(-1, 7, 2, 11));
  EXPECT_EQ(moved.RelativeTo({-1, 1}), GRect(0, 6, 3, 10));
}

TEST(Rect, MoveInsideTakesTheShortestWay) {
  // A rectangle wider than the frame moves only until it covers the frame: from -150 to 50 it
  // shifts by 50, while from -5 to 200 it already covers 0 to 100 and stays.
  const int32_t kLeftRightAndNewLeft[][3] = {{-5, 5, 0},   {95, 105, 90}, {-150, 50, -100},
                                             {50, 250, 0}, {-5, 200, -5}, {20, 30, 20}};
  for (const auto& [left, right, newLeft] : kLeftRightAndNewLeft) {
    EXPECT_EQ(VRect(-3, left, 7, right).MoveInside({0, 0, 50, 100}),
              VRect(0, newLeft, 10, newLeft + right - left));
  }
}

TEST(Rect, CentersAndFits) {
  VRect rect(0, 0, 4, 9);
  EXPECT_EQ(rect.CenterIn({10, 20, 15, 40}), VRect(10, 25, 14, 34));
  // A rectangle too large for the frame is aligned with its top left instead of being centred.
  EXPECT_EQ(rect.CenterIn({10, 20, 11, 21}), VRect(10, 20, 14, 29));
  rect.CenterOn({-10, 0});
  EXPECT_EQ(rect, VRect(-12, -4, -8, 5));

  const VRect bounds(10, 20, 60, 120);
  EXPECT_EQ(VRect(0, 0, 100, 400).ScaleToFit(bounds, false), VRect(10, 20, 35, 120));
  // The smaller factor, 50 / 200, gives 50 by 25. The centred left edge of 57.5 becomes 58 here,
  // whereas CenterIn above takes 25.5 to 25.
  EXPECT_EQ(VRect(0, 0, 200, 100).ScaleToFit(bounds, true), VRect(10, 58, 60, 83));
  EXPECT_EQ(VRect(0, 0, 5, 6).ScaleToFit(bounds, false), VRect(10, 20, 15, 26));
  // 5 * 0.7 is a tie, but 0.7 is a little less in single precision.
  EXPECT_EQ(VRect(0, 0, 10, 5).ScaleToFit({0, 0, 7, 7}, false), VRect(0, 0, 7, 3));
}

TEST(Rect, MapsBetweenFrames) {
  // 49 * (1.0 / 49) is just below 1, which single precision rounds away.
  EXPECT_EQ(MapPoint({49, 49}, {0, 0, 49, 49}, {10, 20, 11, 21}), VPoint(11, 20));
  // The vertical factor 0.7 is slightly less in single precision, so 3.5 and -3.5 end as 3 and -3.
  // The horizontal factor 0.5 is exact, so 100.5 and 102.5 round up.
  EXPECT_EQ(MapRect({-5, 1, 5, 5}, {0, 0, 10, 10}, {0, 100, 7, 105}), VRect(-3, 101, 3, 103));

  const VRect flat(5, 0, 5, 10);
  // A source without height sends the vertical to the destination's top, while the horizontal
  // still scales: 2 + 5 * 20 / 10 = 12.
  EXPECT_EQ(MapPoint({9, 5}, flat, {1, 2, 21, 22}), VPoint(1, 12));
  EXPECT_EQ(MapRect({0, 0, 9, 5}, flat, {1, 2, 21, 22}), VRect(1, 2, 1, 12));
}

TEST(Rect, DebugTextPutsTheHorizontalFirst) {
  EXPECT_EQ(VRect(1, 2, 3, 4).DebugText(), "VRect(2, 1, 4, 3)");
  EXPECT_EQ(CRect(-1, 2, 3, 4).DebugText(), "CRect(2, -1, 4, 3)");
  EXPECT_EQ(CPoint(1, -2).DebugText(), "CPoint(-2, 1)");
}

TEST(Point, MeasuresScalesAndPins) {
  const VPoint point(-3, 4);
  EXPECT_EQ(point.Length(), 5);
  EXPECT_EQ(point.ManhattanDistance({1, 1}), 7);
  EXPECT_EQ(VPoint(INT32_MAX, 0).Distance({INT32_MIN, 0}), 4294967295.0);
  // The sum 2^32 + 9 wraps to 9 in 32 bits.
  EXPECT_EQ(VPoint(0x10000, 3).LengthSquared(), 9);
  EXPECT_EQ(0.9 * point, VPoint(-2, 3));
  EXPECT_EQ(point.PinnedTo({0, 0, 2, 2}), VPoint(0, 2));
  EXPECT_EQ(CPoint(-1, 2).AsLong(), 0x0002FFFF);
}

}  // namespace
}  // namespace gvf
