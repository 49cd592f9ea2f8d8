#pragma once

#include <array>

#include "paths/planar_map/mesh/bin_grid.h"
#include "paths/planar_map/trace/reduction_list.h"

namespace gvf::planar {

// The construction curve of a point runs through it from the bottom of the frame to the top, and
// leans by one unit on either side. So it passes no other integer point within the frame, never
// runs along an outline, and never crosses another construction curve.
std::array<GPoint, 3> kpmiptcakplcre(GPoint point);

// In a map that is still only its frame, makes the construction curves for the starts of all
// chains in one sweep, and leaves a half-edge that starts at the point in each such curve's `edge`.
// `list` is sorted by kpmrdcsrt; `bottom` is the inside of the frame's bottom.
void kpmiptcre(const ReductionList* list, BinGrid* bins, HalfEdge* bottom, bool mark);

}  // namespace gvf::planar
