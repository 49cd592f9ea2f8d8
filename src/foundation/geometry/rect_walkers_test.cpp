/*
 * Collects whole walks into vectors and compares pieces and their order with written-out lists.
 * The cases cover holes inside, across and beside the area, and empty rectangles on either side.
 */
#include "foundation/geometry/rect_walkers.h"

#include <gtest/gtest.h>

#include <vector>

namespace gvf {
namespace {

using Rects = std::vector<VRect>;

constexpr VRect kArea(0, 0, 10, 20);

// With a braced `cut`, the type is deduced from `area` alone; calls that brace both must name it.
template <class Rect>
std::vector<Rect> Difference(const Rect& cut, const Rect& area) {
  std::vector<Rect> pieces;
  RectDifferenceIterator walk(cut, area);
  for (Rect piece; walk.Next(piece);) pieces.push_back(piece);
  return pieces;
}

Rects NineRegions(const VRect& outer, const VRect& inner) {
  Rects pieces;
  NineRegionIterator walk(outer, inner);
  bool isInner = false;
  for (VRect piece; walk.Next(piece, isInner);) {
    EXPECT_EQ(isInner, RectsOverlap(piece, inner)) << piece;
    pieces.push_back(piece);
  }
  return pieces;
}

TEST(RectDifferenceIterator, GivesTheLongStripsFirst) {
  EXPECT_EQ(Difference({2, 3, 6, 7}, kArea),
            (Rects{{0, 0, 10, 3}, {0, 7, 10, 20}, {0, 3, 2, 7}, {6, 3, 10, 7}}));
  // The cut is clipped to (0, 0, 6, 7), leaving no strip on the left and nothing above.
  EXPECT_EQ(Difference({-5, -5, 6, 7}, kArea), (Rects{{0, 7, 10, 20}, {6, 0, 10, 7}}));
  EXPECT_EQ(Difference({10, 3, 12, 7}, kArea), Rects{kArea});
  EXPECT_EQ(Difference(kArea, kArea), Rects{});
  EXPECT_EQ(Difference(kArea, VRect()), Rects{});

  EXPECT_EQ(Difference<GRect>({0, 0, 6, 7}, {0, 0, 10, 20}),
            (std::vector<GRect>{{0, 7, 10, 20}, {6, 0, 10, 7}}));
  EXPECT_EQ(Difference<CRect>({0, 0, 1, 1}, {0, 0, 1, 3}), (std::vector<CRect>{{0, 1, 1, 3}}));
}

TEST(NineRegionIterator, SkipsEmptyParts) {
  EXPECT_EQ(NineRegions(kArea, {2, 3, 6, 7}).size(), 9u);
  // Clipping makes the middle (2, 0, 10, 7), so the left column and the bottom row have no size
  // and four parts remain.
  EXPECT_EQ(NineRegions(kArea, {2, -3, 15, 7}),
            (Rects{{0, 0, 2, 7}, {0, 7, 2, 20}, {2, 0, 10, 7}, {2, 7, 10, 20}}));
  EXPECT_EQ(NineRegions(kArea, {4, 3, 4, 7}), Rects{kArea});
  EXPECT_EQ(NineRegions({5, 5, 0, 0}, kArea), Rects{});
}

}  // namespace
}  // namespace gvf
