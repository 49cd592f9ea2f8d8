/*
 * Turns visible edges into runs, stretches that follow one curve without a break, and hands each
 * to the polyline or cubic callback. PieceWriter takes faces, holes and chains from the visible
 * traversals; without an order it writes each at once, with one it waits for Finish to sort them.
 * WriteRuns splits a piece into runs and kpmtvsvisedgs delivers them. kpmcrvgeo follows a single
 * curve by its position instead, and kpmvtxgeo reports vertices.
 */
#include "paths/planar_map/query/geometry_output.h"

#include <algorithm>

#include "paths/planar_map/base/random_sort.h"
#include "paths/planar_map/mesh/edits.h"
#include "paths/planar_map/query/visible_traversal.h"

namespace gvf::planar {
namespace {

bool AreComplete(const RunCallbacks& callbacks) { return callbacks.polyline && callbacks.cubic; }

bool kpmtvsvisedgskpl(const Course& course, const RunInfo& run, const RunCallbacks& callbacks) {
  ScopedVector<GPoint> storage;
  vtrlenset(&storage, static_cast<int32_t>(course.inner.size()) + 2);
  const std::span<GPoint> points = storage.Elements();
  points.front() = course.start;
  std::copy(course.inner.begin(), course.inner.end(), points.begin() + 1);
  points.back() = course.end;
  if (!run.first->arcs->isForward) std::reverse(points.begin(), points.end());
  return callbacks.polyline(points, run);
}

// The curve's flattening must be acquired.
Cubic CubicOfRun(const RunInfo& run) {
  const Curve* const curve = run.first->arcs->curve;
  const Cubic part = kplbc3sub(kpmcrvbc3b(curve), kpmcrvbc3d(curve),
                               kpmcrvbc3dup(curve, run.first->arcs->position),
                               kpmcrvbc3dup(curve, run.end->arcs->position));
  // The vertices lie on the flattening, a little off the cubic; the handles move with them.
  const GPoint start = kpmedgpnt(run.first);
  const GPoint end = kpmedgpnt(run.end);
  // If the cut cubic starts at (10, 10) and its vertex is (11, 10), a handle at (20, 30) moves to
  // (21, 30).
  return {start, part[1] + (start - part[0]), part[2] + (end - part[3]), end};
}

// Hands out the run from the half-edge `first` to the half-edge `last`.
bool kpmtvsvisedgs(HalfEdge* first, const HalfEdge* last, const PieceInfo& piece,
                   const RunCallbacks& callbacks) {
  // The half-edge at the far end of the run; it supplies the position on the curve there and the
  // face set of the other side.
  HalfEdge* const end = kpmedgfv(last);
  KPM_REQUIRE(
      kpmedgvis(first) && kpmedgvis(end) && first->arcs->curve == end->arcs->curve,
      "kpmgeo::kpmtvsvisedgs",
      "kpmedgvis(e0) && kpmedgvis(e1) && KPMARCCRV(KPMEDGARC(e0)) == KPMARCCRV(KPMEDGARC(e1))");
  KPM_REQUIRE(CompareAlong(first->arcs, end->arcs->position) > 0, "kpmgeo::kpmtvsvisedgskpl", "0");
  const RunInfo run = {piece, first->faceSet, end->faceSet, first->edgeSet, first, end};
  const Course course(first, end);
  if (kpmcrvtyp(first->arcs->curve) == CurveType::kCubic) {
    return callbacks.cubic(CubicOfRun(run), run);
  }
  return kpmtvsvisedgskpl(course, run, callbacks);
}

bool Continues(const HalfEdge* edge, HalfEdge* next) { return kpmcpxjoi(edge, next, false); }

// A half-edge of a closed ring at which a run starts. There is one, since every curve has ends.
HalfEdge* FindRunStart(HalfEdge* first, Ring::Step step) {
  // Looks for a break between neighbours and returns the half-edge after it.
  for (const HalfEdge* const edge : Ring(first, step)) {
    if (!Continues(edge, step(edge))) return step(edge);
  }
  KPM_FAIL("kpmgeo::kpmtvsgeofacapp", "e != e0");
}

// Null for a loop.
HalfEdge* FindChainStart(HalfEdge* side) {
  return WalkChainBack(side, [](HalfEdge*) {});
}

// Hands out faces and chains at once, or keeps them until Finish if they are to be sorted.
class PieceWriter {
 public:
  PieceWriter(PlanarMap* map, const RunCallbacks& callbacks, const PieceOrder& order)
      : map_(map), callbacks_(callbacks), order_(order) {}

