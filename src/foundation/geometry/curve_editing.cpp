/*
 * Reshapes a cubic segment when its midpoint is dragged, and holds small tests for rays and lines.
 * A drag becomes two linear equations for the handles' lengths; handles that are zero or too
 * nearly parallel for that are moved one by one instead. No state is kept between calls, but a hit
 * test narrows the tolerance that its caller passes in.
 */
#include "foundation/geometry/curve_editing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gvf {
namespace {

double AngleOf(DoublePoint vector) { return std::atan2(vector.v, vector.h); }

// Zero vectors must be ruled out first, since atan2(0, 0) gives 0 and would pass for a real
// direction. The limit asks for about 20 degrees between the two lines, whether the vectors point
// the same way or opposite ways.
bool SpanThePlane(DoublePoint a, DoublePoint b) {
  constexpr double kMaxCosine = 0.9375;
  return a != DoublePoint() && b != DoublePoint() &&
         std::abs(std::cos(AngleOf(a) - AngleOf(b))) <= kMaxCosine;
}

}  // namespace

void DragMidpoint(CubicSegment& segment, DoublePoint offset) {
  DoublePoint leaving = segment[1] - segment[0];
  DoublePoint arriving = segment[2] - segment[3];
  // Each control point has a weight of 3/8 at the midpoint.
  const DoublePoint wantedSum = (8.0 / 3.0) * offset + leaving + arriving;
  const auto factors =
      SpanThePlane(leaving, arriving) ? Solve2x2(leaving, arriving, wantedSum) : std::nullopt;
  if (factors) {
    leaving = leaving * factors->x;
    arriving = arriving * factors->y;
  } else {
    RotateHandle(leaving, offset);
    RotateHandle(arriving, offset);
  }
  segment[1] = segment[0] + leaving;
  segment[2] = segment[3] + arriving;
}

std::optional<PlaneFactors> Solve2x2(DoublePoint a, DoublePoint b, DoublePoint c) {
  constexpr double kSmallestPivot = 1e-8;
  if (std::abs(a.h) > std::abs(a.v)) {
    // Swapping the coordinates of all three swaps the two equations, so x and y keep their meaning
    // while the larger pivot divides.
    for (DoublePoint* column : {&a, &b, &c}) std::swap(column->v, column->h);
  }
  if (std::abs(a.v) < kSmallestPivot) return std::nullopt;
  const double ratio = a.h / a.v;
  const double secondPivot = b.h - ratio * b.v;
  if (std::abs(secondPivot) < kSmallestPivot) return std::nullopt;
  const double y = (c.h - ratio * c.v) / secondPivot;
  return PlaneFactors{(c.v - y * b.v) / a.v, y};
}

void RotateHandle(DoublePoint& handle, DoublePoint offset) {
  if (handle == DoublePoint()) return;
  const DoublePoint moved = handle + offset;
  const double turn = AngleOf(moved) - AngleOf(handle);
  // Past a quarter turn the opposite direction is nearer: (0, 1) moved by (3, -5) becomes (3, -4)
  // and lands on (0, -5), its length of 5 kept.
  const double side = std::cos(turn) < 0 ? -1 : 1;
  const double cosine = side * std::cos(turn);
  const double sine = side * std::sin(turn);
  handle = {cosine * moved.v - sine * moved.h, cosine * moved.h + sine * moved.v};
}

DoublePoint RayExitPoint(DoublePoint from, DoublePoint toward, const DoubleRect& rect) {
  constexpr double kSmallestStep = 1e-12;
  const DoublePoint step = toward - from;
  if (std::abs(step.v) < kSmallestStep || std::abs(step.h) < kSmallestStep) {
    return {std::max(rect.top, std::min(toward.v, rect.bottom)),
            std::max(rect.left, std::min(toward.h, rect.right))};
  }
  const double row = step.v >= 0 ? rect.bottom : rect.top;
  const double column = step.h >= 0 ? rect.right : rect.left;
  // The times at which the ray reaches each, both multiplied by step.v * step.h.
  const double toRow = (row - from.v) * step.h;
  // From (5, 5) toward (6, 7) in a square of 10, toRow is 10 and toColumn 5, so the right edge
  // comes first, at v = 5 / 2 + 5 = 7.5.
  const double toColumn = (column - from.h) * step.v;
  if (std::abs(toRow) > std::abs(toColumn)) return {toColumn / step.h + from.v, column};
  return {row, toRow / step.v + from.h};
}

double ApproxLength(DoublePoint vector) {
  const double down = std::abs(vector.v);
  const double across = std::abs(vector.h);
  return std::max(down, across) + 0.5 * std::min(down, across);
}

bool IsNearSegment(DoublePoint point, DoublePoint start, DoublePoint end, double& tolerance) {
  DoubleRect box(start, end);
  box.Outset(tolerance);
  if (!(box.top < point.v && point.v < box.bottom && box.left < point.h && point.h < box.right)) {
    return false;
  }
  const double area = std::abs(CrossProduct(point - start, end - start));
  const double length = ApproxLength(end - start);
  // Area over length is the distance from the line, a little understated because the length may be
  // overstated. A segment of no length fails here, before the division.
  if (length * tolerance <= area) return false;
  tolerance = area / length;
  return true;
}

bool IsNearlyParallel(DoublePoint p, DoublePoint q, double maxTangent) {
  return std::abs(CrossProduct(p, q)) < maxTangent * DotProduct(p, q);
}

}  // namespace gvf
