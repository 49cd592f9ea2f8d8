#pragma once

#include <optional>

#include "paths/planar_map/mesh/edits.h"

namespace gvf::planar {

// Forget and release the scratch memory of the search.
void kpmtrcini();
void kpmtrcfin();

// An exact position on a curve, with the half-edge that it concerns.
struct TraceDescriptor {
  HalfEdge* edge = nullptr;
  Curve* curve = nullptr;
  PolylineValue position;
  Place place = Place::kEnd;
};

// Where a traced piece meets the boundary of a face.
struct Meeting {
  TraceDescriptor hit;       // On the traced curve; its place is within the piece.
  TraceDescriptor crossing;  // On the half-edge that is met.
};

// The way of one monotone piece through a map. What is left of the piece is one edge, which is
// hooked in where the trace stands and is cut off there at each meeting. If it is not in the map
// when the trace ends, it is destroyed.
class PieceTrace {
 public:
  // The piece must stay acquired. The trace starts at `from`, or else at the piece's first point
  // if it goes forward and its last if it does not.
  PieceTrace(Curve* curve, const MonotonePiece& piece, ArcType type, bool mark, bool isForward,
             const PolylineValue* from = nullptr);

  // The half-edge of the rest that arrives where the trace stands, and the one that leaves.
  HalfEdge* Arriving() const { return trace_.edge; }
  HalfEdge* Leaving() const { return kpmedgfv(trace_.edge); }

  bool Mark() const { return mark_; }

  // The nearest meeting ahead with the half-edges of a face ring from `from` up to `to`, or all of
  // them if the two are the same. Of equally near ones the last is taken.
  std::optional<Meeting> kpmtrcsrh(HalfEdge* from, const HalfEdge* to, bool includesStart) const;

  // The same in the face that the rest is hooked into.
  std::optional<Meeting> SearchAhead() const {
    return kpmtrcsrh(kpmedgf(trace_.edge), kpmedgfinv(trace_.edge), false);
  }

  // Makes the meeting a vertex of the half-edge that was met. Returns one that arrives there.
  HalfEdge* CutCrossed(const Meeting& meeting) const;

  // Cuts both edges at the meeting and moves the trace there. Afterwards both of the meeting's
  // half-edges arrive at it: that of the hit with a free end, for the caller to hook in or destroy.
  void kpmtrccut(Meeting& meeting);

  // Moves the trace on, and the piece's near end with it. The edges are not touched.
  void kpmtrcupdpi(const PolylineValue& position);

  // Leaves the rest, which has reached the end of the piece, to the map.
  void Finish();

  bool IsUsedUp() const { return piece_.first == piece_.last; }

 private:
  // -1, 0 or 1 in the order in which the trace passes the positions.
  int CompareAhead(const PolylineValue& first, const PolylineValue& second) const {
    return isForward_ ? kplpvlcmp(first, second) : kplpvlcmp(second, first);
  }

  PolylineValue PieceStart() const;
  PolylineValue PieceEnd() const;
  void kpmtrcdscnew(ArcType type, bool startsAtPieceEnd);
  void SearchEdge(HalfEdge* edge, bool includesStart, Meeting& nearest) const;

  MonotonePiece piece_;
  bool mark_;
  bool isForward_;
  TraceDescriptor trace_;
  LooseEdge rest_;
};

}  // namespace gvf::planar
