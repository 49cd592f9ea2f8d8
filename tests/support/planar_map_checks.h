/*
 * Checks planar maps from outside the library, with plain sets and maps in place of its own
 * bookkeeping. MapValidator first collects the half-edges reachable from the start edge, then
 * tests the rings they form, and last each half-edge with its arcs and curves. IsValid wraps one
 * such pass as an assertion whose message is the first fault found. The other helpers stand apart:
 * they turn a thrown Failure into text, count system blocks through the global hooks, and give a
 * winding number.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "paths/planar_map/planar_map.h"

namespace gvf::planar {

// The message of the Failure that `action` throws; empty if it throws none.
template <class Action>
std::string FailureOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// Counts the blocks that the library holds from the system while the object lives.
class SystemBlockCounter {
 public:
  // The hooks capture nothing, so the count is static and starts again with each object. Two
  // counters must not overlap: the first to go clears the hooks for both.
  SystemBlockCounter() {
    live = 0;
    systemHooks.sysmalloc = [](size_t size) { return ++live, std::malloc(size); };
    systemHooks.sysfree = [](void* block) { --live, std::free(block); };
  }
  ~SystemBlockCounter() { systemHooks = {}; }

  static inline int live = 0;
};

// How often a closed polygon winds counterclockwise round a point that is not on it.
inline int WindingNumber(const std::vector<GPoint>& polygon, GPoint point) {
  int winding = 0;
  for (size_t index = 0; index < polygon.size(); ++index) {
    const GPoint from = polygon[index] - point;
    const GPoint to = polygon[(index + 1) % polygon.size()] - point;
    // The products are taken in 64 bits, as those of two int32_t offsets can overflow 32.
    const bool isOnLeft = int64_t{from.x} * to.y > int64_t{from.y} * to.x;
    // One end counts as below when its y is 0, so a vertex level with the point is not counted
    // twice. For the square (0,0), (2,0), (2,2), (0,2) round (1,1), only the edge from (2,0) to
    // (2,2) counts, which gives 1.
    if (from.y <= 0 && to.y > 0 && isOnLeft) ++winding;
    if (from.y > 0 && to.y <= 0 && !isOnLeft) --winding;
  }
  return winding;
}

// Checks all that must hold for a map between two calls, without the library's traversals.
class MapValidator {
 public:
  explicit MapValidator(PlanarMap* map) : map_(map) {
    // Only a half-edge seen for the first time adds its neighbours, so the search ends. The set is
    // a snapshot: after a change to the map, a new validator is needed.
    for (std::vector<HalfEdge*> pending = {map->startEdge}; !pending.empty();) {
      HalfEdge* const edge = pending.back();
      pending.pop_back();
      if (edges_.insert(edge).second) pending.insert(pending.end(), {kpmedgv(edge), kpmedgf(edge)});
    }
  }

  size_t HalfEdgeCount() const { return edges_.size(); }

  // The first invariant that is broken, or null.
  const char* Fault() const {
    // This comes first because RingCount follows the rings and relies on their closing.
    if (!RingsClose(kpmedgv) || !RingsClose(kpmedgf)) return "a ring does not close";
    // Euler's formula, V + F = E + 2, with E added to both sides, as there are two half-edges to
    // an edge. A triangle has 3 + 2 + 3 rings and 6 half-edges.
    if (RingCount(kpmedgv) + RingCount(kpmedgf) + RingCount(kpmedgfv) != edges_.size() + 2) {
      return "not planar";
    }
    std::map<const Curve*, int32_t> arcCounts;
    for (HalfEdge* const edge : edges_) {
      if (const char* const fault = FaultAt(edge)) return fault;
      for (const Arc* arc = edge->arcs; arc; arc = arc->next) ++arcCounts[arc->curve];
    }
    for (const auto& [curve, count] : arcCounts) {
      if (curve->arcCount != count) return "a curve miscounts its arcs";
      if (curve->acquiredPieces != 0 || curve->holdCount != 0) return "a curve is still held";
    }
    return nullptr;
  }

 private:
  bool RingsClose(Ring::Step step) const {
    std::set<HalfEdge*> successors;
    for (HalfEdge* const edge : edges_) successors.insert(step(edge));
    // In a finite set, equality means that no two half-edges share a successor, so each ring
    // returns to its start.
    return successors == edges_;
  }

  size_t RingCount(Ring::Step step) const {
    std::set<HalfEdge*> rest = edges_;
    size_t count = 0;
    for (; !rest.empty(); ++count) {
      for (HalfEdge* const edge : Ring(*rest.begin(), step)) rest.erase(edge);
    }
    return count;
  }

  static bool IsInAngularOrder(HalfEdge* first) {
    const auto angle = [](const HalfEdge* edge) {
      return atan2l(Direction(edge).y, Direction(edge).x);
    };
    int descents = 0;
    for (const HalfEdge* const edge : VertexRing(first)) {
      // Round a vertex the angle may drop just once, where it wraps: 0, 90, 180, -90 degrees has
      // one descent. Equal angles count as descents too, so two edges in the same direction fail.
      descents += angle(kpmedgv(edge)) <= angle(edge);
    }
    return descents == 1;
  }

  const char* FaultAt(HalfEdge* edge) const {
    const auto& [whole, region] = edge->traversal;
    if (whole.mark != map_->mark || whole.below || region.mark || region.below)
      return "stale marks";
    if (kpmedgvinv(kpmedgv(edge)) != edge || kpmedgfinv(kpmedgf(edge)) != edge) {
      return "a backward link is stale";
    }
    if (kpmedgv(edge) == edge) return "a vertex joins nothing";
    if (!kpmedgpntcmp(edge, kpmedgv(edge))) return "a vertex lies in two places";
    if (!IsInAngularOrder(edge)) return "a vertex is out of order";
    if (IsConstruction(edge) && EndsAtCut(edge)) return "a construction edge is cut";
    if (kpmedgvis(edge) != kpmedgvis(kpmedgfv(edge))) return "an edge is erased in part";

    const Arc* end = kpmedgfv(edge)->arcs;
    // Both chains advance together, and one that ends early is reported before its null is
    // followed.
    for (const Arc* arc = edge->arcs; arc || end; arc = arc->next, end = end->next) {
      if (!arc || !end || arc->curve != end->curve) return "arc chains differ";
      if (kpmarcpnt(arc) != kpmedgpnt(edge)) return "arcs start apart";
      if (CompareAlong(arc, end->position) <= 0) return "an arc runs backward";
      if (const AcquiredPiece piece = kpmarcacq(arc, end);
          kplmon(piece.Points()) != piece.SegmentCount()) {
        return "an edge is not monotone";
      }
    }
    return nullptr;
  }

  PlanarMap* map_;
  std::set<HalfEdge*> edges_;
};

inline testing::AssertionResult IsValid(PlanarMap* map) {
  const char* const fault = MapValidator(map).Fault();
  return fault ? testing::AssertionFailure() << fault : testing::AssertionSuccess();
}

}  // namespace gvf::planar
