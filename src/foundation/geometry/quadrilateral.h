#pragma once

#include <array>
#include <cstdint>

#include "foundation/geometry/affine_matrix.h"

namespace gvf {

// Where a distortion takes a rectangle: the images of its top-left, top-right, bottom-right and
// bottom-left corners, in that order.
struct Quadrilateral {
  std::array<DoublePoint, 4> corners;

  constexpr Quadrilateral() = default;
  constexpr Quadrilateral(double left, double top, double right, double bottom)
      : corners{{{top, left}, {top, right}, {bottom, right}, {bottom, left}}} {}
  constexpr explicit Quadrilateral(const GRect& rect)
      : Quadrilateral(rect.left, rect.top, rect.right, rect.bottom) {}
  constexpr explicit Quadrilateral(const DoubleRect& bounds)
      : Quadrilateral(bounds.left, bounds.top, bounds.right, bounds.bottom) {}

  constexpr bool operator==(const Quadrilateral&) const = default;

  constexpr void SetRect(const GRect& rect) { *this = Quadrilateral(rect); }
  constexpr void SetRect(double left, double top, double right, double bottom) {
    *this = {left, top, right, bottom};
  }

  DoubleRect Bounds() const {
    DoubleRect bounds = DoubleRect::Empty();
    bounds.Include(corners);
    return bounds;
  }

  // The mean of the corners.
  constexpr DoublePoint Center() const {
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
  }

  constexpr void Transform(const AffineMatrix& matrix) {
    for (DoublePoint& corner : corners) corner = matrix.TransformPoint(corner);
  }

  constexpr void Offset(DoublePoint delta) {
    for (DoublePoint& corner : corners) corner += delta;
  }

  // The middle of the edge from corner `index` to the next.
  constexpr DoublePoint EdgeMidpoint(int32_t index) const {
    return (corners[index & 3] + corners[(index + 1) & 3]) * 0.5;
  }

  // The point that handle `index` of an editor drags: 0 the centre, 1 to 4 the corners, 5 to 8 the
  // edge midpoints, 9 `reference`; any other index the centre.
  DoublePoint HandlePoint(int32_t index, DoublePoint reference) const;

  // Corner `index` on the integer grid, each coordinate rounded away from the inside of the shape
  // against the same coordinate of its two neighbours.
  VPoint SnappedCorner(int32_t index) const;

  // The mapping of `bounds` onto the parallelogram that the first corner spans with the second and
  // the fourth; the third does not enter. Throws the "source empty" support error for bounds
  // without width or height.
  AffineMatrix ParallelogramMatrix(const DoubleRect& bounds) const;

  bool IsTooLarge() const;
};

// Transforms are refused beyond this extent in pixels.
inline constexpr int32_t kLargestQuadExtent = 30'000;

// Whether the pixels that `bounds` touches reach beyond kLargestQuadExtent on either axis.
bool QuadBoundsTooLarge(const DoubleRect& bounds);

// What an editor of a quadrilateral keeps: the shape, the handle selected and a reference point.
struct QuadRecord {
  Quadrilateral quad;
  int32_t selectedIndex = 0;
  DoublePoint referencePoint;

  // The centre with `centre`, else the selected handle's point.
  DoublePoint HandlePoint(bool centre) const {
    return quad.HandlePoint(centre ? 0 : selectedIndex, referencePoint);
  }
};

}  // namespace gvf
