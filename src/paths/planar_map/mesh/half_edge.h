#pragma once

#include <array>
#include <cstdint>

#include "paths/planar_map/mesh/arc.h"

// A map is nothing but half-edges in three kinds of ring:
//
// - A vertex is the ring of the half-edges that start at it, counterclockwise.
// - A face is the ring of the half-edges that have it on their left.
// - An edge is the ring that kpmedgfv makes: along one side and back along the other.
//
// An edge has two half-edges unless it is cut. A cut divides ONE side only: its vertex holds the
// new half-edge, the construction edges that end on that side, and nothing that points back. The
// face on the other side does not see the cut, which is what keeps the face rings short.
namespace gvf::planar {

struct WindingSet;

// A traversal sets `mark` to its own value on what it has visited, and threads its stack through
// `below`. The bottom of a stack is its own `below`.
struct TraversalWord {
  HalfEdge* below = nullptr;
  bool mark = false;
};

enum TraversalKind {
  kMapTraversal = 0,     // Uses the map's mark, which flips for each.
  kRegionTraversal = 1,  // Leaves all marks clear.
};

struct HalfEdge {
  HalfEdge* nextAtVertex = nullptr;
  HalfEdge* nextInFace = nullptr;
  HalfEdge* previousAtVertex = nullptr;
  HalfEdge* previousInFace = nullptr;
  Arc* arcs = nullptr;
  std::array<TraversalWord, 2> traversal;
  WindingSet* faceSet = nullptr;  // Shared by the face ring.
  WindingSet* edgeSet = nullptr;  // Shared by the edge ring.
};

// Steps forward round the three rings.
inline HalfEdge* kpmedgv(const HalfEdge* e) { return KPM_GIVEN(e, "kpmedgv", "e")->nextAtVertex; }
inline HalfEdge* kpmedgf(const HalfEdge* e) { return KPM_GIVEN(e, "kpmedgf", "e")->nextInFace; }
inline HalfEdge* kpmedgfv(const HalfEdge* e) {
  return KPM_GIVEN(e, "kpmedgfv", "e")->nextInFace->nextAtVertex;
}

// Steps backward.
inline HalfEdge* kpmedgvinv(const HalfEdge* e) {
  return KPM_GIVEN(e, "kpmedgvinv", "v")->previousAtVertex;
}
inline HalfEdge* kpmedgfinv(const HalfEdge* e) {
  return KPM_GIVEN(e, "kpmedgfinv", "f")->previousInFace;
}
inline HalfEdge* kpmedgfvinv(const HalfEdge* e) {
  return KPM_GIVEN(e, "kpmedgfvinv", "fv")->previousAtVertex->previousInFace;
}

// The half-edges of a ring, for a range-based loop that leaves the ring as it is.
class Ring {
 public:
  using Step = HalfEdge* (*)(const HalfEdge*);
  struct End {};

  Ring(HalfEdge* first, Step step) : first_(first), current_(first), step_(step) {}

  Ring begin() const { return *this; }
  End end() const { return {}; }
  HalfEdge* operator*() const { return current_; }
  bool operator==(End) const { return !current_; }
  void operator++() {
    current_ = step_(current_);
    if (current_ == first_) current_ = nullptr;
  }

