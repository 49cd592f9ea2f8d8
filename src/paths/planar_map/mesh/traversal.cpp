/*
 * Finds the rings of a map from one start edge, using a stack that is threaded through the
 * half-edges themselves. VisitRings picks the inner ring kind and the mark, and kpmtvsbas does the
 * walking: it pops a half-edge, walks and marks its outer ring, and pushes what the inner rings
 * lead to. kpmtvsbasdes uses the same walk to gather half-edges on a second stack before it frees
 * them.
 */
#include "paths/planar_map/mesh/traversal.h"

#include "paths/planar_map/mesh/edits.h"

namespace gvf::planar {
namespace {

Ring::Step StepOf(RingKind kind) {
  switch (kind) {
    case RingKind::kVertex:
      return kpmedgv;
    case RingKind::kFace:
      return kpmedgf;
    case RingKind::kEdge:
      return kpmedgfv;
  }
  KPM_FAIL("kpmtvsbas", "0");
}

void VisitRings(PlanarMap* map, RingKind kind, const EdgeVisitor& visit) {
  const RingVisitors visitors = {.atRingStart = visit};
  const RingKind inner = kind == RingKind::kVertex ? RingKind::kFace : RingKind::kVertex;
  // Half-edges that already carry this mark count as visited, so the walk would skip them.
  const bool mark = kpmmrkflp(map);
  kpmtvsbas(map, visitors, map->startEdge, mark, inner, kind);
}

}  // namespace

HalfEdge* kpmtvsquecre(HalfEdge* edge, TraversalKind kind) {
  // The bottom of a stack links to itself, so a null link can mean that an edge is on no stack.
  if (edge) kpmedgtsset(edge, kind, edge);
  return edge;
}

HalfEdge* kpmtvsqueins(HalfEdge* top, TraversalKind kind, bool mark, HalfEdge* edge) {
  KPM_REQUIRE(edge, "kpmtvsqueins", "e");
  if (WasReached(edge, kind, mark)) return top;
  kpmedgtsset(edge, kind, top ? top : edge);
  return edge;
}

HalfEdge* kpmtvsquedel(HalfEdge* top, TraversalKind kind) {
  HalfEdge* const below = kpmedgts(KPM_GIVEN(top, "kpmtvsquedel", "q"), kind);
  kpmedgtsset(top, kind, nullptr);
  return below == top ? nullptr : below;
}

void kpmtvsbas(PlanarMap* map, const RingVisitors& visitors, HalfEdge* start, bool mark,
               RingKind inner, RingKind outer) {
  KPM_REQUIRE(map && start, "kpmtvsbas", "m && q");
  const Ring::Step innerStep = StepOf(inner);
  const Ring::Step outerStep = StepOf(outer);
  DeferredFailure failure;
  for (TraversalStack stack(kMapTraversal, mark, start); !stack.IsEmpty();) {
    HalfEdge* const first = stack.Pop();
    failure.Call(map->progress.callback, map->progress.argument);
    // Two half-edges of one ring may both be on the stack. The first to be popped marks the whole
    // ring, so the second is dropped here and the ring is reported once.
    if (kpmedgtm(first, kMapTraversal) == mark) continue;

    failure.Call(visitors.atRingStart, first);
    for (HalfEdge* const edge : Ring(first, outerStep)) {
      failure.Call(visitors.atOuterStep, edge);
      kpmedgtmset(edge, kMapTraversal, mark);
      // An inner ring is reached all at once, so walking it again would find nothing new.
      if (!visitors.atInnerStep && WasReached(innerStep(edge), kMapTraversal, mark)) continue;
      for (HalfEdge* const neighbor : Ring(edge, innerStep)) {
        stack.Push(neighbor);
        failure.Call(visitors.atInnerStep, neighbor);
      }
    }
    failure.Call(visitors.atRingEnd, first);
  }
  failure.Raise();
}

void kpmtvsfac(PlanarMap* map, const EdgeVisitor& visit) {
  VisitRings(map, RingKind::kFace, visit);
}

void kpmtvsvtx(PlanarMap* map, const EdgeVisitor& visit) {
  VisitRings(map, RingKind::kVertex, visit);
}

void kpmtvsedg(PlanarMap* map, const EdgeVisitor& visit) {
  VisitRings(map, RingKind::kEdge, visit);
}

void VisitRingsQuietly(PlanarMap* map, RingKind kind, const EdgeVisitor& visit) {
  // The hook is put back even if the visit throws.
  const Cleanup restore([map, hook = std::exchange(map->progress, {})] { map->progress = hook; });
  VisitRings(map, kind, visit);
}

void kpmtvsbasdes(PlanarMap* map) {
  KPM_REQUIRE(map, "kpmtvsbasdes", "m");
  // Nothing can be freed while the walk still follows its links.
  TraversalStack doomed(kRegionTraversal, true);
  // The half-edges wait on the links of kRegionTraversal, since those of kMapTraversal carry the
  // walk.
  VisitRingsQuietly(map, RingKind::kFace, [&doomed](HalfEdge* first) {
    for (HalfEdge* const edge : FaceRing(first)) {
      kpmcpxarccrvdes(edge, true);
      doomed.Push(edge);
    }
  });
  while (!doomed.IsEmpty()) kpmedgdes1(doomed.Pop());
  map->startEdge = nullptr;
}

}  // namespace gvf::planar
