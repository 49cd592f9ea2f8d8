#pragma once

#include <cstdint>

#include "paths/planar_map/mesh/bin_grid.h"
#include "paths/planar_map/mesh/half_edge.h"

// The compound edits through which a map changes. All keep the arc chains round an edge matched.
// A vertex is named here by a half-edge that ARRIVES at it, unless a parameter says otherwise.
// `mark` is always the map's present mark, for the half-edges that an edit makes.
namespace gvf::planar {

// Forget and release the unit's scratch memory.
void kpmcpxini();
void kpmcpxfin();

// Destroy the arcs of a half-edge; an edge that touches nothing, with its arcs. `withCurves` also
// destroys the curves that lose their last arc.
void kpmcpxarccrvdes(HalfEdge* edge, bool withCurves);
void kpmcpxedgdes(HalfEdge* edge, bool withCurves);

// Destroys an edge at the end of a scope, unless it has been hooked into a map by then.
class LooseEdge {
 public:
  explicit LooseEdge(HalfEdge* edge) : edge_(edge) {}
  LooseEdge(const LooseEdge&) = delete;
  LooseEdge& operator=(const LooseEdge&) = delete;
  ~LooseEdge();

  void Release() { edge_ = nullptr; }

 private:
  HalfEdge* edge_;
};

// The point at which a half-edge is to be cut.
struct CutPoint {
  // Its position on one of the half-edge's curves, where that is known. `curve` may be null.
  const Curve* curve = nullptr;
  PolylineValue onCurve;

  // A piece that meets the half-edge there, and the position on it. The positions on all other
  // curves are found by intersecting with it. It may be null if there are none.
  const MonotonePiece* cutter = nullptr;
  PolylineValue onCutter;
};

// Cuts the side of `edge`, which then ends at the point. Returns `edge`.
HalfEdge* kpmcpxcut(HalfEdge* edge, const CutPoint& point, bool mark);

// Cuts `edge` where the construction edge that follows `model` starts. Returns `model`.
HalfEdge* kpmcpxcutpnt(HalfEdge* model, HalfEdge* edge, bool mark);

// The half-edge that arrives at a point of `edge`; it is cut only for a point inside it.
HalfEdge* kpmcpxcutknd(HalfEdge* edge, Place place, const CutPoint& point, bool mark);

// Whether `next`, which starts where `edge` ends, merely continues it: the same curves run on, and
// nothing but construction edges leaves to the right. Unless `isStrict`, erased edges do not count
// either, and only the ends of curves break, not those of their monotone pieces. Returns the
// half-edge before `next` at its vertex if so, else null.
HalfEdge* kpmcpxjoi(const HalfEdge* edge, HalfEdge* next, bool isStrict);

// Make one half-edge of `edge` and the next in its face: if kpmcpxjoi allows; regardless, for one
// that is alone at its vertex. Both return `edge`.
HalfEdge* kpmcpxjoiuncut(HalfEdge* edge);
HalfEdge* kpmcpxuncut(HalfEdge* edge);

// Applies kpmcpxjoiuncut to both sides of an edge that runs through the vertex. The half-edges that
// arrive there stay valid; those that leave may go.
void RejoinVertex(HalfEdge* arriving);

// Takes `leaving` out of its vertex. Returns the half-edge that came before it in its face.
HalfEdge* Unhook(HalfEdge* leaving);

// Unhooks `leaving`, then joins what it kept apart: in its own face, or on both sides.
HalfEdge* kpmcpxspluncut(HalfEdge* leaving, bool onBothSides);

// If `edge` ends at a cut: the half-edge of the other side that ends at the same point, for which
// that side is cut if need be. Otherwise null.
HalfEdge* kpmcpxovl(HalfEdge* edge, bool mark);

// If the vertex is a cut of one side, extends it to the other, which divides the edge in two.
// Returns whether it was.
bool CompleteVertex(HalfEdge* arriving, bool mark);

// Hooks the free end of `added` into a vertex at its angular place, first completing the vertex if
// asked. Returns the half-edge that then comes before the twin of `added` in its face.
HalfEdge* kpmcpxmrg(HalfEdge* arriving, HalfEdge* added, bool mark, bool completesVertex);

// Merges the uncut edge `added` into `existing`, which leaves the same vertex and runs exactly
// along it. Both are outlines, and the curve of `added` goes no further yet than that vertex.
// Returns `existing`.
HalfEdge* kpmcpxcomrg(HalfEdge* existing, HalfEdge* added, bool mark);

// If the two half-edges are one construction half that runs through a vertex, destroys the part
// beyond it. Returns the half-edge that is left of the two, or else `arriving`.
HalfEdge* kpmcpxcnt(HalfEdge* arriving, HalfEdge* leaving);

// Destroys a construction curve if `leaving` starts at its point and nothing else does. Returns
// whether it did.
bool kpmcpxoptcades(HalfEdge* leaving, BinGrid* bins);

struct ChainTypes {
  ArcType middle = ArcType::kOutline;
  ArcType first = ArcType::kOutline;
  ArcType last = ArcType::kOutline;
};

// A curve through `points`, with one edge for each segment and the last hooked to the first.
// Returns the backward half-edge of the first segment.
HalfEdge* kpmcpxchncre(bool mark, int32_t group, int32_t label, const ChainTypes& types,
                       Polyline points);
void kpmcpxchndes(HalfEdge* edge);

}  // namespace gvf::planar
