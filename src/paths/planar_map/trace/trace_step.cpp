/*
 * Moves one monotone piece through the map, from meeting to meeting. A search walks a face ring
 * and keeps the nearest intersection ahead of the trace; a cut then makes it a vertex on both
 * edges and shortens the piece to what is left. The caller hooks the finished stretch in before it
 * searches again, since SearchAhead looks in the face that holds the rest.
 */
#include "paths/planar_map/trace/trace_step.h"

namespace gvf::planar {
namespace {

IntersectionScratch scratch;

// Where a position lies on the half-edge between two arcs, if it does.
std::optional<Place> PlaceBetween(const Arc* start, const Arc* end, const PolylineValue& position) {
  if (kplpvlcmp(position, start->position) == 0) return Place::kStart;
  if (kplpvlcmp(position, end->position) == 0) return Place::kEnd;
  if (kpmarcpvlin(start, end, position)) return Place::kInside;
  return std::nullopt;
}

}  // namespace

void kpmtrcini() { scratch = {}; }

void kpmtrcfin() { scratch.Release(); }

// Members are initialised in their declared order: PieceStart reads piece_ and isForward_, and
// rest_ takes over the edge that trace_ has just created.
PieceTrace::PieceTrace(Curve* curve, const MonotonePiece& piece, ArcType type, bool mark,
                       bool isForward, const PolylineValue* from)
    : piece_(piece),
      mark_(mark),
      isForward_(isForward),
      trace_{kpmedgcre(mark), curve, from ? *from : PieceStart()},
      rest_(trace_.edge) {
  kpmtrcdscnew(type, !from);
}

// A piece from point 2 to point 5 starts at segment 2, parameter 0, and ends at segment 4,
// parameter 1; a backward trace swaps the two.
PolylineValue PieceTrace::PieceStart() const {
  return isForward_ ? kplpvlset(piece_.first, 0) : kplpvlset(piece_.last - 1, 1);
}

PolylineValue PieceTrace::PieceEnd() const {
  return isForward_ ? kplpvlset(piece_.last - 1, 1) : kplpvlset(piece_.first, 0);
}

void PieceTrace::kpmtrcdscnew(ArcType type, bool startsAtPieceEnd) {
  kpmarccre(Leaving(), trace_.curve, type, startsAtPieceEnd, isForward_, trace_.position);
  kpmarccre(Arriving(), trace_.curve, type, true, !isForward_, PieceEnd());
}

std::optional<Meeting> PieceTrace::kpmtrcsrh(HalfEdge* from, const HalfEdge* to,
                                             bool includesStart) const {
  // The piece's end serves as the initial limit, so a meeting exactly there still counts. A
  // crossing edge that stays null means that nothing was met.
  Meeting nearest = {{kpmedgfinv(trace_.edge), trace_.curve, PieceEnd()}, {}};
  const Octagon bound = Octagon::Around(piece_.At(piece_.first), piece_.At(piece_.last));
  HalfEdge* edge = from;
  // The test comes last so that equal `from` and `to` cover the whole ring.
  do {
    if (kpmedgbox(edge).Overlaps(bound)) SearchEdge(edge, includesStart, nearest);
    edge = kpmedgf(edge);
  } while (edge != to);
  if (!nearest.crossing.edge) return std::nullopt;

  TraceDescriptor& hit = nearest.hit;
  if (kplpvlcmp(hit.position, PieceStart()) == 0) {
    KPM_REQUIRE(includesStart, "kpmtrc::kpmtrcsrh", "z != 0 || si->k != 0");
    hit.place = Place::kStart;
  } else {
    hit.place = kplpvlcmp(hit.position, PieceEnd()) == 0 ? Place::kEnd : Place::kInside;
  }
  return nearest;
}

void PieceTrace::SearchEdge(HalfEdge* edge, bool includesStart, Meeting& nearest) const {
  const Arc* const start = edge->arcs;
  const Arc* const end = kpmedgfv(edge)->arcs;
  KPM_REQUIRE(start->curve == end->curve, "kpmtrc::kpmtrcsrh",
              "KPMARCCRV(sfa0) == KPMARCCRV(sfa1)");
  const AcquiredPiece stretch = kpmarcacq(start, end);
  const std::span<const Intersection> found = scratch.Intersect(piece_, stretch);

  for (size_t step = 0; step < found.size(); ++step) {
    const auto& [onTrace, onEdge] = found[isForward_ ? step : found.size() - 1 - step];
    // Without the start, a meeting must lie strictly ahead, or the trace would find again the
    // vertex it stands on.
    if (CompareAhead(onTrace, trace_.position) < (includesStart ? 0 : 1)) continue;
    // Intersections are visited in trace order, so the remaining ones are no nearer. An equal
    // position passes and replaces the earlier find.
    if (CompareAhead(onTrace, nearest.hit.position) > 0) return;
    // The stretch is made of whole segments, and may reach beyond the half-edge.
    if (const std::optional<Place> place = PlaceBetween(start, end, onEdge)) {
      nearest.hit.position = onTrace;
      nearest.crossing = {edge, start->curve, onEdge, *place};
      return;
    }
  }
}

HalfEdge* PieceTrace::CutCrossed(const Meeting& meeting) const {
  const auto& [hit, crossing] = meeting;
  return kpmcpxcutknd(crossing.edge, crossing.place,
                      {crossing.curve, crossing.position, &piece_, hit.position}, mark_);
}

void PieceTrace::kpmtrccut(Meeting& meeting) {
  meeting.crossing.edge = CutCrossed(meeting);
  TraceDescriptor& hit = meeting.hit;
  // The rest already ends at the meeting, so there is nothing to cut off it.
  if (hit.place == Place::kEnd) return Finish();

  const CutPoint point = {hit.curve, hit.position, nullptr, {}};
  kpmcpxcut(hit.edge, point, mark_);
  // If the second cut fails, the first is taken back, so that the two sides keep matching cuts.
  Cleanup undo([&hit] { kpmcpxuncut(hit.edge); });
  kpmcpxcut(trace_.edge, point, mark_);
  undo.Dismiss();
  kpmedgsplf(hit.edge, trace_.edge);
  kpmtrcupdpi(hit.position);
}

// Only whole segments are dropped: from within segment 3 of a piece 2 to 5, a forward trace keeps
// 3 to 5, a backward one 2 to 4.
void PieceTrace::kpmtrcupdpi(const PolylineValue& position) {
  trace_.position = position;
  piece_ = isForward_ ? piece_.Part(kplpvlflr(position), piece_.last)
                      : piece_.Part(piece_.first, kplpvlcel(position));
}

void PieceTrace::Finish() {
  rest_.Release();
  kpmtrcupdpi(PieceEnd());
}

}  // namespace gvf::planar
