/*
 * Serves an editor of a distorted rectangle with handle points, corners snapped to the grid, the
 * parallelogram matrix and the size limit. Corner indices wrap modulo 4, so neighbours are one
 * step apart.
 */
#include "foundation/geometry/quadrilateral.h"

#include <cmath>

#include "foundation/geometry/subpixel.h"

namespace gvf {
namespace {

// The handles of an editor, in order.
constexpr int32_t kFirstCornerHandle = 1;
constexpr int32_t kFirstEdgeHandle = 5;
constexpr int32_t kReferenceHandle = 9;

}  // namespace

DoublePoint Quadrilateral::HandlePoint(int32_t index, DoublePoint reference) const {
  if (index >= kFirstCornerHandle && index < kFirstEdgeHandle) {
    return corners[index - kFirstCornerHandle];
  }
  if (index >= kFirstEdgeHandle && index < kReferenceHandle) {
    // Handle 6 is edge 1, from the top right to the bottom right corner.
    return EdgeMidpoint(index - kFirstEdgeHandle);
  }
  return index == kReferenceHandle ? reference : Center();
}

VPoint Quadrilateral::SnappedCorner(int32_t index) const {
  // Adding 3 steps back one corner without going negative: 0 becomes 3.
  const DoublePoint previous = corners[(index + 3) & 3];
  const DoublePoint corner = corners[index & 3];
  const DoublePoint next = corners[(index + 1) & 3];
  return RoundMiddlePoint(previous, corner, next);
}

AffineMatrix Quadrilateral::ParallelogramMatrix(const DoubleRect& bounds) const {
  const DoublePoint origin = corners[0];
  const DoublePoint across = corners[1] - origin;
  const DoublePoint down = corners[3] - origin;
  const AffineMatrix span{across.h, across.v, down.h, down.v, origin.h, origin.v};
  // The bounds go to the unit square first, whose corner (1, 1) then lands on corners[1] +
  // corners[3] - corners[0].
  return AffineMatrix::RectToRect(bounds, DoubleRect(0, 0, 1, 1)).Concat(span);
}

bool Quadrilateral::IsTooLarge() const { return QuadBoundsTooLarge(Bounds()); }

bool QuadBoundsTooLarge(const DoubleRect& bounds) {
  // A span from 0.5 to 30000.5 touches 30001 pixels and is too large, though its length is 30000.
  return std::ceil(bounds.bottom) - std::floor(bounds.top) > kLargestQuadExtent ||
         std::ceil(bounds.right) - std::floor(bounds.left) > kLargestQuadExtent;
}

}  // namespace gvf
