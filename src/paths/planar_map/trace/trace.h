#pragma once

#include "paths/planar_map/mesh/bin_grid.h"
#include "paths/planar_map/mesh/map_record.h"

// Puts curves into a map and takes them out, exactly. After a failure in kpmtrcloc the map is as
// it was; after one in the others it is only fit to be destroyed.
namespace gvf::planar {

// Traces a curve from the vertex at which `arriving` ends, which is its first point and has its
// construction curve. Returns a half-edge that arrives at its last point.
HalfEdge* kpmtrcrin(PlanarMap* map, Curve* curve, HalfEdge* arriving);

// Traces a curve whose first point kpmtrcloc has found at `located`.
HalfEdge* kpmtrcins(PlanarMap* map, Curve* curve, HalfEdge* located);

// Walks to `point` from the start of `edge`, which is an integer point. Returns a half-edge of a
// face that holds the point or has it on its boundary.
HalfEdge* kpmtrcloc(HalfEdge* edge, GPoint point, bool mark);

// Takes out a curve that has arcs, and destroys it.
void kpmtrcdel(Curve* curve, bool mark, BinGrid* bins);

}  // namespace gvf::planar
