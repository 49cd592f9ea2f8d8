// A curve is removed edge by edge from its first point on. What is left of it then has only one
// free end, and hangs on the construction curves of its later points: the map stays connected.

#include "paths/planar_map/trace/construction.h"
#include "paths/planar_map/trace/trace.h"

namespace gvf::planar {
namespace {

bool CarriesOtherArcs(const HalfEdge* edge) { return edge->arcs->next; }

// Divides an edge at its cuts until the part that starts with `edge` has none.
void ShortenToFirstCut(HalfEdge* edge, bool mark) {
  while (kpmedgfv(kpmedgfv(edge)) != edge) {
    CompleteVertex(EndsAtCut(edge) ? edge : kpmedgfvinv(kpmedgfvinv(edge)), mark);
  }
}

// The construction half that ends at the start of `edge` and would find nothing else there.
HalfEdge* HalfRestingOn(HalfEdge* edge) {
  HalfEdge* const other = edge->nextAtVertex;
  const bool rests =
      other->nextAtVertex == edge && IsConstruction(other) && !kpmarconpnt(other->arcs);
  return rests ? other : nullptr;
}

// Makes an edge that carries nothing but the curve fit to be taken out.
void kpmtrcdel2(HalfEdge* edge, bool mark) {
  ShortenToFirstCut(edge, mark);
  if (const HalfEdge* const half = HalfRestingOn(edge)) {
    kpmtrccaext(half, edge, mark);
    ShortenToFirstCut(edge, mark);  // The extension may have met this very edge.
  }
}

// Drops the vertex at which `leaving` starts, or its construction curve, if only the removed curve
// needed them.
void TidyVertex(HalfEdge* leaving, BinGrid* bins) {
  if (!kpmcpxoptcades(leaving, bins)) RejoinVertex(kpmedgfinv(leaving));
}

// Takes the curve off an edge; the edge goes too if it carries no other. Returns a half-edge that
// still leaves its start, if there is one.
HalfEdge* kpmtrcdel1(const Curve* curve, HalfEdge* edge) {
  HalfEdge* const back = kpmedgrfl(edge);
  KPM_REQUIRE(CarriesOtherArcs(edge) == CarriesOtherArcs(back), "kpmtrc::kpmtrcdel1", "0");
  if (CarriesOtherArcs(edge)) {
    // Where the curve comes by more than once, its earlier arcs are gone already.
    for (HalfEdge* const half : EdgeRing(edge)) kpmarcdes(kpmedgcrvarc(half, curve, nullptr), half);
    return edge;
  }
  HalfEdge* const neighbor = edge->nextAtVertex == edge ? nullptr : edge->nextAtVertex;
  Unhook(back);
  Unhook(edge);
  kpmcpxedgdes(edge, true);
  return neighbor;
}

}  // namespace

void kpmtrcdel(Curve* curve, bool mark, BinGrid* bins) {
  KPM_REQUIRE(kpmcrvarcs(curve) > 0, "kpmtrcdel", "kpmcrvarcs(c) > 0");
  const CurveHold hold(curve);
  PolylineValue position = CurveStart();
  HalfEdge* atLastPoint = nullptr;
  for (HalfEdge* edge = kpmedgcrvedg(kpmcrvedg(curve), curve, position, true); edge;) {
    if (!CarriesOtherArcs(edge)) kpmtrcdel2(edge, mark);
    HalfEdge* const back = kpmedgrfl(edge);
    position = kpmedgcrvarc(back, curve, nullptr)->position;
    HalfEdge* const next = kpmedgcrvedg(back, curve, position, true);
    if (!next) atLastPoint = kpmedgca(back);

    if (HalfEdge* const neighbor = kpmtrcdel1(curve, edge)) TidyVertex(neighbor, bins);
    edge = next;
  }
  KPM_REQUIRE(kplpvlcmp(position, CurveEnd(curve)) == 0, "kpmtrcdel", "!kplpvlcmp(&q0, &q1)");
  TidyVertex(atLastPoint, bins);
}

}  // namespace gvf::planar
