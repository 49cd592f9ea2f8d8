#pragma once

#include <cstdint>

#include "paths/planar_map/exact/polyline.h"

namespace gvf::planar {

struct HalfEdge;

// How a grid reads an item's point and keeps its link to the next item.
struct BinAccess {
  GPoint (*point)(const HalfEdge* item) = nullptr;
  HalfEdge* (*next)(const HalfEdge* item) = nullptr;
  void (*setNext)(HalfEdge* item, HalfEdge* next) = nullptr;
};

// A square grid with about one item to a cell, which finds an item near any point.
struct BinGrid {
  HalfEdge* defaultItem = nullptr;
  BinAccess access;
  HalfEdge** cells = nullptr;    // Heads of lists, column by column.
  HalfEdge* unbinned = nullptr;  // The items that are in no cell.
  int32_t itemCount = 0;
  int32_t side = 0;  // Cells along each axis.
  Box bounds;
  GPoint cellSize;
};

// An empty grid without cells.
BinGrid* kplbincre(HalfEdge* defaultItem, const BinAccess& access);

// The items are not touched.
void kplbindes(BinGrid* grid);

void kplbinins(BinGrid* grid, HalfEdge* item);
void kplbindel(BinGrid* grid, HalfEdge* item);

// An item near `point`; the default item while no cell has one.
HalfEdge* kplbinfin(const BinGrid* grid, GPoint point);

// Fit the cells to the items: always, or only when there are less than half or more than twice as
// many items as cells.
void kplbinbld(BinGrid* grid);
void kplbinrebld(BinGrid* grid);

}  // namespace gvf::planar
