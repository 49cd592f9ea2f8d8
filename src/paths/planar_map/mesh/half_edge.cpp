/*
 * Makes, cuts, splices and queries half-edges by relinking two rings, vertex and face; the edge
 * ring is not stored but follows from both through kpmedgfv. The link edits neither make nor
 * destroy arcs, which is left to their callers. Erased and construction half-edges stay linked,
 * and the walks along visible edges step over them. Order round a vertex rests on kpmedgvocmp,
 * with which kpmedgvopre finds the place of a new half-edge.
 */
#include "paths/planar_map/mesh/half_edge.h"

#include <utility>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/mesh/winding_set.h"

namespace gvf::planar {
namespace {

void LinkAtVertex(HalfEdge* edge, HalfEdge* next) {
  edge->nextAtVertex = next;
  next->previousAtVertex = edge;
}

void LinkInFace(HalfEdge* edge, HalfEdge* next) {
  edge->nextInFace = next;
  next->previousInFace = edge;
}

HalfEdge* NewHalfEdge(bool mark) {
  HalfEdge* const edge = NewRecord<HalfEdge>();
  LinkAtVertex(edge, edge);
  // With the opposite value, the half-edge would pass for visited after the next kpmmrkflp.
  kpmedgtmset(edge, kMapTraversal, mark);
  return edge;
}

// Whether the angle is less than half a turn.
bool IsInFirstHalfTurn(GPoint direction) {
  // Angle 0 is in and the half turn is out: (1, 0) counts, (-1, 0) does not. Opposite directions
  // thus never share a half, where their zero orientation would make them equal.
  KPM_REQUIRE(direction != GPoint(), "kpmedgvocmp", "0");
  return direction.y != 0 ? direction.y > 0 : direction.x > 0;
}

// Whether `edge` points strictly into the corner from `member` to the next at its vertex.
bool PointsIntoCorner(const HalfEdge* edge, const HalfEdge* member) {
  // Angles of 10, 20 and 30 degrees give -1 - 1 + 1 = -1, inside; 10, 40 and 30 give -1 + 1 + 1 =
  // 1, outside. An edge equal to either side gives 0, as does a vertex with one member.
  const HalfEdge* const next = member->nextAtVertex;
  // Of three angles in cyclic order, exactly one is followed by a smaller.
  return kpmedgvocmp(member, edge) + kpmedgvocmp(edge, next) + kpmedgvocmp(next, member) < 0;
}

void CheckIsBinItem(const HalfEdge* edge, const char* message) {
  if (!edge || edge->arcs->type != ArcType::kLowerHalf) {
    abort1(FailureCode::kBrokenCondition, message);
  }
}

}  // namespace

HalfEdge* kpmedgcre(bool mark) {
  HalfEdge* const edge = NewHalfEdge(mark);
  // If the second allocation throws, this frees the first half-edge.
  Cleanup discard([edge] { kpmedgdes1(edge); });
  LinkInFace(edge, NewHalfEdge(mark));
  LinkInFace(edge->nextInFace, edge);
  discard.Dismiss();
  return edge;
}

void kpmedgdes(HalfEdge* edge) {
  const auto isBare = [](const HalfEdge* half) {
    return half && !half->arcs && half->nextAtVertex == half;
  };
  HalfEdge* const twin = edge ? edge->nextInFace : nullptr;
  KPM_REQUIRE(isBare(edge) && isBare(twin) && edge != twin && twin->nextInFace == edge, "kpmedgdes",
              "e0 && !e0->a && e1 && !e1->a && e0 != e1 && e0->v == e0 && e0->f == e1 && "
              "e1->v == e1 && e1->f == e0");
  kpmedgdes1(edge);
  kpmedgdes1(twin);
}

// Neighbours keep their links to the freed record, and its arcs are not destroyed; the caller sees
// to both.
void kpmedgdes1(HalfEdge* edge) {
  *KPM_GIVEN(edge, "kpmedgdes1", "e0") = {};
  DeleteRecord(edge);
}

HalfEdge* kpmedgcutsta(const HalfEdge* edge, bool mark) {
  KPM_REQUIRE(edge && edge->nextInFace, "kpmedgcutsta", "e0 && e0->f");
  HalfEdge* const cut = NewHalfEdge(mark);
  // Nothing links to the new half-edge yet, so the rings are unchanged and kpmedgdes1 can still
  // drop it, while kpmedgfv already works on it.
  cut->nextInFace = edge->nextInFace;
  return cut;
}

void kpmedgcutfin(HalfEdge* edge, HalfEdge* cut) {
  // The successor dates from kpmedgcutsta; anything linked in after `edge` since then would drop
  // out of the face.
  LinkInFace(cut, cut->nextInFace);
  LinkInFace(edge, cut);
}

HalfEdge* kpmedguncut(HalfEdge* edge) {
  HalfEdge* const cut = kpmedgf(edge);
  KPM_REQUIRE(cut->nextAtVertex == cut && cut->nextInFace, "kpmedguncut", "e1->v == e1 && e1->f");
  LinkInFace(edge, cut->nextInFace);
  kpmedgdes1(cut);
  return edge;
}

void kpmedgsplf(HalfEdge* first, HalfEdge* second) {
  // With faces a b and c d, splicing a and c gives the single ring a d c b.
  HalfEdge* const afterFirst = first->nextInFace;
  LinkInFace(first, second->nextInFace);
  LinkInFace(second, afterFirst);
}

void kpmedgsplv(HalfEdge* first, HalfEdge* second) {
  HalfEdge* const afterFirst = kpmedgfv(first);
  LinkAtVertex(first->nextInFace, kpmedgfv(second));
  LinkAtVertex(second->nextInFace, afterFirst);
}

void kpmedgsplfv(HalfEdge* first, HalfEdge* second) {
  // The two exchanges cancel out in kpmedgfv, so each half-edge keeps its successor on its edge.
  kpmedgsplv(first, second);
  kpmedgsplf(first, second);
}

HalfEdge* kpmedgrfl(const HalfEdge* edge) {
  while (EndsAtCut(edge)) edge = kpmedgfv(edge);
  HalfEdge* const reflected = kpmedgfv(edge);
  KPM_REQUIRE(edge->arcs->curve == reflected->arcs->curve, "kpmedgrfl",
              "KPMARCCRV(KPMEDGARC(e0)) == KPMARCCRV(KPMEDGARC(e1))");
  return reflected;
}

bool kpmedgersall(const HalfEdge* edge) {
  for (const Arc* arc = kpmedgarc(edge); arc; arc = arc->next) {
    if (!arc->isErased) return false;
  }
  return true;
}

bool kpmedgvis(const HalfEdge* edge) {
  return !IsConstruction(KPM_GIVEN(edge, "kpmedgvis", "e")) && !kpmedgersall(edge);
}

void kpmedgersset(HalfEdge* edge, bool isErased) {
  for (Arc* arc = kpmedgarc(edge); arc; arc = arc->next) kpmarcersset(arc, isErased);
}

void SetEdgeErased(HalfEdge* edge, bool isErased) {
  for (HalfEdge* const half : EdgeRing(edge)) kpmedgersset(half, isErased);
}

HalfEdge* kpmedgvisf(const HalfEdge* edge) {
  KPM_REQUIRE(kpmedgvis(edge), "kpmedgvisf", "kpmedgvis(e)");
  // Stepping clockwise past a hidden edge crosses into the face beyond it. The last candidate is
  // kpmedgfv(edge), so a dead end turns back along its own edge.
  HalfEdge* next = edge->nextInFace;
  while (!kpmedgvis(next)) next = kpmedgvinv(next);
  return next;
}

HalfEdge* kpmedgext(HalfEdge* edge) {
  HalfEdge* onlyOther = nullptr;
  for (HalfEdge* const other : VertexRing(edge)) {
    if (other == edge || !kpmedgvis(other)) continue;
    // A second other makes this a junction, where the chain ends; WalkChainBack stops on getting
    // `edge` itself back.
    if (onlyOther) return edge;
    onlyOther = other;
  }
  return onlyOther && kpmwndedgeq(edge, onlyOther) ? onlyOther : edge;
}

HalfEdge* kpmedgvisfv(const HalfEdge* edge) {
  KPM_REQUIRE(kpmedgvis(edge), "kpmedgvisfv", "kpmedgvis(e)");
  return EndsAtCut(edge) ? kpmedgfv(edge) : kpmedgext(kpmedgfv(edge));
}

HalfEdge* kpmedgca(HalfEdge* edge) {
  for (HalfEdge* const candidate : VertexRing(edge)) {
    if (IsConstruction(candidate)) return candidate;
  }
  KPM_FAIL("kpmedgca", "0");
}

HalfEdge* kpmedgcrvedg(HalfEdge* edge, const Curve* curve, const PolylineValue& position,
                       bool isForward) {
  for (HalfEdge* const candidate : VertexRing(edge)) {
    for (const Arc* arc = candidate->arcs; arc; arc = arc->next) {
      // Direction matters because a curve that runs through the vertex leaves it both ways from
      // one position.
      if (arc->curve == curve && arc->isForward == isForward &&
          kplpvlcmp(arc->position, position) == 0) {
        return candidate;
      }
    }
  }
  return nullptr;
}

Arc* kpmedgcrvarc(const HalfEdge* edge, const Curve* curve, const PolylineValue* position) {
  for (Arc* arc = kpmedgarc(edge); arc; arc = arc->next) {
    if (arc->curve == curve && (!position || kplpvlcmp(*position, arc->position) <= 0)) return arc;
  }
  KPM_FAIL("kpmedgcrvarc", "a");
}

int kpmedgvocmp(const HalfEdge* first, const HalfEdge* second) {
  const GPoint firstDirection = Direction(first);
  const GPoint secondDirection = Direction(second);
  const bool firstIsEarly = IsInFirstHalfTurn(firstDirection);
  // Within one half the angles differ by less than half a turn, so the sign of the orientation
  // decides.
  if (firstIsEarly != IsInFirstHalfTurn(secondDirection)) return firstIsEarly ? -1 : 1;
  return Compare(0, kplorient({}, firstDirection, {}, secondDirection));
}

HalfEdge* kpmedgvopre(const HalfEdge* edge, HalfEdge* member) {
  // A trace arrives in the face that it belongs in. That spares it the walk round a vertex of the
  // frame, where the construction curves of all points with one x end.
  if (PointsIntoCorner(edge, member)) return member;

  HalfEdge* greatest = member;
  for (HalfEdge* const candidate : VertexRing(member)) {
    greatest = candidate;
    // The ring ascends except for one step down, just after the greatest. Without such a step all
    // are equal, and the last candidate serves.
    if (kpmedgvocmp(candidate, candidate->nextAtVertex) > 0) break;
  }
  if (kpmedgvocmp(edge, greatest) >= 0) return greatest;

  // With members at 10, 100 and 200 degrees, an edge at 100 goes after its equal, and one at 5
  // goes after 200, across the wrap. The walk ends because the edge is smaller than `greatest`.
  HalfEdge* before = greatest;
  while (kpmedgvocmp(edge, before->nextAtVertex) >= 0) before = before->nextAtVertex;
  return before;
}

bool kpmedgonpnt(const HalfEdge* edge) {
  for (const Arc* arc = kpmedgarc(edge); arc; arc = arc->next) {
    if (kpmarconpnt(arc)) return true;
  }
  return false;
}

Course::Course(const HalfEdge* from, const HalfEdge* to)
    : piece(kpmarcacq(from->arcs, to->arcs)), start(kpmedgpnt(from)), end(kpmedgpnt(to)) {
  // Three segments have four points, of which the middle two are kept; the rounded ends replace
  // the outer ones.
  if (!piece.IsEmpty()) inner = piece.Points().subspan(1, piece.SegmentCount() - 1);
  if (!from->arcs->isForward) std::swap(start, end);
}

int64_t kpmedgare(const HalfEdge* edge) {
  const Course course(edge, kpmedgfv(edge));
  KPM_REQUIRE(!course.piece.IsEmpty(), "kpmedgare", "0");
  int64_t area = kplare1chd(course.start, course.end);
  // Three inner points give a chord, two polyline segments and a chord; a single one gives just
  // the two chords.
  if (!course.inner.empty()) {
    area = kplare1chd(course.start, course.inner.front()) +
           (course.inner.size() > 1 ? kplare1ipl(course.inner) : 0) +
           kplare1chd(course.inner.back(), course.end);
  }
  return edge->arcs->isForward ? area : -area;
}

HalfEdge* kpmedgbinget(const HalfEdge* edge) {
  CheckIsBinItem(edge, KPM_MESSAGE("kpmedgbinget", "e0 && KPMARCTYP(e0->a) == kpminccaarctyp"));
  // For such a curve the edge field holds the bin's link, not a half-edge of the curve itself.
  return kpmcrvedg(edge->arcs->curve);
}

void kpmedgbinset(HalfEdge* edge, HalfEdge* next) {
  CheckIsBinItem(edge, KPM_MESSAGE("kpmedgbinset", "e0 && KPMARCTYP(e0->a) == kpminccaarctyp"));
  kpmcrvedgset(edge->arcs->curve, next);
}

}  // namespace gvf::planar
