/*
 * Walks the visible faces and chains of the map, and the base faces within one visible face, by
 * means of stacks and marks on the half-edges. A walk over the whole map flips the map's mark and
 * leaves it so; one over a single region goes over it twice, to put the marks back. Failures of
 * callbacks are held until the marks are complete, since a region marked in part would mislead the
 * next walk. kpmtvsloc uses the walk over base faces to find the nearest visible edge.
 */
#include "paths/planar_map/query/visible_traversal.h"

#include <algorithm>

namespace gvf::planar {
namespace {

// Finishes each visible face before it takes up the next: the invisible edges inside a face lead
// to its holes, and the vertices on its boundaries to the other faces.
class VisibleFaceWalk {
 public:
  VisibleFaceWalk(ProgressHook progress, const BoundaryVisitor& visit, TraversalKind kind,
                  bool mark)
      : progress_(progress), visit_(visit), kind_(kind), mark_(mark) {}

  // The order of the stacks keeps a face together: holes are found by crossing invisible edges, so
  // both stacks must run dry before another face begins. With allFaces false the other faces stay
  // on their stack.
  void kpmtvsvisfactvs(HalfEdge* start, bool allFaces) {
    VisitBoundary(start, false);
    while (!invisible_.IsEmpty() || !holes_.IsEmpty() || (allFaces && !otherFaces_.IsEmpty())) {
      failure_.Call(progress_.callback, progress_.argument);
      if (!invisible_.IsEmpty()) {
        CrossInvisible(invisible_.Pop());
      } else if (!holes_.IsEmpty()) {
        VisitBoundary(holes_.Pop(), true);
      } else {
        VisitBoundary(otherFaces_.Pop(), false);
      }
    }
    failure_.Raise();
  }

 private:
  void CrossInvisible(HalfEdge* first) {
    KPM_REQUIRE(!kpmedgvis(first), "kpmvis::kpmtvsvisfactvso", "!kpmedgvis(e)");
    if (kpmedgtm(first, kind_) == mark_) return;
    for (HalfEdge* const edge : FaceRing(first)) {
      if (kpmedgvis(edge)) {
        // Left unmarked, or VisitBoundary would take the hole as done. An edge of the outer
        // boundary may come here too; it was marked before the first crossing and is dropped
        // there.
        holes_.Push(edge);
      } else {
        kpmedgtmset(edge, kind_, mark_);
        invisible_.Push(kpmedgfv(edge));
      }
    }
  }

  void VisitBoundary(HalfEdge* first, bool isNested) {
    KPM_REQUIRE(kpmedgvis(first), "kpmvis::kpmtvsvisfactvspq", "kpmedgvis(e)");
    if (kpmedgtm(first, kind_) == mark_) return;
    failure_.Call(visit_, first, isNested);
    HalfEdge* edge = first;
    do {
      kpmedgtmset(edge, kind_, mark_);
      for (HalfEdge* const neighbor : VertexRing(edge)) {
        if (kpmedgvis(neighbor)) otherFaces_.Push(neighbor);
      }
      // Where the next edge of the base face is invisible, turns round the vertex to the next
      // visible one. The edges passed over are the ways into the face.
      for (edge = kpmedgf(edge); !kpmedgvis(edge); edge = kpmedgvinv(edge)) invisible_.Push(edge);
    } while (edge != first);
  }

