#pragma once

#include <array>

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
};

}  // namespace gvf
