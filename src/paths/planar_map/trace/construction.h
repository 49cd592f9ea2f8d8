#pragma once

#include "paths/planar_map/mesh/edits.h"

// The two halves of a point's construction curve reach down and up to the nearest edges. They tie
// every part of a map to the frame, and split its faces into pieces that a trace crosses quickly.
namespace gvf::planar {

// Gives the vertex at which `arriving` ends, an integer point, its construction curve unless it has
// one. The half-edges that leave the vertex stay as they are; those that arrive may be cut.
void kpmtrccaend(HalfEdge* arriving, bool mark, BinGrid* bins);

// The same for a point that need not be a vertex yet, but lies in the face of `face` or on its
// boundary. Returns a half-edge that leaves the point.
HalfEdge* AttachPoint(GPoint point, HalfEdge* face, bool mark, BinGrid* bins);

// `construction` leaves the vertex at which its half ends, and so does `outline`. Carries the half
// on, with a second edge, to the next edge beyond.
void kpmtrccaext(const HalfEdge* construction, HalfEdge* outline, bool mark);

}  // namespace gvf::planar
