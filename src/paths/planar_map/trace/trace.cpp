#include "paths/planar_map/trace/trace.h"

#include "paths/planar_map/trace/construction.h"
#include "paths/planar_map/trace/trace_step.h"

namespace gvf::planar {
namespace {

// Hooks in the stretch that ends at a meeting, or merges it into the edge that it runs along.
// Returns a half-edge that leaves the meeting.
HalfEdge* HookHit(const Meeting& meeting, bool mark) {
  HalfEdge* const stretch = meeting.hit.edge;
  HalfEdge* const back = kpmedgf(kpmcpxmrg(meeting.crossing.edge, stretch, mark, true));
  HalfEdge* const neighbor = kpmedgf(stretch);
  return kpmedgvocmp(neighbor, back) == 0 ? kpmcpxcomrg(neighbor, back, mark) : back;
}

// At a point of either polyline the two may touch, bend or part without crossing. A construction
// curve there puts something on both sides of each, so that later traces notice the vertex.
bool NeedsConstructionCurve(const Meeting& meeting) {
  return kplpvltyp(meeting.hit.position) != Place::kInside ||
         kplpvltyp(meeting.crossing.position) != Place::kInside;
}

// Traces one monotone piece. Takes and returns half-edges that arrive at its two ends.
HalfEdge* kpmtrcrin1(PlanarMap* map, Curve* curve, const MonotonePiece& piece, HalfEdge* arriving) {
  PieceTrace trace(curve, piece, ArcType::kOutline, map->mark, true);
  while (!trace.IsUsedUp()) {
    map->progress.Poll();
    HalfEdge* const before = kpmcpxmrg(arriving, trace.Arriving(), map->mark, true);
    kpmcpxcnt(before, kpmedgf(trace.Arriving()));

    std::optional<Meeting> meeting = trace.SearchAhead();
    HalfEdge* leaving = trace.Arriving();
    if (meeting) {
      trace.kpmtrccut(*meeting);
      leaving = HookHit(*meeting, map->mark);
    } else {
      trace.Finish();
    }
    if (!meeting || NeedsConstructionCurve(*meeting)) {
      kpmtrccaend(kpmedgfinv(leaving), map->mark, map->bins);
    }
    arriving = kpmedgfinv(leaving);
  }
  return arriving;
}

// A half-edge of the face into which `direction` leaves the vertex. The vertex is completed only
// for as long as it takes to look.
HalfEdge* FaceToward(const HalfEdge* direction, HalfEdge* arriving, bool mark) {
  Cleanup restore([arriving] { RejoinVertex(arriving); });
  if (!CompleteVertex(arriving, mark)) restore.Dismiss();
  return kpmedgfinv(kpmedgvopre(direction, kpmedgf(arriving)));
}

// Follows a segment from face to face without ever hooking it in.
HalfEdge* kpmtrcloc1(PieceTrace& trace, HalfEdge* arriving) {
  for (;;) {
    HalfEdge* const face = FaceToward(trace.Leaving(), arriving, trace.Mark());
    const std::optional<Meeting> meeting = trace.kpmtrcsrh(face, face, false);
    if (!meeting || meeting->hit.place == Place::kEnd) return face;
    arriving = trace.CutCrossed(*meeting);
    trace.kpmtrcupdpi(meeting->hit.position);
  }
}

}  // namespace

HalfEdge* kpmtrcrin(PlanarMap* map, Curve* curve, HalfEdge* arriving) {
  KPM_REQUIRE(curve && arriving, "kpmtrcrin", "c && e");
  kpmcrvedgset(curve, kpmedgca(kpmedgfv(arriving)));
  for (int32_t first = 0;;) {
    const AcquiredPiece piece(curve, first, kWhileMonotone);
    if (piece.IsEmpty()) return arriving;
    KPM_REQUIRE(piece.At(piece.first) != piece.At(piece.last), "kpmtrcrin",
                "!kplpnteq(&p.p[0], &p.p[p.j - p.i])");
    arriving = kpmtrcrin1(map, curve, piece, arriving);
    first = piece.last;
  }
}

HalfEdge* kpmtrcins(PlanarMap* map, Curve* curve, HalfEdge* located) {
  HalfEdge* const leaving = AttachPoint(kpmcrvpnt(curve, 0), located, map->mark, map->bins);
  return kpmtrcrin(map, curve, kpmedgfinv(leaving));
}

HalfEdge* kpmtrcloc(HalfEdge* edge, GPoint point, bool mark) {
  const std::array<GPoint, 2> way = {kpmedgpnt(KPM_GIVEN(edge, "kpmtrcloc", "e && p")), point};
  if (way[0] == point) return edge;
  const CurveHold curve(kpmcrvkplcre(way, 0, 0, -KPLPNTMAXCD, KPLPNTMAXCD));
  PieceTrace trace(curve.Get(), kpmmonkplset(way.data(), 0, 1), ArcType::kOutline, mark, true);
  return kpmtrcloc1(trace, kpmedgfinv(edge));
}

}  // namespace gvf::planar