  void AddFaces(HalfEdge* start) {
    kpmtvsvisfac(map_, start, [this](HalfEdge* edge, bool isNested) {
      if (!order_) return kpmtvsgeofacapp(edge, isNested);
      if (!isNested) return OpenGroup(edge, true);
      Append(holes_, edge);
      // Holes must follow their face in the traversal, as they join the last group. A face with
      // two holes and then one with a single hole own the ranges 0 to 2 and 2 to 3, end excluded.
      groups_.Elements().back().endHole = holes_.length;
    });
  }

  void AddChains(HalfEdge* start) {
    kpmtvsvisedg(map_, start, [this](HalfEdge* edge) {
      order_ ? OpenGroup(edge, false) : kpmtvsgeoedgapp(edge);
    });
  }

  void Finish() {
    // Without an order nothing was kept, so this and the loop do nothing.
    qsort1(groups_.Elements(), [this](const Group& first, const Group& second) {
      return order_(first.key, second.key);
    });
    for (const Group& group : groups_.Elements()) {
      group.key.isFace ? kpmtvsgeofacapp(group.edge, false) : kpmtvsgeoedgapp(group.edge);
      // Holes are not sorted; they follow their own face in the order in which they were found.
      for (int32_t hole = group.firstHole; hole < group.endHole; ++hole) {
        kpmtvsgeofacapp(holes_.data[hole], true);
      }
    }
  }

 private:
  // A chain, or a face with its holes.
  struct Group {
    HalfEdge* edge;
    PieceKey key;
    int32_t firstHole;
    int32_t endHole;
  };

  void OpenGroup(HalfEdge* edge, bool isFace) {
    const PieceKey key = {isFace, edge->faceSet, kpmedgrfl(edge)->faceSet, edge->edgeSet};
    // The range of holes starts out empty at the end of holes_ and grows in AddFaces.
    Append(groups_, Group{edge, key, holes_.length, holes_.length});
  }

  // `start` and `stop` must both start a run.
  void WriteRuns(HalfEdge* start, const HalfEdge* stop, Ring::Step step, PieceInfo piece) {
    piece.number = ++pieceCount_;
    HalfEdge* runStart = start;
    HalfEdge* edge = start;
    // A closed piece has `start` equal to `stop`, so the test has to come after the first step.
    do {
      HalfEdge* const next = step(edge);
      if (!Continues(edge, next)) {
        // A callback that returns false ends this piece only; the next piece is still written.
        if (!kpmtvsvisedgs(runStart, edge, piece, callbacks_)) return;
        runStart = next;
      }
      edge = next;
    } while (edge != stop);
  }

  void kpmtvsgeofacapp(HalfEdge* edge, bool isNested) {
    HalfEdge* const start = FindRunStart(edge, kpmedgvisf);
    WriteRuns(start, start, kpmedgvisf, {.isNested = isNested, .isClosed = true, .isFace = true});
  }

  void kpmtvsgeoedgapp(const HalfEdge* edge) {
    HalfEdge* const otherSide = kpmedgrfl(edge);
    HalfEdge* const side = kpmedgrfl(otherSide);
    if (HalfEdge* const start = FindChainStart(side)) {
      // At its end the chain turns back along the other side, so stopping where that side starts
      // writes the chain once, in one direction.
      WriteRuns(start, FindChainStart(otherSide), kpmedgvisfv, {});
    } else {
      HalfEdge* const loopStart = FindRunStart(side, kpmedgvisfv);
      WriteRuns(loopStart, loopStart, kpmedgvisfv, {.isClosed = true});
    }
  }