  ProgressHook progress_;
  // A reference: a visitor made in the constructor call lives only to the end of that expression,
  // so the walk must run within it.
  const BoundaryVisitor& visit_;
  TraversalKind kind_;
  bool mark_;
  TraversalStack otherFaces_{kind_, mark_};
  TraversalStack holes_{kind_, mark_};
  TraversalStack invisible_{kind_, mark_};
  DeferredFailure failure_;
};

// The boundary with the greatest point is the outer one. Leaves the face's region marked.
HalfEdge* FindOuterBoundary(PlanarMap* map, HalfEdge* start) {
  HalfEdge* outermost = start;
  GPoint greatest(-KPLPNTMAXCD - 1, -KPLPNTMAXCD - 1);
  const BoundaryVisitor keepGreatest = [&](HalfEdge* first, bool) {
    for (HalfEdge* const edge : Ring(first, kpmedgvisf)) {
      const GPoint point = kpmedgpnt(edge);
      if (ComparePoints(point, greatest) > 0) {
        outermost = edge;
        greatest = point;
      }
    }
  };
  // The walk sets every mark before it throws, so the clearing walk meets a region marked
  // throughout. That one gets no callbacks that could fail again.
  try {
    VisibleFaceWalk(map->progress, keepGreatest, kRegionTraversal, true)
        .kpmtvsvisfactvs(start, false);
  } catch (...) {
    // The second walk, which would have cleared the marks, will not take place.
    VisibleFaceWalk({}, nullptr, kRegionTraversal, false).kpmtvsvisfactvs(start, false);
    throw;
  }
  return outermost;
}

// Invisible edges get rings of their own, so the walk marks and crosses them too and reaches
// chains that only they connect.
HalfEdge* NextInChain(const HalfEdge* edge) {
  return kpmedgvis(edge) ? kpmedgvisfv(edge) : kpmedgfv(edge);
}

void kpmtvsvisedgtvs(PlanarMap* map, const EdgeVisitor& visit) {
  KPM_REQUIRE(kpmedgvis(map->startEdge), "kpmvis::kpmtvsvisedgtvs", "m && kpmedgvis(q)");
  const bool mark = kpmmrkflp(map);
  DeferredFailure failure;
  for (TraversalStack stack(kMapTraversal, mark, map->startEdge); !stack.IsEmpty();) {
    HalfEdge* const first = stack.Pop();
    failure.Call(map->progress.callback, map->progress.argument);
    if (kpmedgtm(first, kMapTraversal) == mark) continue;
    if (kpmedgvis(first)) failure.Call(visit, first);

    // The two sides of a loop are separate rings; an open chain is one.
    for (HalfEdge* const side : {first, kpmedgrfl(first)}) {
      // An open chain was marked on both sides by the first round; only a loop needs the second.
      if (kpmedgtm(side, kMapTraversal) == mark) continue;
      for (HalfEdge* const edge : Ring(side, NextInChain)) {
        kpmedgtmset(edge, kMapTraversal, mark);
        for (HalfEdge* const neighbor : VertexRing(edge)) stack.Push(neighbor);
      }
    }
  }
  failure.Raise();
}

// Crosses only invisible edges, so it stays within the visible face of start. Without a visitor it
// just sets the marks.
void WalkBaseFaces(HalfEdge* start, bool mark, const EdgeVisitor& visit) {
  DeferredFailure failure;
  for (TraversalStack stack(kMapTraversal, mark, start); !stack.IsEmpty();) {
    HalfEdge* const first = stack.Pop();
    if (kpmedgtm(first, kMapTraversal) == mark) continue;
    failure.Call(visit, first);
    for (HalfEdge* const edge : FaceRing(first)) {
      kpmedgtmset(edge, kMapTraversal, mark);
      if (!kpmedgvis(edge)) stack.Push(kpmedgfv(edge));
    }
  }
  failure.Raise();
}

int32_t kpmtvslocedgs(const HalfEdge* edge, GPoint point) {
  KPM_REQUIRE(kpmedgvis(edge), "kpmtvslocedgs", "kpmedgvis(e)");
  const Course course(edge, kpmedgfv(edge));
  if (course.inner.empty()) return kpldis1chd(course.start, course.end, point);
  // With three inner points, the two chords at the ends and the two segments between the inner
  // points are compared; a single inner point leaves just the chords.
  const int32_t toEnds = std::min(kpldis1chd(course.start, course.inner.front(), point),
                                  kpldis1chd(course.inner.back(), course.end, point));
  return course.inner.size() > 1 ? std::min(toEnds, kpldis1ipl(course.inner, point)) : toEnds;
}

}  // namespace

void kpmtvsvisfac(PlanarMap* map, HalfEdge* edge, const BoundaryVisitor& visit) {
  KPM_REQUIRE(map && visit, "kpmtvsvisfac", "m && app");
  KPM_REQUIRE(kpmedgvis(edge ? edge : map->startEdge), "kpmvis::kpmtvsvisfactvs",
              "m && kpmedgvis(q)");
  if (edge) {
    HalfEdge* const outer = FindOuterBoundary(map, edge);
    // This walk starts from the outer boundary, so that comes first, and clears the region marks
    // that the search has set.
    VisibleFaceWalk(map->progress, visit, kRegionTraversal, false).kpmtvsvisfactvs(outer, false);
  } else {
    VisibleFaceWalk(map->progress, visit, kMapTraversal, kpmmrkflp(map))
        .kpmtvsvisfactvs(map->startEdge, true);
  }
}

void kpmtvsvisedg(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit) {
  KPM_REQUIRE(map && visit, "kpmtvsvisedg", "m && app");
  if (!edge) return kpmtvsvisedgtvs(map, visit);
  KPM_REQUIRE(kpmedgvis(edge), "kpmtvsvisedg", "kpmedgvis(e)");
  visit(edge);
}

void kpmtvsvisfacbasfac(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit) {
  KPM_REQUIRE(map && edge && visit, "kpmvis::kpmtvsvisfacbasfac", "m && e && app");
  // Two walks leave the region with the mark that the rest of the map has kept.
  WalkBaseFaces(edge, kpmmrkflp(map), nullptr);
  // If the map's mark was false, the first walk sets the region to true and this one back to
  // false, which the other faces never lost.
  WalkBaseFaces(edge, kpmmrkflp(map), visit);
}

// The library offers no walk over the chains within a visible face; the entry exists so that a
// caller learns so by name, after the same test of its arguments as the face walk.
void kpmtvsvisedgbasedg(PlanarMap* map, HalfEdge* edge, const EdgeVisitor& visit) {
  KPM_REQUIRE(map && edge && visit, "kpmvis::kpmtvsvisedgbasedg", "m && e && app");
  KPM_FAIL("kpmvis::kpmtvsvisedgbasedg: not implemented", "0");
}

HalfEdge* kpmtvsloc(PlanarMap* map, HalfEdge* edge, GPoint point) {
  HalfEdge* nearest = nullptr;
  int32_t leastDistance = 2 * KPLPNTMAXCD;
  kpmtvsvisfacbasfac(map, edge, [&](HalfEdge* face) {
    for (HalfEdge* const candidate : FaceRing(face)) {
      if (!kpmedgvis(candidate)) continue;
      // The box gives a lower bound for the edge's distance, so an edge whose box is farther than
      // the best so far needs no exact test.
      if (kpldis1box(kpmedgbox(candidate).axes, point) > leastDistance) continue;
      const int32_t distance = kpmtvslocedgs(candidate, point);
      if (distance < leastDistance) {
        nearest = candidate;
        leastDistance = distance;
      }
    }
  });
  return nearest;
}

}  // namespace gvf::planar
