/*
 * Changes a map's edges while keeping the arc chains in step with the half-edges they describe. A
 * cut divides one side of an edge and leaves the other side whole; matching cuts on both sides can
 * be spliced into a vertex. When an edge is taken out of a vertex, the code tries to turn what is
 * left back into cuts and to remove those. Cuts are made through MakeCut and removed through
 * kpmcpxuncut, with kpmcpxjoi deciding whether two stretches may become one. A join destroys the
 * half-edge it absorbs, so pointers to that must not be used afterwards.
 */
#include "paths/planar_map/mesh/edits.h"

namespace gvf::planar {
namespace {

// Working memory for FindPosition, shared by all cuts, so two must not run at the same time.
IntersectionScratch scratch;

bool IsAlone(const HalfEdge* leaving) { return leaving->nextAtVertex == leaving; }

// Links in a cut after `edge` and has `addArcs` fill it; a failure leaves the edge as it was.
template <class AddArcs>
HalfEdge* MakeCut(HalfEdge* edge, bool mark, AddArcs addArcs) {
  // Read before the cut goes in, because afterwards the kpmedgfv of `edge` starts at the cut and
  // not at the old end.
  const Arc* const endArcs = kpmedgfv(edge)->arcs;
  HalfEdge* const cut = kpmedgcutsta(edge, mark);
  kpmedgcutfin(edge, cut);
  Cleanup undo([edge] { kpmcpxuncut(edge); });
  Arc* latest = nullptr;
  addArcs(endArcs, [&](const Arc* start, const PolylineValue& position) {
    latest = kpmarccre(cut, start->curve, start->type, false, start->isForward, position, latest);
    latest->isErased = start->isErased;
  });
  undo.Dismiss();
  return edge;
}

// Intersects just the cutter's own segment with the piece between the arcs, then picks the meeting
// at the cutter's exact position, since the two may meet more than once.
PolylineValue FindPosition(const Arc* start, const Arc* end, const CutPoint& point) {
  KPM_REQUIRE(point.cutter, "kpmcpxcut", "q");
  const int32_t segment = point.onCutter.segment;
  const AcquiredPiece piece = kpmarcacq(start, end);
  for (const Intersection& meeting :
       scratch.Intersect(point.cutter->Part(segment, segment + 1), piece)) {
    if (kplpvlcmp(meeting.onFirst, point.onCutter) == 0) return meeting.onSecond;
  }
  KPM_FAIL("kpmcpxcut", "k < n");
}

// Cuts `edge` where `model`, which lies on the same edge, ends.
HalfEdge* kpmcpxcut1(HalfEdge* edge, const HalfEdge* model, bool mark) {
  // The three chains hold the same curves in the same order, so walking them in step gives each
  // new arc the model's position on its own curve.
  const Arc* at = kpmedgfv(model)->arcs;
  return MakeCut(edge, mark, [&](const Arc* end, auto addArc) {
    const Arc* start = edge->arcs;
    for (; start && end && at; start = start->next, end = end->next, at = at->next) {
      KPM_REQUIRE(start->curve == end->curve && start->curve == at->curve, "kpmcpxcut1::kpmcpxcut1",
                  "KPMARCCRV(a0) == KPMARCCRV(a1) && KPMARCCRV(a0) == KPMARCCRV(a2)");
      addArc(start, at->position);
    }
    KPM_REQUIRE(!start && !end && !at, "kpmcpxcut1::kpmcpxcut1", "!a0 && !a1 && !a2");
  });
}

// Both chains must run out together, so a stretch with an extra curve is not joined. The strict
// form refuses at a marked piece end, the other only at an end of the curve.
bool RunAlike(const Arc* before, const Arc* after, bool isStrict) {
  for (; before && after; before = before->next, after = after->next) {
    if (before->curve != after->curve || before->isForward != after->isForward) return false;
    if (isStrict ? after->isAtPieceEnd : kpmarcend(after)) return false;
  }
  return !before && !after;
}

bool StartAlike(const Arc* first, const Arc* second) {
  for (; first && second; first = first->next, second = second->next) {
    KPM_REQUIRE(first->curve == second->curve, "kpmcpxjoi", "KPMARCCRV(a1) == KPMARCCRV(a2)");
    if (kplpvlcmp(first->position, second->position) != 0) return false;
  }
  KPM_REQUIRE(!first && !second, "kpmcpxjoi", "!a1 && !a2");
  return true;
}

// An edge is erased as a whole, so two that are to become one stay erased only if both are.
void ReconcileErasure(HalfEdge* edge, HalfEdge* next) {
  const Arc* after = next->arcs;
  for (const Arc* before = edge->arcs; before; before = before->next, after = after->next) {
    if (before->isErased == after->isErased) continue;
    SetEdgeErased(edge, false);
    SetEdgeErased(next, false);
  }
}

// The half-edge by which an edge that runs through the vertex would leave it: an outline if there
// is one, since all else at such a vertex is construction.
HalfEdge* ThroughCandidate(HalfEdge* leaving) {
  for (HalfEdge* const candidate : VertexRing(leaving)) {
    if (!IsConstruction(candidate)) return candidate;
  }
  return leaving;
}

// Removes the cuts on the side of `first`, whose other side starts with `reflected`.
HalfEdge* kpmcpxrfluncut(HalfEdge* first, const HalfEdge* reflected) {
  KPM_REQUIRE(first && reflected && first != reflected, "kpmcpx::kpmcpxrfluncut",
              "e0 && e1 && e0 != e1");
  while (kpmedgfv(first) != reflected) kpmcpxuncut(first);
  return first;
}

void kpmcpxarccpy(HalfEdge* target, const HalfEdge* source) {
  KPM_REQUIRE(!IsConstruction(target) && !IsConstruction(source), "kpmcpx::kpmcpxarccpy",
              "me && !KPMARCTYPCA(KPMEDGARC(me)) && ne && !KPMARCTYPCA(KPMEDGARC(ne))");
  for (const Arc* arc = source->arcs; arc; arc = arc->next) kpmarccpy(arc, target);
}

// Takes an uncut edge out of both its vertices and destroys it.
void RemoveEdge(HalfEdge* edge, bool rejoinsBothSides) {
  kpmcpxspluncut(kpmedgfv(edge), rejoinsBothSides);
  kpmcpxspluncut(edge, rejoinsBothSides);
  kpmcpxedgdes(edge, true);
}

}  // namespace

void kpmcpxini() { scratch = {}; }

void kpmcpxfin() { scratch.Release(); }

void kpmcpxarccrvdes(HalfEdge* edge, bool withCurves) {
  KPM_REQUIRE(edge, "kpmcpx::kpmcpxarccrvdes", "e");
  while (edge->arcs) {
    Curve* const curve = edge->arcs->curve;
    kpmarcdes(edge->arcs, edge);
    if (withCurves) DestroyIfUnused(curve);
  }
}

void kpmcpxedgdes(HalfEdge* edge, bool withCurves) {
  kpmcpxarccrvdes(KPM_GIVEN(edge, "kpmcpxedgdes", "e"), withCurves);
  kpmcpxarccrvdes(kpmedgfv(edge), withCurves);
  kpmedgdes(edge);
}

LooseEdge::~LooseEdge() {
  if (!edge_) return;
  // A half-edge with company at its vertex shows that the edge has been spliced to something else,
  // so it is left alone.
  for (const HalfEdge* const half : FaceRing(edge_)) {
    if (!IsAlone(half)) return;
  }
  kpmcpxedgdes(edge_, true);
}

HalfEdge* kpmcpxcut(HalfEdge* edge, const CutPoint& point, bool mark) {
  return MakeCut(edge, mark, [&](const Arc* end, auto addArc) {
    // Arcs of one curve are neighbours in the chain, which is sorted by serial number, so looking
    // one arc back and one ahead finds a repeat. For a point on B, the chain A, B takes the given
    // position for B and searches for A; in A, B, B both B arcs are searched.
    const Curve* previousCurve = nullptr;
    for (const Arc* start = edge->arcs; start; start = start->next, end = end->next) {
      KPM_REQUIRE(end && start->curve == end->curve, "kpmcpxcut", "KPMARCCRV(a0) == KPMARCCRV(a1)");
      // The given position is ambiguous on a curve that runs along the edge more than once.
      const bool isKnown = start->curve == point.curve && previousCurve != point.curve &&
                           !(start->next && start->next->curve == point.curve);
      addArc(start, isKnown ? point.onCurve : FindPosition(start, end, point));
      previousCurve = start->curve;
    }
  });
}

// The half-edge after `model` starts where `model` ends, so its first position marks the cut. As
// no curve is given, kpmcpxcut searches for the position on each arc.
HalfEdge* kpmcpxcutpnt(HalfEdge* model, HalfEdge* edge, bool mark) {
  const HalfEdge* const cutter = kpmedgf(model);
  const AcquiredPiece piece = kpmarcacq(cutter->arcs, kpmedgfv(cutter)->arcs);
  kpmcpxcut(edge, {nullptr, {}, &piece, cutter->arcs->position}, mark);
  return model;
}

// The result ends at the point in each case: a cut leaves `edge` ending there, and a point at the
// start is where the half-edge before it ends.
HalfEdge* kpmcpxcutknd(HalfEdge* edge, Place place, const CutPoint& point, bool mark) {
  if (place == Place::kInside) return kpmcpxcut(edge, point, mark);
  return place == Place::kStart ? kpmedgfinv(edge) : edge;
}

// Returns the half-edge just before `next` round the vertex, which kpmcpxjoiuncut needs for its
// splice, or null if the two cannot be one. Half-edges that stand between them must be
// construction in the strict form, and must not be kpmedgvis in the other.
HalfEdge* kpmcpxjoi(const HalfEdge* edge, HalfEdge* next, bool isStrict) {
  HalfEdge* const end = kpmedgfv(edge);
  if (!RunAlike(edge->arcs, next->arcs, isStrict)) return nullptr;
  if (next == end) return kpmedgvinv(next);

  HalfEdge* before = end;
  while (before->nextAtVertex != next) {
    before = before->nextAtVertex;
    if (isStrict ? !IsConstruction(before) : kpmedgvis(before)) return nullptr;
  }
  return StartAlike(end->arcs, next->arcs) ? before : nullptr;
}

HalfEdge* kpmcpxjoiuncut(HalfEdge* edge) {
  HalfEdge* const next = kpmedgf(edge);
  HalfEdge* const before = kpmcpxjoi(edge, next, true);
  if (!before) return edge;
  ReconcileErasure(edge, next);
  // The rest of the vertex stays behind, as a cut of the other side.
  if (!IsAlone(next)) kpmedgsplv(edge, kpmedgfinv(before));
  return kpmcpxuncut(edge);
}

// The half-edge after `edge` must be a cut of the same stretch, as it is destroyed and `edge`
// takes over its part. Their common curves live on through the arcs of `edge`.
HalfEdge* kpmcpxuncut(HalfEdge* edge) {
  kpmcpxarccrvdes(kpmedgf(edge), true);
  return kpmedguncut(edge);
}

void RejoinVertex(HalfEdge* arriving) {
  HalfEdge* const through = ThroughCandidate(kpmedgf(arriving));
  // Both neighbours are looked up before the first join, which may destroy `through`. If they are
  // the same half-edge, one attempt is enough.
  HalfEdge* const onLeft = kpmedgfinv(through);
  HalfEdge* const onRight = kpmedgfvinv(through);
  kpmcpxjoiuncut(onLeft);
  if (onRight != onLeft) kpmcpxjoiuncut(onRight);
}

HalfEdge* Unhook(HalfEdge* leaving) {
  HalfEdge* const before = kpmedgfinv(leaving);
  kpmedgsplfv(before, kpmedgfvinv(leaving));
  return before;
}

HalfEdge* kpmcpxspluncut(HalfEdge* leaving, bool onBothSides) {
  KPM_REQUIRE(leaving && leaving->nextInFace != leaving, "kpmcpxspluncut", "e0 && e1 && e0 != e1");
  HalfEdge* const before = Unhook(leaving);
  if (!onBothSides) return kpmcpxjoiuncut(before);
  RejoinVertex(before);
  return before;
}

HalfEdge* kpmcpxovl(HalfEdge* edge, bool mark) {
  if (!EndsAtCut(edge)) return nullptr;
  const PolylineValue& position = kpmedgfv(edge)->arcs->position;
  // Walks along the other side in its own direction. With cuts there at 1 and 3 and a wanted
  // position of 2, the first gives order 1 and the walk goes on; the second gives -1 and is cut at
  // 2. An end that is no cut counts as -1, so the walk stops there at the latest. Comparing first
  // arcs is enough, since chains have the same order all round an edge.
  for (HalfEdge* opposite = kpmedgrfl(edge);; opposite = kpmedgfv(opposite)) {
    const int order = EndsAtCut(opposite) ? CompareAlong(kpmedgfv(opposite)->arcs, position) : -1;
    if (order == 0) return opposite;
    if (order < 0) return kpmcpxcut1(opposite, edge, mark);
  }
}

bool CompleteVertex(HalfEdge* arriving, bool mark) {
  HalfEdge* const before = kpmedgfvinv(ThroughCandidate(kpmedgf(arriving)));
  HalfEdge* const opposite = kpmcpxovl(before, mark);
  if (opposite) kpmedgsplv(before, opposite);
  return opposite;
}

HalfEdge* kpmcpxmrg(HalfEdge* arriving, HalfEdge* added, bool mark, bool completesVertex) {
  KPM_REQUIRE(arriving && added, "kpmcpxmrg", "me && ne");
  // Comes first, so that the search for the place of `added` takes in the other side of the edge
  // as well.
  if (completesVertex) CompleteVertex(arriving, mark);
  HalfEdge* const before = kpmedgfinv(kpmedgvopre(kpmedgf(added), kpmedgf(arriving)));
  kpmedgsplfv(before, added);
  return before;
}

HalfEdge* kpmcpxcomrg(HalfEdge* existing, HalfEdge* added, bool mark) {
  HalfEdge* const existingBack = kpmedgrfl(existing);
  KPM_REQUIRE(existingBack == kpmedgf(added), "kpmcpxcomrg", "KPMEDGFV(me0) == KPMEDGF(ne)");
  {
    HalfEdge* const addedBack = kpmedgfv(added);
    Unhook(addedBack);
    Unhook(added);
    // Runs at the end of the block, also after a failure. On success the arcs have been copied by
    // then, so the curves of `added` outlive it.
    const Cleanup discard([=] {
      kpmcpxrfluncut(added, addedBack);
      kpmcpxrfluncut(addedBack, added);
      kpmcpxedgdes(added, true);
    });

    // With the same cuts in both rings, the half-edges pair off.
    HalfEdge* partner = added;
    // Each cut is made where `partner` is to end, so kpmedgfv then steps to the counterpart of the
    // next half-edge. After the full round `partner` is back at `added` for the copying.
    for (HalfEdge* const half : EdgeRing(existing)) {
      if (EndsAtCut(half)) kpmcpxcutpnt(half, partner, mark);
      partner = kpmedgfv(partner);
    }
    for (HalfEdge* const half : EdgeRing(existing)) {
      kpmcpxarccpy(half, partner);
      partner = kpmedgfv(partner);
    }
  }
  // The stretch before this one may have been parted from it for a construction edge alone.
  RejoinVertex(kpmedgfinv(existingBack));
  return existing;
}

HalfEdge* kpmcpxcnt(HalfEdge* arriving, HalfEdge* leaving) {
  const Arc* const before = arriving->arcs;
  const Arc* const after = leaving->arcs;
  if (!kpmarctypca(before) || before->next || after->next || before->type != after->type ||
      before->curve != after->curve) {
    return arriving;
  }
  KPM_REQUIRE(before->isForward == after->isForward, "kpmcpxcnt", "d0 == d1");
  // A lower half runs forward towards its point and an upper half forward away from it, so going
  // backward on a lower half also heads away. The piece farther from the point is removed:
  // `leaving` when heading away, otherwise `arriving`.
  const bool headsAwayFromPoint = before->isForward == (before->type == ArcType::kUpperHalf);
  RemoveEdge(headsAwayFromPoint ? leaving : kpmedgfv(arriving), false);
  return headsAwayFromPoint ? arriving : leaving;
}

bool kpmcpxoptcades(HalfEdge* leaving, BinGrid* bins) {
  HalfEdge* const other = KPM_GIVEN(leaving, "kpmcpxoptcades", "e0")->nextAtVertex;
  if (!IsConstruction(leaving) || other->nextAtVertex != leaving ||
      other->arcs->curve != leaving->arcs->curve || other->arcs->type == leaving->arcs->type) {
    return false;
  }
  // The grid finds an item's list through its point, so it has to let go of the half-edge before
  // that is destroyed. The item it holds is the one on the lower half.
  kplbindel(bins, leaving->arcs->type == ArcType::kLowerHalf ? leaving : other);
  RemoveEdge(leaving, true);
  RemoveEdge(other, true);
  return true;
}

HalfEdge* kpmcpxchncre(bool mark, int32_t group, int32_t label, const ChainTypes& types,
                       Polyline points) {
  // Declared before `discard`, so on a failure the edges go first and the hold then destroys the
  // curve.
  const CurveHold curve(kpmcrvkplcre(points, group, label, -KPLPNTMAXCD, KPLPNTMAXCD));
  const int32_t count = kpmcrvlen(curve.Get());
  HalfEdge* first = nullptr;
  HalfEdge* last = nullptr;
  Cleanup discard([&first] {
    if (first) kpmcpxchndes(first);
  });
  for (int32_t segment = 0; segment < count; ++segment) {
    HalfEdge* const edge = kpmedgcre(mark);
    HalfEdge* const twin = kpmedgfv(edge);
    if (last) kpmedgsplfv(last, twin);
    if (!first) first = edge;
    last = edge;

    const ArcType type = segment == 0           ? types.first
                         : segment == count - 1 ? types.last
                                                : types.middle;
    kpmarccre(edge, curve.Get(), type, true, true, kplpvlset(segment, 0));
    kpmarccre(twin, curve.Get(), type, true, false, kplpvlset(segment, 1));
  }
  discard.Dismiss();
  // Ties the end of the last edge to the start of the first, which closes the chain. The half-edge
  // returned runs backward along the curve.
  kpmedgsplfv(last, kpmedgfv(first));
  return kpmedgfv(first);
}

void kpmcpxchndes(HalfEdge* edge) {
  // Opens the chain at the start of `edge`, so that the walk has an end: the edge whose twin is
  // alone at its vertex.
  Unhook(edge);
  while (edge) {
    HalfEdge* const twin = kpmedgfv(edge);
    // Read before the twin is unhooked, which breaks the link to the rest of the chain.
    HalfEdge* const next = IsAlone(twin) ? nullptr : edge->nextInFace;
    Unhook(twin);
    kpmcpxedgdes(std::exchange(edge, next), true);
  }
}

}  // namespace gvf::planar
