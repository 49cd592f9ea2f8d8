#pragma once

#include <functional>

#include "paths/planar_map/mesh/traversal.h"

// Traversals of the visible map: what would be left without the construction edges and the erased
// ones. They cross those on the fly, and treat failures as the traversals of the whole map do. The
// frame must be visible.
namespace gvf::planar {

// Called with one half-edge of a boundary. A face's outer boundary comes first; then those of its
// holes, which are nested.
using BoundaryVisitor = std::function<void(HalfEdge* edge, bool isNested)>;

// Every boundary of the visible face of `edge`, or of all visible faces if it is null.
void kpmtvsvisfac(PlanarMap* map, HalfEdge* edge, const BoundaryVisitor& visit);

// One half-edge of every visible chain of edges; or, if it is given, `edge` alone.
void kpmtvsvisedg(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit);

// Every face of the whole map that lies within the visible face of `edge`.
void kpmtvsvisfacbasfac(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit);

// The counterpart for chains is not offered: it always fails.
[[noreturn]] void kpmtvsvisedgbasedg(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit);

// The half-edge nearest to `point` on the boundaries of the visible face of `edge`.
HalfEdge* kpmtvsloc(PlanarMap* map, HalfEdge* edge, GPoint point);

}  // namespace gvf::planar
