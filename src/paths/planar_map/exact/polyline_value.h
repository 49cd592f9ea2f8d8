#pragma once

#include <cstdint>

#include "paths/planar_map/exact/polyline.h"

namespace gvf::planar {

// Where a position lies on a segment, a piece or a half-edge.
enum class Place : uint8_t { kStart = 0, kEnd = 1, kInside = 2 };

// An exact position on a polyline: the fraction numerator / denominator, from 0 to 1, of the way
// along one segment. The end of a segment and the start of the next are the same position.
struct PolylineValue {
  int64_t numerator = 0;
  int64_t denominator = 1;
  uint16_t segment = 0;

  // Set in the entries of an intersection list only.
  int8_t side = 0;           // The sense of a crossing; 0 at the segment's start and on overlaps.
  bool endsOverlap = false;  // The polylines have run together since the entry before.
};

// The start (0) or the end (1) of a segment.
PolylineValue kplpvlset(int32_t segment, int32_t end);

constexpr Place kplpvltyp(const PolylineValue& value) {
  if (value.numerator == 0) return Place::kStart;
  return value.numerator == value.denominator ? Place::kEnd : Place::kInside;
}

// The index of the last point at or before the position, and of the first at or after it.
constexpr int32_t kplpvlflr(const PolylineValue& value) {
  return value.segment + (value.numerator == value.denominator);
}
constexpr int32_t kplpvlcel(const PolylineValue& value) {
  return value.segment + (value.numerator != 0);
}

// -1, 0 or 1 by the order along the polyline.
int kplpvlcmp(const PolylineValue& first, const PolylineValue& second);

// The integer point nearest to the position, halves upward, given the ends of its segment.
GPoint kplpvlpnt(const PolylineValue& value, GPoint from, GPoint to);

// The same on a chord that stands for a whole polyline of `segmentCount` equal segments.
GPoint kplpvlpnt1(const PolylineValue& value, GPoint from, GPoint to, int32_t segmentCount);

}  // namespace gvf::planar
