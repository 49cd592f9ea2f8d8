/*
 * Compares the cells that a walk visits with written-out lists, and their number with CountTiles,
 * which computes it without walking.
 */
#include "foundation/geometry/rect_tile_iterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace gvf {
namespace {

TEST(RectTileIterator, CutsFromTheRectanglesOwnCornerAndAlwaysEnds) {
  constexpr int32_t kMax = INT32_MAX;
  // Beside INT32_MAX the next edge saturates instead of wrapping, so the cell after the last is
  // empty and the loop ends.
  const struct {
    RectTileIterator walk;
    std::vector<GRect> cells;
  } kCases[] = {
      {{{10, 20, 210, 120}, 128, 64},
       {{10, 20, 138, 84}, {138, 20, 210, 84}, {10, 84, 138, 120}, {138, 84, 210, 120}}},
      {{{1, 2, 3, 4}, kMax, kMax}, {{1, 2, 3, 4}}},
      {{{kMax - 3, kMax - 1, kMax, kMax}, 2, 2},
       {{kMax - 3, kMax - 1, kMax - 1, kMax}, {kMax - 1, kMax - 1, kMax, kMax}}},
      {{{5, 0, 5, 9}, 4, 4}, {}},
      {{{0, 0, 9, 9}, 0, 4}, {}},
      {{{0, 0, 9, 9}, 4, -1}, {}},
  };
  for (const auto& c : kCases) {
    std::vector<GRect> cells;
    for (const GRect& cell : c.walk) cells.push_back(cell);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(c.walk.CountTiles(), std::ssize(c.cells));
  }
}

}  // namespace
}  // namespace gvf
