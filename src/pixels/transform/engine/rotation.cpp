/*
 * Rotates planes by reducing any angle to flips and a transpose plus a residual of at most 45
 * degrees, which is then done as two one-axis stretches through an intermediate plane.
 * RotatedBounds works out the destination rectangle that RotatePlane expects its destination to
 * have, and takes its size from the same reduction. Right angles skip the stretches and just move
 * pixels.
 */
#include "pixels/transform/engine/rotation.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/errors/support_codes.h"
#include "foundation/math/rounding.h"
#include "foundation/math/trigonometry.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/stretch_passes.h"

namespace gvf {
namespace {

constexpr double kReorientShare = 0.1;
constexpr double kFirstStretchShare = 0.5;

// The result lies in -17999..18000, so a half turn has one representation: -18000 becomes 18000,
// and 27000 becomes -9000. The remainder keeps the sign of the angle, hence the two corrections.
int32_t WithinOneTurn(int32_t angle) {
  int32_t a = angle % kFullTurn;
  if (a < -(kHalfTurn - 1)) a += kFullTurn;
  if (a > kHalfTurn) a -= kFullTurn;
  return a;
}

}  // namespace

// Examples: 10000 becomes a quarter turn with residual 1000, and 17000 a half turn with residual
// -1000. The limits themselves stay in the smaller branch, so 13500 is a quarter turn with
// residual 4500.
AngleReduction ReduceAngle(int32_t angle) {
  AngleReduction reduction;
  int32_t a = WithinOneTurn(angle);
  if (std::abs(a) > 13500) {
    reduction.orientation.flipHorizontally = true;
    reduction.orientation.flipVertically = true;
    reduction.halfTurn = true;
    a = a < 1 ? a + kHalfTurn : a - kHalfTurn;
  } else if (a > kEighthTurn) {
    reduction.orientation.flipVertically = true;
    reduction.orientation.transpose = true;
    reduction.quarterTurn = kQuarterTurn;
    a -= kQuarterTurn;
  } else if (a < -kEighthTurn) {
    reduction.orientation.flipHorizontally = true;
    reduction.orientation.transpose = true;
    reduction.quarterTurn = -kQuarterTurn;
    a += kQuarterTurn;
  }
  reduction.residual = a;
  return reduction;
}

VRect RotatedBounds(const VRect& rect, double centreV, double centreH, int32_t angle) {
  // The bounds' own split: a half turn for more than 90 degrees, then a quarter turn.
  int32_t a = WithinOneTurn(angle);
  bool half = false;
  int32_t quarter = 0;
  // For 10000 this gives a half turn and -8000, then a quarter turn back and 1000: a different
  // path from ReduceAngle to the same residual.
  if (std::abs(a) > kQuarterTurn) {
    half = true;
    a = a > 0 ? a - kHalfTurn : a + kHalfTurn;
  }
  if (a >= kEighthTurn + 1) {
    quarter = kQuarterTurn;
    a -= kQuarterTurn;
  } else if (a < -kEighthTurn) {
    quarter = -kQuarterTurn;
    a += kQuarterTurn;
  }
  // Relative to the centre, right-angle turns are mere swaps and sign changes of the four edges.
  double t = rect.top - centreV, l = rect.left - centreH;
  double b = rect.bottom - centreV, rt = rect.right - centreH;
  if (half) {
    // All four new edges are computed before the old ones are overwritten.
    const double nt = -b, nl = -rt, nb = -t, nr = -l;
    t = nt, l = nl, b = nb, rt = nr;
  }
  if (quarter == kQuarterTurn) {
    const double nt = l, nl = -b, nb = rt, nr = -t;
    t = nt, l = nl, b = nb, rt = nr;
  } else if (quarter == -kQuarterTurn) {
    const double nt = -rt, nl = t, nb = -l, nr = b;
    t = nt, l = nl, b = nb, rt = nr;
  }
  const double c = std::cos(a * kRadiansPerHundredth);
  const double s = std::sin(a * kRadiansPerHundredth);
  // A positive residual makes the top left corner the topmost and the bottom left the leftmost; a
  // negative one makes them the top right and the top left.
  const double top = a >= 0 ? s * l + c * t : s * rt + c * t;
  const double left = a >= 0 ? c * l - s * b : c * l - s * t;

  const AngleReduction reduction = ReduceAngle(angle);
  int64_t height = rect.Height();
  int64_t width = rect.Width();
  if (reduction.orientation.transpose) std::swap(height, width);
  if (reduction.residual != 0) {
    const double ca = std::cos(std::abs(reduction.residual) * kRadiansPerHundredth);
    const double sa = std::sin(std::abs(reduction.residual) * kRadiansPerHundredth);
    // One more than the floor, so the side exceeds the exact extent: 100 x 100 at 45 degrees gives
    // 141.4, hence 142.
    const double h =
        std::floor(ca * static_cast<double>(height) + sa * static_cast<double>(width)) + 1;
    const double w =
        std::floor(sa * static_cast<double>(height) + ca * static_cast<double>(width)) + 1;
    // Checked while still a double, before the conversion to an integer.
    if (h > kLongestRotatedSide || w > kLongestRotatedSide) ThrowSupportError(kSupportResultTooBig);
    height = static_cast<int64_t>(h);
    width = static_cast<int64_t>(w);
  } else if (height > kLongestRotatedSide || width > kLongestRotatedSide) {
    ThrowSupportError(kSupportResultTooBig);
  }
  // Only the corner is rounded; the other two edges follow from the size, so rounding cannot
  // change it.
  const int32_t newTop = RoundToInt32(top + centreV);
  const int32_t newLeft = RoundToInt32(left + centreH);
  return VRect(newTop, newLeft, newTop + static_cast<int32_t>(height),
               newLeft + static_cast<int32_t>(width));
}

void RotatePlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, int32_t angle,
                 int32_t kind, int16_t edge) {
  const AngleReduction reduction = ReduceAngle(angle);
  const VRect bounds = source->GetBounds();
  // Interpolation kind and edge mode play no part for right angles.
  if (reduction.residual == 0) {
    ReorientPlane(source, destination, bounds, destination->GetBounds(), reduction.orientation);
    return;
  }
  PixelPlaneRef from = source;
  VRect fromRect = bounds;
  // The reoriented copy goes to a temporary plane. Without a reorientation the stretches read the
  // source directly.
  if (!reduction.orientation.IsIdentity()) {
    InProgressShare(kReorientShare, [&] {
      fromRect = ReorientRect(bounds, bounds, bounds.TopLeft(), reduction.orientation);
      from = MakeBlankPlane(fromRect);
      ReorientPlane(source, from, bounds, fromRect, reduction.orientation);
    });
  }
  const VRect to = destination->GetBounds();
  const double t = std::abs(reduction.residual) * kSinglePrecisionPi / kHalfTurn;
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double h = fromRect.Height();
  const double w = fromRect.Width();
  const double wd = to.Width();
  // Source rows with destination columns, so the first stretch changes positions along rows and
  // the second along columns.
  const VRect between(fromRect.top, to.left, fromRect.bottom, to.right);
  const PixelPlaneRef intermediate = MakeBlankPlane(between);
  {
    InProgressShare(kFirstStretchShare, [&] {
      const bool negative = reduction.residual < 0;
      // Each row shrinks by the cosine and slides in proportion to its height. For a positive
      // residual the top row starts s * h to the right and the bottom row at 0; a negative one
      // reverses this.
      StretchRowsLinear(from, intermediate, fromRect, between, negative ? 0 : s * h,
                        negative ? s * h : 0, c, c, kind, edge);
    });
  }
  // Column offsets differ by s / c for each column, so across the full width they differ by wd * s
  // / c. Stretching by 1 / c undoes the cosine, so the two passes together keep areas: at 30
  // degrees 0.866 and 1.155.
  const double u = s * w;
  const double v = s * w - wd * s / c;
  const bool positive = reduction.residual >= 0;
  StretchColumnsLinear(intermediate, destination, between, to, positive ? v : u, positive ? u : v,
                       1 / c, 1 / c, kind, edge);
}

}  // namespace gvf
