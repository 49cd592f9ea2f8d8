#include "paths/planar_map/trace/construction.h"

#include "paths/planar_map/trace/location_pass.h"
#include "paths/planar_map/trace/trace_step.h"

namespace gvf::planar {
namespace {

Curve* NewConstructionCurve(GPoint point) {
  return kpmcrvkplcre(kpmiptcakplcre(point), 0, 0, -KPLPNTMAXCD, KPLPNTMAXCD);
}

// Both halves are traced away from the point.
PieceTrace TraceHalf(Curve* curve, ArcType half, bool mark, const PolylineValue* from = nullptr) {
  const int32_t segment = half == ArcType::kUpperHalf;
  return {curve,
          kpmmonkplset(kpmcrvkplp(curve) + segment, segment, segment + 1),
          half,
          mark,
          half == ArcType::kUpperHalf,
          from};
}

// Ends a half at the edge it meets, with a cut of that side only. Returns the half-edge that leaves
// the start of the trace.
HalfEdge* EndAt(PieceTrace& trace, Meeting meeting) {
  trace.kpmtrccut(meeting);
  HalfEdge* const half = meeting.hit.edge;
  HalfEdge* const crossed = meeting.crossing.edge;
  const LooseEdge discardUnlessHooked(half);

  // An edge with a free end has both sides in one face, and the search cannot tell them apart.
  const bool isOnWrongSide = meeting.crossing.place == Place::kInside &&
                             kplorient({}, Direction(kpmedgf(crossed)), {}, Direction(half)) > 0;
  kpmcpxmrg(crossed, half, trace.Mark(), isOnWrongSide);
  if (isOnWrongSide) RejoinVertex(half);
  return half;
}

// Every half meets an edge: at the latest, the frame.
HalfEdge* EndAtNextEdge(PieceTrace& trace, const char* failureMessage) {
  const std::optional<Meeting> meeting = trace.SearchAhead();
  if (!meeting) abort1(FailureCode::kBrokenCondition, failureMessage);
  return EndAt(trace, *meeting);
}

// Traces a half from the vertex at which `arriving` ends. Returns the half-edge that leaves the
// vertex that way: the new one, or that of an earlier construction curve of the point.
HalfEdge* kpmtrccain1(PieceTrace& trace, HalfEdge* arriving) {
  kpmcpxmrg(arriving, trace.Arriving(), trace.Mark(), true);
  HalfEdge* const neighbor = kpmedgf(trace.Arriving());
  if (kpmedgvocmp(trace.Leaving(), neighbor) == 0) {
    Unhook(trace.Leaving());
    return neighbor;
  }
  return EndAtNextEdge(trace, KPM_MESSAGE("kpmtrc::kpmtrccain1", "pf.e"));
}

// The same from a point in the face of `face` or on its boundary.
HalfEdge* kpmtrccain2(PieceTrace& trace, HalfEdge* face) {
  const std::optional<Meeting> meeting = trace.kpmtrcsrh(face, face, true);
  KPM_REQUIRE(meeting, "kpmtrc::kpmtrccain2", "pf.e");
  if (meeting->hit.place == Place::kStart) return kpmtrccain1(trace, trace.CutCrossed(*meeting));
  return EndAt(trace, *meeting);
}

// `traceLowerHalf` is kpmtrccain1 or kpmtrccain2, and `from` its argument.
HalfEdge* InsertConstructionCurve(GPoint point, HalfEdge* (*traceLowerHalf)(PieceTrace&, HalfEdge*),
                                  HalfEdge* from, bool mark, BinGrid* bins) {
  const CurveHold curve(NewConstructionCurve(point));
  PieceTrace lower = TraceHalf(curve.Get(), ArcType::kLowerHalf, mark);
  HalfEdge* const downward = traceLowerHalf(lower, from);
  if (downward->arcs->curve == curve.Get()) {
    kplbinins(bins, downward);
    PieceTrace upper = TraceHalf(curve.Get(), ArcType::kUpperHalf, mark);
    kpmtrccain1(upper, kpmedgfinv(downward));
  }
  return downward;
}

}  // namespace

void kpmtrccaend(HalfEdge* arriving, bool mark, BinGrid* bins) {
  InsertConstructionCurve(kpmedgpnt(kpmedgf(arriving)), kpmtrccain1, arriving, mark, bins);
}

HalfEdge* AttachPoint(GPoint point, HalfEdge* face, bool mark, BinGrid* bins) {
  return InsertConstructionCurve(point, kpmtrccain2, face, mark, bins);
}

void kpmtrccaext(const HalfEdge* construction, HalfEdge* outline, bool mark) {
  KPM_REQUIRE(construction && IsConstruction(construction) && outline && !IsConstruction(outline),
              "kpmtrc::kpmtrccaext",
              "e0 && KPMARCTYPCA(KPMEDGARC(e0)) && e1 && !KPMARCTYPCA(KPMEDGARC(e1))");
  const Arc* const end = construction->arcs;
  PieceTrace trace = TraceHalf(end->curve, end->type, mark, &end->position);
  kpmcpxmrg(kpmedgfinv(outline), trace.Arriving(), mark, true);
  EndAtNextEdge(trace, KPM_MESSAGE("kpmtrc::kpmtrccaext", "pf.e"));
}

}  // namespace gvf::planar
