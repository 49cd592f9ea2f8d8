#pragma once

#include <functional>

#include "paths/planar_map/mesh/map_record.h"

// Traversals of the whole map, construction edges included. They allocate nothing. When a callback
// or the progress hook throws, no more are called, but the walk ends before the failure passes on,
// so that the marks stay consistent. Callbacks must not change the rings or start a traversal.
namespace gvf::planar {

// A stack of half-edges, threaded through their traversal words, is named by its top.
HalfEdge* kpmtvsquecre(HalfEdge* edge, TraversalKind kind);

// Whether a traversal has visited `edge` or has it on a stack.
inline bool WasReached(const HalfEdge* edge, TraversalKind kind, bool mark) {
  return kpmedgtm(edge, kind) == mark || kpmedgts(edge, kind);
}

// Pushes `edge` unless it has been reached. Returns the top.
HalfEdge* kpmtvsqueins(HalfEdge* top, TraversalKind kind, bool mark, HalfEdge* edge);

// Takes `top` off. Returns the new top, or null.
HalfEdge* kpmtvsquedel(HalfEdge* top, TraversalKind kind);

// The half-edges that a traversal has yet to look at.
class TraversalStack {
 public:
  TraversalStack(TraversalKind kind, bool mark, HalfEdge* first = nullptr)
      : kind_(kind), mark_(mark), top_(kpmtvsquecre(first, kind)) {}
  TraversalStack(const TraversalStack&) = delete;
  TraversalStack& operator=(const TraversalStack&) = delete;
  ~TraversalStack() {
    while (top_) Pop();
  }

  bool IsEmpty() const { return !top_; }
  void Push(HalfEdge* edge) { top_ = kpmtvsqueins(top_, kind_, mark_, edge); }
  HalfEdge* Pop() { return std::exchange(top_, kpmtvsquedel(top_, kind_)); }

 private:
  TraversalKind kind_;
  bool mark_;
  HalfEdge* top_;
};

enum class RingKind { kVertex = 0, kFace = 1, kEdge = 2 };

using EdgeVisitor = std::function<void(HalfEdge* edge)>;

// Each may be null.
struct RingVisitors {
  EdgeVisitor atRingStart = nullptr;
  EdgeVisitor atInnerStep = nullptr;
  EdgeVisitor atRingEnd = nullptr;
  EdgeVisitor atOuterStep = nullptr;
};

// Walks every ring of the outer kind once, and at each of its half-edges the ring of the inner
// kind, through which further rings are found.
void kpmtvsbas(PlanarMap* map, const RingVisitors& visitors, HalfEdge* start, bool mark,
               RingKind inner, RingKind outer);

// Call `visit` with one half-edge of every face, vertex or edge.
void kpmtvsfac(PlanarMap* map, const EdgeVisitor& visit);
void kpmtvsvtx(PlanarMap* map, const EdgeVisitor& visit);
void kpmtvsedg(PlanarMap* map, const EdgeVisitor& visit);

// For clean-up, which must not be interrupted: visits every ring without polling the progress hook.
void VisitRingsQuietly(PlanarMap* map, RingKind kind, const EdgeVisitor& visit);

// Destroys every half-edge, with its arcs and their curves.
void kpmtvsbasdes(PlanarMap* map);

}  // namespace gvf::planar
