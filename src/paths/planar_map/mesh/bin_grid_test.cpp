/*
 * Checks the grid's search, its growth and its fallback to the default item, using items that
 * carry their own point and are linked through `nextInFace`.
 */
#include "paths/planar_map/mesh/bin_grid.h"

#include <gtest/gtest.h>

#include <deque>

#include "paths/planar_map/planar_map.h"

namespace gvf::planar {
namespace {

struct Item : HalfEdge {
  GPoint point;
};

class BinGridTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so `library_` still exists while the grid is
  // freed.
  ~BinGridTest() override { kplbindes(grid_); }

  Item* Add(GPoint point) {
    // A deque does not move its elements as it grows at the end, so the grid's pointers stay
    // valid.
    Item* const item = &items_.emplace_back(Item{{}, point});
    kplbinins(grid_, item);
    kplbinrebld(grid_);
    return item;
  }

  LibraryScope library_;
  HalfEdge fallback_;
  std::deque<Item> items_;
  BinGrid* grid_ = kplbincre(
      &fallback_, {[](const HalfEdge* item) { return static_cast<const Item*>(item)->point; },
                   kpmedgf, [](HalfEdge* item, HalfEdge* next) { item->nextInFace = next; }});
};

TEST_F(BinGridTest, FindsNearbyItemsAndGrowsWithThem) {
  EXPECT_EQ(kplbinfin(grid_, {}), &fallback_);
  Item* const low = Add({0, 0});
  for (int count = 0; count < 4; ++count) Add({100, 100});
  kplbinbld(grid_);
  EXPECT_EQ(kplbinfin(grid_, {-500, 20}), low);
  EXPECT_NE(kplbinfin(grid_, {10, 90}), low);  // Of two equally near cells the later is taken.

  for (int count = 0; count < 3; ++count) Add({60, 10});
  EXPECT_EQ(grid_->side, 2);
  Add({60, 10});
  EXPECT_EQ(grid_->side, 3);
}

TEST_F(BinGridTest, FallsBackWhenOnlyItemsOutsideItsBoundsAreLeft) {
  Item* const inside = Add({0, 0});
  // The grid has one cell, bounded by {0, 0}, and two items do not yet cause a rebuild, so this
  // one stays unbinned.
  Add({50, 50});
  kplbindel(grid_, inside);
  kplbinrebld(grid_);
  EXPECT_EQ(kplbinfin(grid_, {}), &fallback_);
  EXPECT_THROW(kplbindel(grid_, inside), Failure);
}

}  // namespace
}  // namespace gvf::planar
