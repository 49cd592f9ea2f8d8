#pragma once

#include <cstdint>

#include "paths/planar_map/base/failure.h"
#include "paths/planar_map/exact/cubic.h"
#include "paths/planar_map/exact/intersection.h"

// The curves that a map is made of. A map stores no geometry of its own: its edges point into
// these by exact positions.
namespace gvf::planar {

struct Arc;
struct HalfEdge;

enum class CurveType : uint8_t { kPolyline = 0, kCubic = 1 };

// A polyline, or a cubic that is flattened into one on demand. No two consecutive points are equal.
// Flattenings live in a process-wide cache of bounded size, so points may only be read while a
// piece of the curve is acquired.
struct Curve {
  int32_t arcCount = 0;      // Arcs of the map that lie on it.
  int32_t holdCount = 0;     // See CurveHold.
  int32_t group = 0;         // Winding numbers are counted by group; 0 for none.
  int32_t label = 0;         // The client's own, passed on with the group.
  int32_t serial = 0;        // Counts up from 1 in the order of creation.
  int32_t segmentCount = 0;  // 0 for a cubic that has never been flattened.
  int32_t acquiredPieces = 0;
  CurveType type = CurveType::kPolyline;

  // An inserted curve's construction half-edge at its first point; a construction curve's link in
  // the bin grid.
  HalfEdge* edge = nullptr;
  Curve* nextArcless = nullptr;

  // A polyline's follow the record. Null for a cubic whose flattening is not in the cache.
  GPoint* points = nullptr;
};

// `points` has 1 to KPLMAX segments. All coordinates must lie from `min` to `max`.
Curve* kpmcrvkplcre(Polyline points, int32_t group, int32_t label, int32_t min, int32_t max);
Curve* kpmcrvbc3cre(const Cubic& controls, int32_t flatness, int32_t group, int32_t label,
                    int32_t min, int32_t max);

// The curve must have no arcs.
void kpmcrvdes(Curve* curve);

// Destroys a curve that has neither arcs nor holds.
void DestroyIfUnused(Curve* curve);

// A curve goes with its last arc. A hold keeps it through work that may leave it without any, and
// destroys it in the end if it has none.
class CurveHold {
 public:
  explicit CurveHold(Curve* curve) : curve_(curve) { ++curve_->holdCount; }
  CurveHold(const CurveHold&) = delete;
  CurveHold& operator=(const CurveHold&) = delete;
  ~CurveHold() {
    --curve_->holdCount;
    DestroyIfUnused(curve_);
  }

  Curve* Get() const { return curve_; }

 private:
  Curve* curve_;
};

// The piece from point `first` to point `last`, of which `points` is the former.
MonotonePiece kpmmonkplset(const GPoint* points, int32_t first, int32_t last);

// As the `last` of a piece: as far as the curve stays monotone.
inline constexpr int32_t kWhileMonotone = KPLMAX + 2;

// Acquires the points from `first` to `last`, to be given back by kpmcrvrel. At the end of the
// curve the piece is empty: its `last` is 0 and nothing has been acquired.
MonotonePiece kpmcrvacq(Curve* curve, int32_t first, int32_t last);
void kpmcrvrel(Curve* curve);

// A piece that is acquired for a scope.
class AcquiredPiece : public MonotonePiece {
 public:
  AcquiredPiece(Curve* curve, int32_t first, int32_t last)
      : MonotonePiece(kpmcrvacq(curve, first, last)), curve_(curve) {}
  AcquiredPiece(const AcquiredPiece&) = delete;
  AcquiredPiece& operator=(const AcquiredPiece&) = delete;
  ~AcquiredPiece() {
    if (!IsEmpty()) kpmcrvrel(curve_);
  }

  bool IsEmpty() const { return last == 0; }

 private:
  Curve* curve_;
};

// The first (0) or the last (1) point.
GPoint kpmcrvpnt(const Curve* curve, int32_t end);

// A bound of the monotone piece from `first` to `last`. It never flattens the curve.
Octagon kpmcrvbox(const Curve* curve, int32_t first, int32_t last);

// The number of segments; a cubic is flattened if it never has been.
int32_t kpmcrvlen(Curve* curve);

// The positions of a curve's two ends.
inline PolylineValue CurveStart() { return kplpvlset(0, 0); }
inline PolylineValue CurveEnd(Curve* curve) { return kplpvlset(kpmcrvlen(curve) - 1, 1); }

// Turns a position on a cubic's flattening, which must be acquired, into one on the 2^depth steps
// of its parameter.
PolylineValue kpmcrvbc3dup(const Curve* curve, PolylineValue position);

// A cubic's control points and depth.
const Cubic& kpmcrvbc3b(const Curve* curve);
int32_t kpmcrvbc3d(const Curve* curve);

// Count an arc that has come to lie on the curve, or is about to go.
Curve* kpmcrvarcins(Curve* curve, const Arc* arc);
Curve* kpmcrvarcdel(Curve* curve, const Arc* arc);

// Checked access for clients.
inline int32_t kpmcrvarcs(const Curve* c) { return KPM_GIVEN(c, "kpmcrvarcs", "c")->arcCount; }
inline int32_t kpmcrvg(const Curve* c) { return KPM_GIVEN(c, "kpmcrvg", "c")->group; }
inline int32_t kpmcrvgc(const Curve* c) { return KPM_GIVEN(c, "kpmcrvgc", "c")->label; }
inline int32_t kpmcrvh(const Curve* c) { return KPM_GIVEN(c, "kpmcrvh", "c")->serial; }
inline CurveType kpmcrvtyp(const Curve* c) { return KPM_GIVEN(c, "kpmcrvtyp", "c")->type; }
inline const GPoint* kpmcrvkplp(const Curve* c) { return KPM_GIVEN(c, "kpmcrvkplp", "c")->points; }
inline HalfEdge* kpmcrvedg(const Curve* c) { return KPM_GIVEN(c, "kpmcrvedg", "c")->edge; }
inline void kpmcrvedgset(Curve* c, HalfEdge* edge) {
  KPM_GIVEN(c, "kpmcrvedgset", "c")->edge = edge;
}

// Empties the cache of flattenings and restarts the serial numbers.
void kpmcrvini();

// Sets the cache's budget; less than 32768 bytes count as that many.
void kpmcrvcchset(int32_t bytes);

// Drops every flattening of which no piece is acquired.
void kpmcrvfre();

}  // namespace gvf::planar