  PlanarMap* map_;
  const RunCallbacks& callbacks_;
  const PieceOrder& order_;
  int32_t pieceCount_ = 0;
  ScopedVector<Group> groups_;
  ScopedVector<HalfEdge*> holes_;
};

bool IsChainEnd(HalfEdge* leaving) {
  // The first visible half-edge decides for the vertex; a vertex without any is no end.
  for (HalfEdge* const edge : VertexRing(leaving)) {
    // A cut looks like the end of a chain, because nothing at it points back.
    if (kpmedgvis(edge)) return kpmedgext(edge) == edge && !EndsAtCut(kpmedgfvinv(edge));
  }
  return false;
}

void ReportVertex(HalfEdge* leaving, const VertexCallback& callback) {
  ScopedVector<WindingSet*> edgeSets;
  ScopedVector<HalfEdge*> edges;
  for (HalfEdge* const edge : VertexRing(leaving)) {
    if (!kpmedgvis(edge)) continue;
    Append(edgeSets, edge->edgeSet);
    Append(edges, edge);
  }
  // Entry i of both lists belongs to the same half-edge. The lists are freed on return, so the
  // callback must not keep the spans.
  callback(kpmedgpnt(leaving), edgeSets.Elements(), edges.Elements());
}

}  // namespace

void kpmfacgeo(PlanarMap* map, HalfEdge* start, const RunCallbacks& callbacks,
               const PieceOrder& order) {
  KPM_REQUIRE(AreComplete(callbacks), "kpmfacgeo", "kpl && bc3");
  PieceWriter writer(map, callbacks, order);
  writer.AddFaces(start);
  writer.Finish();
}

void kpmedggeo(PlanarMap* map, HalfEdge* start, const RunCallbacks& callbacks,
               const PieceOrder& order) {
  KPM_REQUIRE(AreComplete(callbacks), "kpmedggeo", "kpl && bc3");
  PieceWriter writer(map, callbacks, order);
  writer.AddChains(start);
  writer.Finish();
}

void kpmfacedggeo(PlanarMap* map, const RunCallbacks& callbacks, const PieceOrder& order) {
  KPM_REQUIRE(AreComplete(callbacks), "kpmfacedggeo", "kpl && bc3");
  PieceWriter writer(map, callbacks, order);
  writer.AddFaces(nullptr);
  writer.AddChains(nullptr);
  writer.Finish();
}

void kpmcrvgeo(PlanarMap*, Curve* curve, const PieceInfo& piece, const RunCallbacks& callbacks) {
  KPM_REQUIRE(curve && AreComplete(callbacks), "kpmcrvgeo", "crv && kpl && bc3");
  if (kpmcrvarcs(curve) == 0) return;

  PolylineValue position = CurveStart();
  HalfEdge* edge = kpmedgcrvedg(kpmcrvedg(curve), curve, position, true);
  for (HalfEdge* runStart = edge; edge;) {
    HalfEdge* const back = kpmedgrfl(edge);
    const HalfEdge* const last = kpmedgfvinv(back);
    // The curve may pass a vertex more than once, so the position along it, not the vertex, picks
    // the next half-edge.
    position = kpmedgcrvarc(back, curve, &position)->position;
    HalfEdge* const next = kpmedgcrvedg(back, curve, position, true);
    if (!next || !kpmedgvis(edge) || !kpmedgvis(next) || !Continues(last, next)) {
      // A hidden edge ends a run and belongs to none. If A and B are visible and continuous, C is
      // hidden and D is visible, the runs are A to B and D alone.
      if (kpmedgvis(edge) && !kpmtvsvisedgs(runStart, last, piece, callbacks)) return;
      runStart = next;
    }
    edge = next;
  }
  KPM_REQUIRE(kplpvlcmp(position, CurveEnd(curve)) == 0, "kpmtvsgeocrv", "!kplpvlcmp(&q0, &q1)");
}

void kpmvtxgeo(PlanarMap* map, const VertexCallback& callback) {
  KPM_REQUIRE(callback, "kpmvtxgeo", "pnt");
  kpmtvsvtx(map, [&](HalfEdge* leaving) {
    if (IsChainEnd(leaving)) ReportVertex(leaving, callback);
  });
  // Closed lines have no ends, so the first pass misses them; here a face whose outline has no
  // chain end gets one vertex of its own.
  kpmtvsvisfac(map, nullptr, [&](HalfEdge* first, bool isNested) {
    if (isNested) return;
    for (HalfEdge* const edge : Ring(first, kpmedgvisf)) {
      // Such a vertex was already reported by the pass above.
      if (IsChainEnd(edge)) return;
    }
    ReportVertex(first, callback);
  });
}

}  // namespace gvf::planar
