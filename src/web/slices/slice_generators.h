// The generator that cuts the free cells of a grid into rectangles, for the slice list's own files.

#pragma once

#include "web/slices/slice_cell_grid.h"
#include "web/slices/slice_list.h"

namespace gvf {

// Scans `area` along its major lines. Each run of free cells along a line becomes a copy of the
// template with the run's rectangle, taken from the grid; with `extend` the run first grows across
// the following major lines while they are free under it.
void GenerateInGrid(const Slice& templateSlice, SliceCellGrid& grid,
                    const SliceCellGrid::Cells& area, bool extend, SliceList::Slices& target);

}  // namespace gvf
