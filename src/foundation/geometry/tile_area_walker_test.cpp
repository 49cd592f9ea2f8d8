/*
 * Checks which pieces the walker yields and how progress advances between them, on a plane whose
 * grid does not start at zero.
 */
#include "foundation/geometry/tile_area_walker.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/progress/progress_scope.h"

namespace gvf {
namespace {

using Rects = std::vector<VRect>;

// Top, left, bottom, right. The grid lines are at rows -10, 90, 190 and at columns 5, 205.
constexpr VRect kPlane(-10, 5, 290, 405);
constexpr VPoint kTileSize(100, 200);

Rects Pieces(TileAreaWalker walker) {
  Rects pieces;
  for (VRect piece; walker.Next(piece);) pieces.push_back(piece);
  return pieces;
}

TEST(TileAreaWalker, FollowsThePlanesGridRowByRow) {
  EXPECT_EQ(
      Pieces({kPlane, kTileSize, {50, 100, 190, 999}}),
      (Rects{{50, 100, 90, 205}, {50, 205, 90, 405}, {90, 100, 190, 205}, {90, 205, 190, 405}}));
  // Row 290 is the plane's exclusive bottom edge, so nothing is left after clipping.
  EXPECT_EQ(Pieces({kPlane, kTileSize, {290, 0, 300, 50}}), Rects{});
  EXPECT_EQ(Pieces(TileAreaWalker(kPlane)), Rects{kPlane});
  EXPECT_EQ(Pieces(TileAreaWalker(VRect(5, 5, 0, 9))), Rects{});
}

TEST(TileAreaWalker, SharesProgressByArea) {
  GVProgressScope scope(nullptr, 1.0);
  const VRect area(40, 5, 240, 105);  // Pieces of 50, 100 and 50 rows.
  EXPECT_EQ(Pieces({kPlane, kTileSize, area, /*progress=*/false}).size(), 3u);

  TileAreaWalker walker(kPlane, kTileSize, area);
  VRect piece;
  // Progress is read while each piece is still open, so it counts just the pieces before it.
  for (const double done : {0.0, 0.25, 0.75}) {
    ASSERT_TRUE(walker.Next(piece));
    EXPECT_DOUBLE_EQ(scope.GetProgress(), done);
  }
  walker.EndStep();
  EXPECT_DOUBLE_EQ(scope.GetProgress(), 1.0);
  // This closes no range a second time, as the depth of 0 confirms.
  EXPECT_FALSE(walker.Next(piece));
  EXPECT_EQ(scope.GetDepth(), 0);
}

}  // namespace
}  // namespace gvf
