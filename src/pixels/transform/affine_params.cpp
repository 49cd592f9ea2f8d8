/*
 * Converts between affine matrices and readable parameters: scales, skews and a rotation in
 * degrees, and offsets. ComposeAffine builds the matrix and DecomposeAffine takes it apart again.
 * FitAffineParameters goes from corners to parameters: it solves for the matrix that carries three
 * source corners to their destinations, decomposes it, and uses the rotation found there to
 * measure the destination upright. The functions share no state.
 */
#include "pixels/transform/affine_params.h"

#include <algorithm>
#include <cmath>

namespace gvf {
namespace {

// Composing and decomposing use slightly different degree factors. A rotation of 90 composes as
// about 90.0000025 degrees, and its cosine of about -4.4e-8 is well above kEpsilon in size, so it
// is not taken for zero.
constexpr double kEpsilon = 1e-10;
// Pi over 180 as the single-precision value, for composing.
constexpr double kComposeRadiansPerDegree = 0.017453293005625408;

double DegreesPerRadian() { return 45 / std::atan(1.0); }

double SquaredLength(DoublePoint a, DoublePoint b) {
  const double dv = a.v - b.v;
  const double dh = a.h - b.h;
  return dv * dv + dh * dh;
}

// The three corners that span the destination's longer sides.
std::array<int, 3> ChooseCorners(const CornerSet& d) {
  // Corners run around the shape, so edges 0-1 and 2-3 face each other, as do 1-2 and 3-0. Ties go
  // to the first of each pair.
  const bool top = SquaredLength(d[0], d[1]) >= SquaredLength(d[2], d[3]);
  const bool right = SquaredLength(d[1], d[2]) >= SquaredLength(d[3], d[0]);
  const std::array<int, 2> across = top ? std::array{0, 1} : std::array{2, 3};
  const std::array<int, 2> down = right ? std::array{1, 2} : std::array{3, 0};
  // The two chosen edges are neighbours and share one corner, so exactly one corner of the second
  // edge is new: edges 2-3 and 3-0 give 0, 2, 3.
  std::array<int, 3> chosen{across[0], across[1], -1};
  for (const int corner : down) {
    if (corner != chosen[0] && corner != chosen[1]) chosen[2] = corner;
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace

double Determinant3(double a, double b, double c, double d, double e, double f, double g, double h,
                    double i) {
  return a * e * i + c * d * h + b * f * g - a * f * h - b * d * i - c * e * g;
}

AffineMatrix ComposeAffine(const AffineParams& p) {
  const AffineMatrix skew{1,
                          std::tan(p.verticalSkew * kComposeRadiansPerDegree),
                          std::tan(p.horizontalSkew * kComposeRadiansPerDegree),
                          1,
                          0,
                          0};
  // The order matters: scaling comes first and the offsets last, so the offsets are neither scaled
  // nor turned. DecomposeAffine relies on this order.
  return AffineMatrix::Scale(p.horizontalScale, p.verticalScale)
      .Concat(skew)
      .Concat(AffineMatrix::Rotation(p.rotation * kComposeRadiansPerDegree))
      .Concat(AffineMatrix::Translation({p.verticalOffset, p.horizontalOffset}));
}

// Four linear values allow two scales, one rotation and one skew, so at most one skew is set.
// Parameters with both skews come back as different numbers for the same matrix.
AffineParams DecomposeAffine(const AffineMatrix& m, AffineRotation* rotation) {
  AffineParams params;
  params.verticalOffset = m.ty;
  params.horizontalOffset = m.tx;
  if (rotation) *rotation = {};
  AffineMatrix u = m;
  double t = 0;
  double skew = 0;
  bool horizontalSlot = false;
  // With b or c near zero no rotation is sought, so the matrix {-1, 0, 0, -1} is reported as two
  // negative scales and not as a half turn.
  if (std::fabs(m.b) <= kEpsilon || std::fabs(m.c) <= kEpsilon) {
    if (std::fabs(m.c) > kEpsilon) {
      skew = m.c / m.d;
      horizontalSlot = true;
    } else if (std::fabs(m.b) > kEpsilon) {
      skew = m.b / m.a;
    }
  } else {
    // Turning by t1 clears b and turning by t2 clears c; what is left off the diagonal is skew.
    // For a = d = 0.6, b = 0.8, c = -0.8, t2 is about -53.13 degrees and nothing is left, so the
    // rotation is 53.13.
    const double t1 = std::atan2(-m.b, m.a);
    const double t2 = std::atan2(m.c, m.d);
    const AffineMatrix u1 = m.Concat(AffineMatrix::Rotation(t1));
    const AffineMatrix u2 = m.Concat(AffineMatrix::Rotation(t2));
    if (std::fabs(u1.c) < kEpsilon && std::fabs(u2.b) < kEpsilon) {
      u = u2;
      // Of the two readings the one with the smaller skew wins. The ratios u1.c / u1.d and u2.b /
      // u2.a are compared by cross-multiplying, which avoids a division, and a tie goes to the
      // horizontal skew.
      t = t2;
    } else if (std::fabs(u2.a * u1.c) - std::fabs(u1.d * u2.b) < kEpsilon) {
      skew = u1.c / u1.d;
      horizontalSlot = true;
      u = u1;
      t = t1;
    } else {
      skew = u2.b / u2.a;
      u = u2;
      t = t2;
    }
  }
  if (std::fabs(u.a - 1.0) > kEpsilon) params.horizontalScale = u.a;
  if (std::fabs(u.d - 1.0) > kEpsilon) params.verticalScale = u.d;
  if (std::fabs(skew) > kEpsilon) {
    const double angle = std::atan(skew) * DegreesPerRadian();
    (horizontalSlot ? params.horizontalSkew : params.verticalSkew) = angle;
  }
  if (std::fabs(t) > kEpsilon) {
    // t is the turn that undoes the rotation, hence the minus sign. The cosine and sine handed
    // back are those of t itself.
    params.rotation = -t * DegreesPerRadian();
    if (rotation) *rotation = {std::cos(t), std::sin(t)};
  }
  return params;
}

AffineParams DecomposeAffineEntry(const AffineMatrix& matrix, AffineRotation* rotation) {
  return DecomposeAffine(matrix, rotation);
}

AffineParams FitAffineParameters(const CornerSet& source, const CornerSet& destination,
                                 DoublePoint* size, DoublePoint* firstCorner) {
  const std::array<int, 3> corners = ChooseCorners(destination);
  // Corners 0 and 2 are opposite, so their midpoint is the centre. Destinations are measured from
  // the same point, which makes the offsets the movement of the source's centre.
  const DoublePoint centre((source[0].v + source[2].v) / 2, (source[0].h + source[2].h) / 2);
  std::array<DoublePoint, 3> u;
  std::array<DoublePoint, 3> w;
  for (size_t k = 0; k < 3; ++k) {
    const int corner = corners[k];
    u[k] = {source[corner].v - centre.v, source[corner].h - centre.h};
    w[k] = {destination[corner].v - centre.v, destination[corner].h - centre.h};
  }
  // x' = a x + c y + tx and y' = b x + d y + ty through the three pairs, by Cramer's rule.
  const double det = Determinant3(u[0].h, u[0].v, 1, u[1].h, u[1].v, 1, u[2].h, u[2].v, 1);
  const auto solve = [&](double r0, double r1, double r2) {
    return std::array{
        Determinant3(r0, u[0].v, 1, r1, u[1].v, 1, r2, u[2].v, 1) / det,
        Determinant3(u[0].h, r0, 1, u[1].h, r1, 1, u[2].h, r2, 1) / det,
        Determinant3(u[0].h, u[0].v, r0, u[1].h, u[1].v, r1, u[2].h, u[2].v, r2) / det};
  };
  const std::array<double, 3> xs = solve(w[0].h, w[1].h, w[2].h);
  const std::array<double, 3> ys = solve(w[0].v, w[1].v, w[2].v);
  const AffineMatrix matrix{xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]};
  AffineRotation turn;
  const AffineParams params = DecomposeAffine(matrix, &turn);
  // Turning the destination's corners by t sets the shape upright before its extent is taken. The
  // fourth corner, which the solve left out, counts here too. Corner 0 seeds the limits, so the
  // starting zeros play no part.
  if (size) {
    double top = 0, left = 0, bottom = 0, right = 0;
    for (size_t k = 0; k < destination.size(); ++k) {
      const double h = destination[k].h - centre.h - matrix.tx;
      const double v = destination[k].v - centre.v - matrix.ty;
      const double x = h * turn.cosine - v * turn.sine;
      const double y = h * turn.sine + v * turn.cosine;
      if (k == 0 || y < top) top = y;
      if (k == 0 || y > bottom) bottom = y;
      if (k == 0 || x < left) left = x;
      if (k == 0 || x > right) right = x;
    }
    *size = {bottom - top, right - left};
  }
  if (firstCorner) *firstCorner = destination[0];
  return params;
}

}  // namespace gvf
