// The geometry of dragging curves and of hitting lines.
#pragma once

#include <optional>

#include "foundation/geometry/bezier.h"
#include "foundation/geometry/double_rect.h"

namespace gvf {

// Changes the handles' lengths, never their lines, so that the segment's midpoint moves by
// `offset`. That is exact unless a handle is zero or the two are nearly parallel; then each follows
// RotateHandle.
void DragMidpoint(CubicSegment& segment, DoublePoint offset);

struct PlaneFactors {
  double x = 0;
  double y = 0;
};

// Solves x a + y b = c. Nothing when `a` and `b` are parallel to within 1e-8.
std::optional<PlaneFactors> Solve2x2(DoublePoint a, DoublePoint b, DoublePoint c);

// Turns handle + offset onto the handle's own line, the short way. A zero handle stays zero.
void RotateHandle(DoublePoint& handle, DoublePoint offset);

// Where the ray from `from`, which lies inside, through `toward` leaves the rectangle. A ray along
// an axis goes no further than `toward`.
DoublePoint RayExitPoint(DoublePoint from, DoublePoint toward, const DoubleRect& rect);

// At least the true length and at most 12% more.
double ApproxLength(DoublePoint vector);

// Whether the point is within `tolerance` of the segment. If so, its distance replaces the
// tolerance, so that a search over many segments narrows to the nearest.
bool IsNearSegment(DoublePoint point, DoublePoint start, DoublePoint end, double& tolerance);

// Whether the vectors point the same way, at an angle whose tangent is below `maxTangent`.
bool IsNearlyParallel(DoublePoint p, DoublePoint q, double maxTangent);

}  // namespace gvf
