#pragma once

#include "foundation/geometry/double_rect.h"
#include "foundation/math/fixed.h"

namespace gvf {

// An AffineMatrix in 16.16.
struct FixedMatrix {
  Fixed a = kFixedOne;
  Fixed b = 0;
  Fixed c = 0;
  Fixed d = kFixedOne;
  Fixed tx = 0;
  Fixed ty = 0;

  constexpr bool operator==(const FixedMatrix&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty), where x is a point's h and y its v. It starts as
// the identity.
struct AffineMatrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  static const AffineMatrix& Identity();
  static constexpr AffineMatrix Translation(DoublePoint delta) {
    return {1, 0, 0, 1, delta.h, delta.v};
  }
  static constexpr AffineMatrix Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  // Positive angles turn the x axis toward the y axis. Quarter turns in degrees are exact.
  static AffineMatrix Rotation(double radians);
  static AffineMatrix RotationDegrees(double degrees);

  // Either rectangle may be inverted, which mirrors. Throws the "source empty" support error when
  // the source has no width or no height.
  static AffineMatrix RectToRect(const DoubleRect& source, const DoubleRect& destination);
  static AffineMatrix RectToRect(const VRect& source, const VRect& destination) {
    return RectToRect(DoubleRect(source), DoubleRect(destination));
  }

  constexpr bool operator==(const AffineMatrix&) const = default;
  constexpr bool IsIdentity() const { return IsLinearIdentity() && tx == 0 && ty == 0; }
  constexpr bool IsLinearIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1; }

  // Whether it scales each axis on its own, or exchanges the axes without scaling them.
  bool IsRectilinear() const;

  // This mapping followed by `next`.
  [[nodiscard]] AffineMatrix Concat(const AffineMatrix& next) const;

  // All zeros when the determinant is within 1e-6 of zero.
  [[nodiscard]] AffineMatrix Inverted() const;

  constexpr DoublePoint TransformPoint(DoublePoint point) const {
    return {b * point.h + d * point.v + ty, a * point.h + c * point.v + tx};
  }

  // Truncates and saturates.
  FixedMatrix ToFixed() const;
};

// The bounds of the four mapped corners.
DoubleRect TransformBounds(const DoubleRect& rect, const AffineMatrix& matrix);

}  // namespace gvf
