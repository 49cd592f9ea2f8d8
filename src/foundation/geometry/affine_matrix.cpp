/*
 * Builds, combines, inverts and applies 2D affine mappings held as six doubles. Points are written
 * v first, while the matrix treats h as x, so the code swaps the order whenever it passes an
 * offset as a point. Larger mappings are composed with Concat, whose left operand acts first.
 */
#include "foundation/geometry/affine_matrix.h"

#include <cmath>

#include "foundation/errors/support_codes.h"
#include "foundation/math/trigonometry.h"

namespace gvf {
namespace {

constexpr double kNegligible = 1e-6;

}  // namespace

const AffineMatrix& AffineMatrix::Identity() {
  static constexpr AffineMatrix kIdentity;
  return kIdentity;
}

AffineMatrix AffineMatrix::Rotation(double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

AffineMatrix AffineMatrix::RotationDegrees(double degrees) {
  const double angle = NormalizeAngle(degrees);
  // Exact comparisons pick out the quarter turns, since std::cos of a rounded pi/2 is about 6e-17
  // and not 0. An angle of 270 arrives here as -90.
  if (angle == 0) return Identity();
  if (angle == 90) return {0, 1, -1, 0, 0, 0};
  if (angle == 180) return Scale(-1, -1);
  if (angle == -90) return {0, -1, 1, 0, 0, 0};
  return Rotation(angle * kRadiansPerDegree);
}

AffineMatrix AffineMatrix::RectToRect(const DoubleRect& source, const DoubleRect& destination) {
  // Both sizes are divisors below. Negative ones pass and produce a mirroring scale.
  if (source.Width() == 0 || source.Height() == 0) ThrowSupportError(kSupportSourceEmpty);
  return Translation(-source.TopLeft())
      .Concat(Scale(destination.Width() / source.Width(), destination.Height() / source.Height()))
      .Concat(Translation(destination.TopLeft()));
}

bool AffineMatrix::IsRectilinear() const {
  if (b == 0 && c == 0) return std::abs(a) > kNegligible && std::abs(d) > kNegligible;
  // The tolerance on a and d admits the tiny cosine that Rotation leaves at a quarter turn.
  return std::abs(a) < kNegligible && std::abs(d) < kNegligible && std::abs(b) == 1 &&
         std::abs(c) == 1;
}

AffineMatrix AffineMatrix::Concat(const AffineMatrix& next) const {
  // The combined offset is this offset mapped by `next`, passed v first.
  const DoublePoint origin = next.TransformPoint({ty, tx});
  return {.a = a * next.a + b * next.c,
          .b = a * next.b + b * next.d,
          .c = c * next.a + d * next.c,
          .d = c * next.b + d * next.d,
          .tx = origin.h,
          .ty = origin.v};
}

AffineMatrix AffineMatrix::Inverted() const {
  const double determinant = a * d - c * b;
  // Avoids dividing by a tiny determinant: a scale of 1e-4 on both axes has 1e-8 and yields zeros.
  if (std::abs(determinant) <= kNegligible) return {0, 0, 0, 0, 0, 0};
  const double scale = 1 / determinant;
  return {.a = d * scale,
          .b = -b * scale,
          .c = -c * scale,
          .d = a * scale,
          .tx = (c * ty - d * tx) * scale,
          .ty = (b * tx - a * ty) * scale};
}

FixedMatrix AffineMatrix::ToFixed() const {
  return {DoubleToFixed(a), DoubleToFixed(b),  DoubleToFixed(c),
          DoubleToFixed(d), DoubleToFixed(tx), DoubleToFixed(ty)};
}

DoubleRect TransformBounds(const DoubleRect& rect, const AffineMatrix& matrix) {
  DoubleRect bounds(matrix.TransformPoint(rect.TopLeft()),
                    matrix.TransformPoint(rect.BottomRight()));
  // Two opposite corners are not enough: turned by 45 degrees, those of a unit square share the
  // same h, and the other two set the width.
  bounds.Include(matrix.TransformPoint({rect.top, rect.right}));
  bounds.Include(matrix.TransformPoint({rect.bottom, rect.left}));
  return bounds;
}

}  // namespace gvf
