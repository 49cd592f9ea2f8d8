/*
 * Manages arcs, which mark positions on curves and hang in a sorted, singly linked list on a
 * half-edge. Creating or destroying an arc updates both that list and the curve's own record of
 * its arcs, so the two must change together. The remaining queries take one arc, or a start and an
 * end on the same curve, and read the points between them from the curve.
 */
#include "paths/planar_map/mesh/arc.h"

#include <utility>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/mesh/half_edge.h"

namespace gvf::planar {
namespace {

bool AreOnOneCurve(const Arc* start, const Arc* end) {
  return start && end && start->curve == end->curve;
}

// The first and the last point of the segments that cover the stretch.
std::pair<int32_t, int32_t> PointRange(const Arc* start, const Arc* end) {
  // A backward stretch has its start later on the curve, so the ends trade places. Going from
  // inside segment 3 back to inside segment 1 gives points 1 and 4.
  if (!start->isForward) std::swap(start, end);
  return {kplpvlflr(start->position), kplpvlcel(end->position)};
}

Arc* kpmarccre1(HalfEdge* edge, const Arc& model, Arc* hint) {
  KPM_REQUIRE(edge && model.curve, "kpmarccre1", "e && c ");
  // A hint shortens the walk only if it sorts before the new arc; otherwise the search starts at
  // the head. It must be an arc of this same edge, or the new one would land in another list.
  Arc** link = hint && kpmarccocmp(hint, &model) < 0 ? &hint->next : &edge->arcs;
  while (*link && kpmarccocmp(*link, &model) < 0) link = &(*link)->next;

  Arc* const arc = NewRecord<Arc>();
  *arc = model;
  // This has to follow the copy from `model`, which overwrites `next` as well.
  arc->next = std::exchange(*link, arc);
  kpmcrvarcins(arc->curve, arc);
  return arc;
}

}  // namespace

Arc* kpmarccre(HalfEdge* edge, Curve* curve, ArcType type, bool isAtPieceEnd, bool isForward,
               const PolylineValue& position, Arc* hint) {
  // Only the fraction and the segment are taken from the position, so `side` and `endsOverlap`
  // return to their defaults. The empty direction makes kpmarcslp work it out on first use.
  return kpmarccre1(edge,
                    {.curve = curve,
                     .position = {position.numerator, position.denominator, position.segment},
                     .type = type,
                     .isForward = isForward,
                     .isAtPieceEnd = isAtPieceEnd,
                     .direction = {}},
                    hint);
}

Arc* kpmarccpy(const Arc* arc, HalfEdge* edge) {
  KPM_REQUIRE(arc && edge, "kpmarccpy", "a && e");
  return kpmarccre(edge, arc->curve, arc->type, arc->isAtPieceEnd, arc->isForward, arc->position);
}

void kpmarcdes(Arc* arc, HalfEdge* edge) {
  KPM_REQUIRE(arc && edge, "kpmarcdes", "a && e");
  Arc** link = &edge->arcs;
  while (KPM_GIVEN(*link, "kpmarcdes", "a0") != arc) link = &(*link)->next;
  *link = arc->next;
  // The curve has to let go of the arc before its record is deleted.
  kpmcrvarcdel(arc->curve, arc);
  DeleteRecord(arc);
}

int kpmarccocmp(const Arc* first, const Arc* second) {
  if (const int order = Compare(first->curve->serial, second->curve->serial)) return order;
  if (const int order = kplpvlcmp(first->position, second->position)) return order;
  // At one position of a curve the backward arc sorts before the forward one. Two arcs there with
  // the same direction have no order and fail this check.
  KPM_REQUIRE(first->isForward != second->isForward, "kpmarc::kpmarccocmp", "0");
  return first->isForward ? 1 : -1;
}

std::array<GPoint, 2> kpmarcpvlchd(const Arc* arc) {
  const AcquiredPiece segment(arc->curve, arc->position.segment, arc->position.segment + 1);
  return {segment.points[0], segment.points[1]};
}

GPoint kpmarcpnt(const Arc* arc) {
  const auto [from, to] = kpmarcpvlchd(arc);
  return kplpvlpnt(arc->position, from, to);
}

bool kpmarcend(const Arc* arc) {
  // The first test is true only at the start of segment 0.
  return kplpvlcel(arc->position) == 0 || kplpvlflr(arc->position) == kpmcrvlen(arc->curve);
}

bool kpmarcpvlin(const Arc* start, const Arc* end, const PolylineValue& position) {
  KPM_REQUIRE(AreOnOneCurve(start, end), "kpmarcpvlin",
              "a0 && e0 && a1 && e1 && q && a0->c == a1->c");
  KPM_REQUIRE(CompareAlong(start, end->position) > 0, "kpmarcpvlin",
              "a0->d == 1 ? kplpvlcmp(&q0, &q1) < 0 : kplpvlcmp(&q1, &q0) < 0");
  // Both comparisons have the same sign only strictly between the ends, whichever way the stretch
  // runs; at either end the product is 0.
  return kplpvlcmp(start->position, position) * kplpvlcmp(position, end->position) > 0;
}

AcquiredPiece kpmarcacq(const Arc* start, const Arc* end) {
  KPM_REQUIRE(AreOnOneCurve(start, end), "kpmarcacq", "a0 && a1 && a0->c == a1->c");
  const auto [first, last] = PointRange(start, end);
  return {start->curve, first, last};
}

Octagon kpmarcbox(const Arc* start, const Arc* end) {
  KPM_REQUIRE(AreOnOneCurve(start, end), "kpmarcbox", "a0 && a1 && a0->c == a1->c");
  const auto [first, last] = PointRange(start, end);
  return kpmcrvbox(start->curve, first, last);
}

GPoint kpmarcslp(Arc* start, const Arc* end) {
  KPM_REQUIRE(start && end, "kpmarcslp", "a0 && a1 && s");
  // A zero direction stands for one not yet computed. The stored step depends on `start` alone, so
  // a later call with another `end` may reuse it.
  if (start->direction != GPoint()) return start->direction;

  const AcquiredPiece piece = kpmarcacq(start, end);
  // This is the segment that the stretch enters first. At point 3 a forward arc takes segment 3
  // and a backward one segment 2, whose step is then negated.
  const int32_t segment =
      start->isForward ? kplpvlflr(start->position) : kplpvlcel(start->position) - 1;
  KPM_REQUIRE(piece.first <= segment && segment < piece.last, "kpmarcslp",
              "p.i <= f && f < c && c <= p.j");
  const GPoint step = piece.At(segment + 1) - piece.At(segment);
  return start->direction = start->isForward ? step : -step;
}

}  // namespace gvf::planar
