#pragma once

#include <cstdint>

#include "paths/planar_map/mesh/curve.h"

namespace gvf::planar {

enum class ArcType : uint8_t {
  kLowerHalf = 0,  // Of a construction curve: from below up to its point.
  kUpperHalf = 1,  // Of a construction curve: from its point upward.
  kOutline = 2,    // Of an inserted curve or the frame.
};

// Says that a half-edge lies along a curve, and where on the curve it starts. A half-edge has one
// arc for each time a curve runs along it. Functions that take two arcs, `start` and `end`, want
// the matching arcs of a half-edge and of its kpmedgfv, which starts where it ends.
struct Arc {
  Arc* next = nullptr;  // In kpmarccocmp order, which is the same all round an edge.
  Curve* curve = nullptr;
  PolylineValue position;
  ArcType type = ArcType::kOutline;
  bool isForward = false;     // The half-edge runs in the order of the curve's points.
  bool isAtPieceEnd = false;  // Edges are never joined here, so that each stays monotone.
  bool isErased = false;
  GPoint direction;  // Cached by kpmarcslp; zero until then.
};

// Put a new, unerased arc into the chain of `edge`. The search for its place starts behind
// `hint`, an arc of that chain, if that comes before it.
Arc* kpmarccre(HalfEdge* edge, Curve* curve, ArcType type, bool isAtPieceEnd, bool isForward,
               const PolylineValue& position, Arc* hint = nullptr);
Arc* kpmarccpy(const Arc* arc, HalfEdge* edge);

// Leaves the curve alone, even if this was its last arc.
void kpmarcdes(Arc* arc, HalfEdge* edge);

// The order within a chain: by the curves' serial numbers, the positions, then backward first.
int kpmarccocmp(const Arc* first, const Arc* second);

// The ends of the segment on which the arc's position lies, and the integer point nearest to it.
std::array<GPoint, 2> kpmarcpvlchd(const Arc* arc);
GPoint kpmarcpnt(const Arc* arc);

// Whether the position is the curve's first or last point; whether it is any of its points.
bool kpmarcend(const Arc* arc);
inline bool kpmarconpnt(const Arc* arc) { return kplpvltyp(arc->position) != Place::kInside; }

// -1, 0 or 1 as `position` comes before, at or after the arc's own, going the way the arc does.
inline int CompareAlong(const Arc* arc, const PolylineValue& position) {
  return arc->isForward ? kplpvlcmp(position, arc->position) : kplpvlcmp(arc->position, position);
}

// Whether `position` lies strictly between the two arcs.
bool kpmarcpvlin(const Arc* start, const Arc* end, const PolylineValue& position);

// The whole segments that cover the stretch between two arcs, in the curve's order, and their
// bound. The piece is released with the object.
AcquiredPiece kpmarcacq(const Arc* start, const Arc* end);
Octagon kpmarcbox(const Arc* start, const Arc* end);

// The exact direction in which the half-edge leaves its start.
GPoint kpmarcslp(Arc* start, const Arc* end);

// Checked access for clients.
inline Arc* kpmarcarc(const Arc* a) { return KPM_GIVEN(a, "kpmarcarc", "a")->next; }
inline Curve* kpmarccrv(const Arc* a) { return KPM_GIVEN(a, "kpmarccrv", "a")->curve; }
inline bool kpmarcdir(const Arc* a) { return KPM_GIVEN(a, "kpmarcdir", "a")->isForward; }
inline bool kpmarcmec(const Arc* a) { return KPM_GIVEN(a, "kpmarcmec", "a")->isAtPieceEnd; }
inline bool kpmarcers(const Arc* a) { return KPM_GIVEN(a, "kpmarcers", "a")->isErased; }
inline ArcType kpmarctyp(const Arc* a) { return KPM_GIVEN(a, "kpmarctyp", "a")->type; }
inline bool kpmarctypca(const Arc* a) { return kpmarctyp(a) != ArcType::kOutline; }
inline bool kpmarcersset(Arc* a, bool isErased) {
  return KPM_GIVEN(a, "kpmarcersset", "a")->isErased = isErased;
}
inline const PolylineValue& kpmarcpvl(const Arc* a) {
  return KPM_GIVEN(a, "kpmarcpvl", "a && e && q")->position;
}

}  // namespace gvf::planar
