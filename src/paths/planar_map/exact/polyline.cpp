/*
 * Measures integer polylines and prepares them for exact work: area sums, distances along the
 * axes, removal of repeated points and the length of a monotone run. The distance to a polyline
 * builds on the others, using the box distance to rule out whole stretches and the segment
 * distance once a single segment is left. That shortcut holds only for monotone input.
 */
#include "paths/planar_map/exact/polyline.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "paths/planar_map/base/failure.h"
#include "paths/planar_map/exact/mpi.h"

namespace gvf::planar {
namespace {

constexpr int32_t kFarthest = std::numeric_limits<int32_t>::max();

GPoint Transposed(GPoint point) { return {point.y, point.x}; }

int32_t AxisDistance(GPoint first, GPoint second) {
  return std::max(std::abs(first.x - second.x), std::abs(first.y - second.y));
}

// kFarthest when the segment is not straight above or below the point.
int32_t VerticalDistance(GPoint from, GPoint to, GPoint point) {
  if (from.x > to.x) std::swap(from, to);
  // A vertical segment is turned away here too, which keeps the division below from a zero
  // denominator. The swap above has made that denominator positive.
  if (from.x == to.x || point.x < from.x || point.x > to.x) return kFarthest;
  return std::abs(from.y + kplmuldivr(to.y - from.y, point.x - from.x, to.x - from.x) - point.y);
}

}  // namespace

int64_t kplare1ipl(Polyline points) {
  KPM_REQUIRE(points.size() > 1, "kplare1ipl", "d && a && n > 0");
  // Unsigned, because signed overflow would be undefined while this sum is allowed to wrap.
  uint64_t sum = 0;
  for (size_t index = 1; index < points.size(); ++index) {
    sum += kplare1chd(points[index - 1], points[index]);
  }
  return static_cast<int64_t>(sum);
}

int32_t kplpntdis(GPoint first, GPoint second) {
  const int32_t across = std::abs(first.x - second.x);
  const int32_t up = std::abs(first.y - second.y);
  return std::max(across, up) + std::min(across, up) / 3;
}

void kplpntdia(std::span<GPoint> points) {
  for (GPoint& point : points) point = ToDiagonal(point);
}

int32_t kplmon(Polyline points) {
  KPM_REQUIRE(points.size() > 1, "kplmon", "an > 0");
  std::array<int, 4> trends = {};
  for (int32_t segment = 0; segment < SegmentCount(points); ++segment) {
    const GPoint step = points[segment + 1] - points[segment];
    // The last two are the signs of x - y and x + y. Steps (2, 1) and (1, 2) agree in x and y, but
    // x - y turns from 1 to -1, so the run ends after one segment.
    const std::array<int, 4> changes = {Compare(step.x, 0), Compare(step.y, 0),
                                        Compare(step.x, step.y), Compare(step.x, -step.y)};
    for (size_t axis = 0; axis < trends.size(); ++axis) {
      if (changes[axis] * trends[axis] < 0) return segment;
      // A zero change keeps the earlier trend, so a reversal is still noticed after a level
      // stretch.
      if (changes[axis] != 0) trends[axis] = changes[axis];
    }
  }
  return SegmentCount(points);
}

int32_t kpldup(Polyline points, GPoint* kept, uint16_t* sourceIndices) {
  KPM_REQUIRE(points.size() > 1, "kpldup", "n > 0");
  int32_t last = -1;
  for (size_t index = 0; index < points.size(); ++index) {
    if (last >= 0 && points[index] == kept[last]) continue;
    // `last` never overtakes `index`, so copying in place overwrites no point that is still to be
    // read.
    kept[++last] = points[index];
    if (sourceIndices) sourceIndices[last] = static_cast<uint16_t>(index);
  }
  return last;
}

int32_t kpldis1box(const Box& box, GPoint point) {
  KPM_REQUIRE(box.min.x <= box.max.x && box.min.y <= box.max.y, "kpldis1box",
              "b && b->p0.x <= b->p1.x && b->p0.y <= b->p1.y && p");
  return AxisDistance(point, {std::clamp(point.x, box.min.x, box.max.x),
                              std::clamp(point.y, box.min.y, box.max.y)});
}

int32_t kpldis1chd(GPoint from, GPoint to, GPoint point) {
  // The ends count for points that no axis line joins to the segment: from (13, 4) to the segment
  // (0, 0)-(10, 0) both straight distances are kFarthest, and the nearer end gives 4.
  return std::min({AxisDistance(from, point), AxisDistance(to, point),
                   VerticalDistance(from, to, point),
                   VerticalDistance(Transposed(from), Transposed(to), Transposed(point))});
}

int32_t kpldis1ipl(Polyline points, GPoint point) {
  KPM_REQUIRE(points.size() > 1, "kpldis1ipl", "a && n > 0 && p");
  int32_t best = kFarthest;
  while (SegmentCount(points) > 1) {
    // The box of the two ends holds the whole monotone rest, so nothing in it can be nearer than
    // the box is.
    if (kpldis1box(kplboxpnt2(points.front(), points.back()), point) > best) return best;
    const int32_t middle = SegmentCount(points) / 2;
    best = std::min(best, kpldis1ipl(points.first(middle + 1), point));
    points = points.subspan(middle);
  }
  return std::min(best, kpldis1chd(points[0], points[1], point));
}

}  // namespace gvf::planar
