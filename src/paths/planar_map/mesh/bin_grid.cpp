/*
 * Keeps half-edges in linked lists, one to a cell of a square grid, so that a search can start
 * near a given point. An item whose point is outside the bounds, or that arrives before there are
 * cells, goes to a separate list. An item's list is worked out from its point on insertion and
 * again on deletion, so the point must not change in between. Insertion and deletion leave the
 * cells as they are; a rebuild fits them to the items.
 */
#include "paths/planar_map/mesh/bin_grid.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/base/failure.h"

namespace gvf::planar {
namespace {

int32_t CellCount(const BinGrid& grid) { return grid.side * grid.side; }

// A point outside the bounds goes to a border cell.
int32_t CellIndex(const BinGrid& grid, GPoint point) {
  // With side 2 and cells of 50, an offset of {10, 90} is column 0, row 1 and so cell 1. The clamp
  // also catches a point on the upper bound: offset 100 / 50 gives 2, one past the last column.
  const GPoint offset = point - grid.bounds.min;
  return grid.side * std::clamp(offset.x / grid.cellSize.x, 0, grid.side - 1) +
         std::clamp(offset.y / grid.cellSize.y, 0, grid.side - 1);
}

int32_t CellDistance(const BinGrid& grid, int32_t first, int32_t second) {
  return std::abs(first / grid.side - second / grid.side) +
         std::abs(first % grid.side - second % grid.side);
}

HalfEdge*& ListFor(BinGrid& grid, const HalfEdge* item) {
  if (grid.side == 0) return grid.unbinned;
  const GPoint point = grid.access.point(item);
  return kplboxin(grid.bounds, point) ? grid.cells[CellIndex(grid, point)] : grid.unbinned;
}

void Push(const BinGrid& grid, HalfEdge*& head, HalfEdge* item) {
  grid.access.setNext(item, std::exchange(head, item));
}

HalfEdge* Pop(const BinGrid& grid, HalfEdge*& head) {
  return std::exchange(head, grid.access.next(head));
}

void ReleaseCells(BinGrid& grid) {
  DeleteArray(std::exchange(grid.cells, nullptr), CellCount(grid));
  grid.side = 0;
}

Box BoundsOfUnbinned(const BinGrid& grid) {
  const GPoint first = grid.access.point(grid.unbinned);
  Box bounds = {first, first};
  for (const HalfEdge* item = grid.unbinned; item; item = grid.access.next(item)) {
    const GPoint point = grid.access.point(item);
    bounds = kplboxpnt2uni(point, point, bounds);
  }
  return bounds;
}

}  // namespace

BinGrid* kplbincre(HalfEdge* defaultItem, const BinAccess& access) {
  KPM_REQUIRE(access.point && access.next && access.setNext, "kplbincre", "rp && rg && rs");
  BinGrid* const grid = NewRecord<BinGrid>();
  grid->defaultItem = defaultItem;
  grid->access = access;
  return grid;
}

void kplbindes(BinGrid* grid) {
  ReleaseCells(*KPM_GIVEN(grid, "kplbindes", "b"));
  DeleteRecord(grid);
}

void kplbinins(BinGrid* grid, HalfEdge* item) {
  KPM_REQUIRE(grid && item, "kplbinins", "b && r");
  Push(*grid, ListFor(*grid, item), item);
  ++grid->itemCount;
}

void kplbindel(BinGrid* grid, HalfEdge* item) {
  KPM_REQUIRE(grid && item, "kplbindel", "b && r");
  HalfEdge*& head = ListFor(*grid, item);
  if (head == item) {
    Pop(*grid, head);
  } else {
    HalfEdge* before = head;
    // An item that is not in its list runs the walk off the end, which fails before the count
    // changes.
    while (grid->access.next(KPM_GIVEN(before, "kplbindel", "r0")) != item) {
      before = grid->access.next(before);
    }
    grid->access.setNext(before, grid->access.next(item));
  }
  --grid->itemCount;
}

HalfEdge* kplbinfin(const BinGrid* grid, GPoint point) {
  if (KPM_GIVEN(grid, "kplbinfin", "b && p")->side == 0) return grid->defaultItem;
  const int32_t cell = CellIndex(*grid, point);
  // The scans go by index, column by column, so they find the next occupied cells in that order,
  // not the nearest on the plane. A tie in distance goes to the later cell.
  int32_t before = cell;
  while (before >= 0 && !grid->cells[before]) --before;
  int32_t after = cell;
  while (after < CellCount(*grid) && !grid->cells[after]) ++after;

  // Deletions can empty all cells while items outside the bounds keep the count in range.
  if (after == CellCount(*grid)) return before < 0 ? grid->defaultItem : grid->cells[before];
  const bool beforeIsNearer =
      before >= 0 && CellDistance(*grid, cell, before) < CellDistance(*grid, cell, after);
  return grid->cells[beforeIsNearer ? before : after];
}

void kplbinbld(BinGrid* grid) {
  // Everything moves to the unbinned list while the old cells still exist.
  for (int32_t cell = CellCount(*KPM_GIVEN(grid, "kplbinbld", "b")); cell-- > 0;) {
    while (grid->cells[cell]) Push(*grid, grid->unbinned, Pop(*grid, grid->cells[cell]));
  }
  ReleaseCells(*grid);
  if (grid->itemCount < 1) return;

  const auto side = static_cast<int32_t>(std::sqrt(grid->itemCount));
  grid->bounds = BoundsOfUnbinned(*grid);
  const GPoint extent = grid->bounds.max - grid->bounds.min;
  // Rounded up so that the cells span the extent, and at least 1, since items that share a point
  // have extent 0 and CellIndex divides by this.
  grid->cellSize = {std::max(1, (extent.x + side - 1) / side),
                    std::max(1, (extent.y + side - 1) / side)};
  grid->cells = NewArray<HalfEdge*>(side * side);
  // Until here `side` is 0, so if the allocation fails the grid still counts as having no cells.
  grid->side = side;
  std::fill_n(grid->cells, CellCount(*grid), nullptr);
  while (grid->unbinned) {
    HalfEdge* const item = Pop(*grid, grid->unbinned);
    Push(*grid, ListFor(*grid, item), item);
  }
}

void kplbinrebld(BinGrid* grid) {
  // With 4 cells, 8 items are still accepted and the ninth brings a rebuild to 3 by 3; on the way
  // down, it takes a fall to 1 item.
  const int32_t cellCount = CellCount(*KPM_GIVEN(grid, "kplbinrebld", "b"));
  if (2 * cellCount < grid->itemCount || 2 * grid->itemCount < cellCount) kplbinbld(grid);
}

}  // namespace gvf::planar