 private:
  HalfEdge* first_;
  HalfEdge* current_;
  Step step_;
};

inline Ring VertexRing(HalfEdge* first) { return {first, kpmedgv}; }
inline Ring FaceRing(HalfEdge* first) { return {first, kpmedgf}; }
inline Ring EdgeRing(HalfEdge* first) { return {first, kpmedgfv}; }

// An edge of two half-edges without arcs that touches nothing. `mark` is the map's present one.
HalfEdge* kpmedgcre(bool mark);
void kpmedgdes(HalfEdge* edge);

// Frees one half-edge, whatever it is linked to.
void kpmedgdes1(HalfEdge* edge);

// A cut in two steps: make the half-edge that is to follow `edge`, then link it in.
HalfEdge* kpmedgcutsta(const HalfEdge* edge, bool mark);
void kpmedgcutfin(HalfEdge* edge, HalfEdge* cut);

// Frees the half-edge after `edge`, which must be alone at its vertex. Returns `edge`.
HalfEdge* kpmedguncut(HalfEdge* edge);

// Splices at the ends of two half-edges; each undoes itself. kpmedgsplf exchanges what follows them
// in their faces and kpmedgsplv what follows them on their edges. kpmedgsplfv keeps the edges, and
// joins two vertices or parts one.
void kpmedgsplf(HalfEdge* first, HalfEdge* second);
void kpmedgsplv(HalfEdge* first, HalfEdge* second);
void kpmedgsplfv(HalfEdge* first, HalfEdge* second);

inline bool IsConstruction(const HalfEdge* edge) { return kpmarctypca(edge->arcs); }

// Whether `edge` ends at a cut, and not at the end of its side.
inline bool EndsAtCut(const HalfEdge* edge) {
  return kpmedgfv(edge)->arcs->isForward == edge->arcs->isForward;
}

// The first half-edge of the other side: it starts where the side of `edge` ends.
HalfEdge* kpmedgrfl(const HalfEdge* edge);

// Whether every arc is erased; whether the half-edge is an outline and not so.
bool kpmedgersall(const HalfEdge* edge);
bool kpmedgvis(const HalfEdge* edge);

// Set the flag in all arcs of a half-edge; of its whole edge.
void kpmedgersset(HalfEdge* edge, bool isErased);
void SetEdgeErased(HalfEdge* edge, bool isErased);

// The next half-edge of the face that the visible edges alone would make.
HalfEdge* kpmedgvisf(const HalfEdge* edge);

// The only other visible half-edge at the start of `edge`, if there is just one and their edge
// sets agree; otherwise `edge`.
HalfEdge* kpmedgext(HalfEdge* edge);

// Goes on along a visible chain of edges, and at its end turns back along the other side.
HalfEdge* kpmedgvisfv(const HalfEdge* edge);

// Follows a chain back from `side`, the first half-edge of its side of an edge, and calls `visit`
// for each edge it comes to. Returns the half-edge with which the chain starts, or null for a loop.
template <class Visit>
HalfEdge* WalkChainBack(HalfEdge* side, Visit visit) {
  HalfEdge* start = side;
  for (HalfEdge* before = kpmedgext(start); before != start; before = kpmedgext(start)) {
    start = kpmedgrfl(before);
    if (start == side) return nullptr;
    visit(start);
  }
  return start;
}

// The first construction half-edge at the start of `edge`; there must be one.
HalfEdge* kpmedgca(HalfEdge* edge);

// The half-edge at the start of `edge` that leaves `position` along `curve`, or null.
HalfEdge* kpmedgcrvedg(HalfEdge* edge, const Curve* curve, const PolylineValue& position,
                       bool isForward);

// The first arc on `curve` that is not before `position`, which may be null. There must be one.
Arc* kpmedgcrvarc(const HalfEdge* edge, const Curve* curve, const PolylineValue* position);

// The exact direction in which a half-edge leaves its start.
inline GPoint Direction(const HalfEdge* edge) {
  return kpmarcslp(edge->arcs, kpmedgfv(edge)->arcs);
}

// -1, 0 or 1 by the angle of Direction, counterclockwise from the x axis.
int kpmedgvocmp(const HalfEdge* first, const HalfEdge* second);

// The half-edge at the start of `member` after which `edge` belongs: after its equal, if it has
// one.
HalfEdge* kpmedgvopre(const HalfEdge* edge, HalfEdge* member);

inline Octagon kpmedgbox(const HalfEdge* edge) {
  return kpmarcbox(edge->arcs, kpmedgfv(edge)->arcs);
}

// The integer point nearest to the start, and whether two half-edges have the same.
inline GPoint kpmedgpnt(const HalfEdge* edge) { return kpmarcpnt(edge->arcs); }
inline bool kpmedgpntcmp(const HalfEdge* first, const HalfEdge* second) {
  return kpmedgpnt(first) == kpmedgpnt(second);
}

// Whether the start is a point of one of the half-edge's curves.
bool kpmedgonpnt(const HalfEdge* edge);

// The shape of a half-edge in the order of its curve: two rounded ends, and the curve's points
// strictly between them, which are acquired for the life of the object.
struct Course {
  // From the start of `from` to the start of `to`, which must lie on one curve.
  Course(const HalfEdge* from, const HalfEdge* to);

  AcquiredPiece piece;
  Polyline inner;
  GPoint start;
  GPoint end;
};

// The half-edge's share of twice the signed area of its face.
int64_t kpmedgare(const HalfEdge* edge);

// The link that the bin grid keeps in the curve of a lower construction half.
HalfEdge* kpmedgbinget(const HalfEdge* edge);
void kpmedgbinset(HalfEdge* edge, HalfEdge* next);

// Checked access for clients.
inline Arc* kpmedgarc(const HalfEdge* e) { return KPM_GIVEN(e, "kpmedgarc", "e")->arcs; }
inline void kpmedgarcset(HalfEdge* e, Arc* arcs) { KPM_GIVEN(e, "kpmedgarcset", "e")->arcs = arcs; }
inline WindingSet* kpmedgrf(const HalfEdge* e) { return KPM_GIVEN(e, "kpmedgrf", "e")->faceSet; }
inline WindingSet* kpmedgre(const HalfEdge* e) { return KPM_GIVEN(e, "kpmedgre", "e")->edgeSet; }
inline void kpmedgrfset(HalfEdge* e, WindingSet* set) {
  KPM_GIVEN(e, "kpmedgrfset", "e")->faceSet = set;
}
inline void kpmedgreset(HalfEdge* e, WindingSet* set) {
  KPM_GIVEN(e, "kpmedgreset", "e")->edgeSet = set;
}

// The stack link and the mark of a traversal word.
inline HalfEdge* kpmedgts(const HalfEdge* e, TraversalKind kind) {
  return KPM_GIVEN(e, "kpmedgts", "e")->traversal[kind].below;
}
inline void kpmedgtsset(HalfEdge* e, TraversalKind kind, HalfEdge* below) {
  KPM_GIVEN(e, "kpmedgtsset", "e")->traversal[kind].below = below;
}
inline bool kpmedgtm(const HalfEdge* e, TraversalKind kind) {
  return KPM_GIVEN(e, "kpmedgtm", "e")->traversal[kind].mark;
}
inline void kpmedgtmset(HalfEdge* e, TraversalKind kind, bool mark) {
  KPM_GIVEN(e, "kpmedgtmset", "e")->traversal[kind].mark = mark;
}

}  // namespace gvf::planar
