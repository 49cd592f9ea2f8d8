#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "foundation/geometry/point.h"

// Exact geometry of integer points, boxes and polylines. Coordinates stay within KPLPNTMAXCD of
// zero, so that differences fit 32 bits and cross products 64. Turning from the x axis toward the
// y axis is called counterclockwise, and greater y is called up.
namespace gvf::planar {

inline constexpr int32_t KPLPNTMAXCD = (1 << 29) - 1;

// Points given to a map keep two units away from its frame, which lies at KPLPNTMAXCD.
inline constexpr int32_t KPMPNTMAXCD = KPLPNTMAXCD - 2;
inline constexpr int32_t KPMPNTMINCD = -KPMPNTMAXCD;

// The most segments in one curve.
inline constexpr int32_t KPLMAX = 65535;

// The points of a polyline: one more than it has segments.
using Polyline = std::span<const GPoint>;

constexpr int32_t SegmentCount(Polyline points) { return static_cast<int32_t>(points.size()) - 1; }

// -1, 0 or 1.
constexpr int Compare(int64_t first, int64_t second) { return (first > second) - (first < second); }

// By x, then by y.
constexpr int ComparePoints(GPoint first, GPoint second) {
  return first.x != second.x ? Compare(first.x, second.x) : Compare(first.y, second.y);
}

constexpr bool kplpnteq(GPoint first, GPoint second) { return first == second; }

// The cross product of two points: twice the signed area of their triangle with the origin.
constexpr int64_t kplare1chd(GPoint from, GPoint to) {
  return int64_t{from.x} * to.y - int64_t{from.y} * to.x;
}

// The sum of kplare1chd over the segments. It wraps, so that sums of sums come out right.
int64_t kplare1ipl(Polyline points);

// The cross product of two directed segments: positive when the second points to the left of the
// first.
constexpr int64_t kplorient(GPoint firstFrom, GPoint firstTo, GPoint secondFrom, GPoint secondTo) {
  return kplare1chd(firstTo - firstFrom, secondTo - secondFrom);
}

// An estimate of the distance: the longer axis distance plus a third of the shorter.
int32_t kplpntdis(GPoint first, GPoint second);

// Coordinates along the two diagonals.
constexpr GPoint ToDiagonal(GPoint point) { return {point.x - point.y, point.x + point.y}; }
void kplpntdia(std::span<GPoint> points);

// The number of leading segments that are monotone: x, y and both diagonals never reverse.
int32_t kplmon(Polyline points);

// Copies the points that differ from the one before; `kept` may be `points` itself. `sourceIndices`
// may be null, or receives the index that each kept point had. Returns the segments left.
int32_t kpldup(Polyline points, GPoint* kept, uint16_t* sourceIndices);

// Both corners belong to the box.
struct Box {
  constexpr bool operator==(const Box&) const = default;

  GPoint min;
  GPoint max;
};

constexpr Box kplboxpnt2(GPoint first, GPoint second) {
  return {{std::min(first.x, second.x), std::min(first.y, second.y)},
          {std::max(first.x, second.x), std::max(first.y, second.y)}};
}

constexpr Box kplboxuni(const Box& first, const Box& second) {
  return {kplboxpnt2(first.min, second.min).min, kplboxpnt2(first.max, second.max).max};
}

// Touching counts.
constexpr bool kplboxovl(const Box& first, const Box& second) {
  return first.min.x <= second.max.x && second.min.x <= first.max.x &&
         first.min.y <= second.max.y && second.min.y <= first.max.y;
}

constexpr bool kplboxin(const Box& box, GPoint point) { return kplboxovl(box, {point, point}); }

// The box of two points, united with one or two others.
constexpr Box kplboxpnt2uni(GPoint first, GPoint second, const Box& other) {
  return kplboxuni(kplboxpnt2(first, second), other);
}
constexpr Box kplboxpnt2uni2(GPoint first, GPoint second, const Box& other, const Box& another) {
  return kplboxpnt2uni(first, second, kplboxuni(other, another));
}

// The same for boxes in diagonal coordinates; the points are given in plain ones.
constexpr Box kpldiapnt2(GPoint first, GPoint second) {
  return kplboxpnt2(ToDiagonal(first), ToDiagonal(second));
}
constexpr Box kpldiapnt2uni(GPoint first, GPoint second, const Box& other) {
  return kplboxuni(kpldiapnt2(first, second), other);
}
constexpr Box kpldiapnt2uni2(GPoint first, GPoint second, const Box& other, const Box& another) {
  return kpldiapnt2uni(first, second, kplboxuni(other, another));
}

// Whether the boxes of two segments are apart.
constexpr bool kplchdsep(GPoint firstFrom, GPoint firstTo, GPoint secondFrom, GPoint secondTo) {
  return !kplboxovl(kplboxpnt2(firstFrom, firstTo), kplboxpnt2(secondFrom, secondTo));
}

// The octagon of its two ends holds a monotone polyline.
struct Octagon {
  static constexpr Octagon Around(GPoint first, GPoint second) {
    return {kplboxpnt2(first, second), kpldiapnt2(first, second)};
  }

  constexpr bool Overlaps(const Octagon& other) const {
    return kplboxovl(axes, other.axes) && kplboxovl(diagonals, other.diagonals);
  }

  Box axes;
  Box diagonals;
};

// Distances from `point` measured along an axis: to a box, a segment and a monotone polyline.
int32_t kpldis1box(const Box& box, GPoint point);
int32_t kpldis1chd(GPoint from, GPoint to, GPoint point);
int32_t kpldis1ipl(Polyline points, GPoint point);

}  // namespace gvf::planar
