#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "paths/planar_map/mesh/map_record.h"
#include "paths/planar_map/mesh/winding_set.h"

// Hands the visible map back as geometry, in runs: the longest stretches that continue one curve.
// A run on a polyline is a polyline, one on a cubic is a cubic. Its ends are vertices, rounded to
// integers in the same way whichever run they belong to.
namespace gvf::planar {

// The face boundary, chain or curve that a run is part of.
struct PieceInfo {
  int32_t number = 1;     // Counts the boundaries and chains of one call.
  bool isNested = false;  // A hole in the face whose outer boundary came last.
  bool isClosed = false;
  bool isFace = false;  // A boundary, with its face on the left, and not a chain.
};

struct RunInfo {
  PieceInfo piece;
  WindingSet* faceSet = nullptr;       // On the left of the run.
  WindingSet* otherFaceSet = nullptr;  // On its right.
  WindingSet* edgeSet = nullptr;
  HalfEdge* first = nullptr;
  HalfEdge* end = nullptr;  // Leaves the run's end, back along it.
};

// Both are needed. The points are valid during the call; false skips the rest of the piece.
struct RunCallbacks {
  std::function<bool(Polyline points, const RunInfo& run)> polyline;
  std::function<bool(const Cubic& controls, const RunInfo& run)> cubic;
};

// What a face or a chain is sorted by: the sets at one of its half-edges.
struct PieceKey {
  bool isFace = false;
  WindingSet* faceSet = nullptr;
  WindingSet* otherFaceSet = nullptr;
  WindingSet* edgeSet = nullptr;
};

// Negative, 0 or positive. Holes stay behind their face. Null for the order of the traversal.
using PieceOrder = std::function<int(const PieceKey& first, const PieceKey& second)>;

// The boundaries of the visible face of `start`, or of all if it is null.
void kpmfacgeo(PlanarMap* map, HalfEdge* start, const RunCallbacks& callbacks,
               const PieceOrder& order = nullptr);

// The visible chain of `start`, or all if it is null. A chain ends where it forks or stops, or
// where the edge sets change.
void kpmedggeo(PlanarMap* map, HalfEdge* start, const RunCallbacks& callbacks,
               const PieceOrder& order = nullptr);

// All faces, then all chains.
void kpmfacedggeo(PlanarMap* map, const RunCallbacks& callbacks, const PieceOrder& order = nullptr);

// What is visible of one curve, in its own order. `piece` is passed on as it is.
void kpmcrvgeo(PlanarMap* map, Curve* curve, const PieceInfo& piece, const RunCallbacks& callbacks);

// Gets the visible half-edges that leave a vertex, counterclockwise, and their edge sets.
using VertexCallback = std::function<void(GPoint point, std::span<WindingSet* const> edgeSets,
                                          std::span<HalfEdge* const> edges)>;

// Every vertex at which a chain ends, and one of each face whose outer boundary has no such vertex.
void kpmvtxgeo(PlanarMap* map, const VertexCallback& callback);

}  // namespace gvf::planar
