#pragma once

// A free transform stated as the numbers a user types (two scales, two skew angles, a rotation
// angle and an offset) and as a 2x3 affine matrix, with conversions both ways and a fit of such
// numbers to corner correspondences.

#include <array>
#include <optional>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_point.h"

namespace gvf {

struct AffineParams {
  double verticalScale = 1.0;
  double horizontalScale = 1.0;
  double verticalSkew = 0;  // degrees
  double horizontalSkew = 0;
  double rotation = 0;  // degrees
  double verticalOffset = 0;
  double horizontalOffset = 0;

  bool operator==(const AffineParams&) const = default;
};

// Scale, then skew, then rotation, then translation.
AffineMatrix ComposeAffine(const AffineParams& params);

// The cosine and sine of the rotation taken out of a matrix (1 and 0 when there is none).
struct AffineRotation {
  double cosine = 1;
  double sine = 0;
};

// The inverse of ComposeAffine.
AffineParams DecomposeAffine(const AffineMatrix& matrix, AffineRotation* rotation = nullptr);
AffineParams DecomposeAffineEntry(const AffineMatrix& matrix, AffineRotation* rotation = nullptr);

// Corners (v, h): top-left, top-right, bottom-right, bottom-left.
using CornerSet = std::array<DoublePoint, 4>;

// The parameters of the affine map that takes three of the source corners onto the destination's,
// about the source's centre. `size` receives the destination's extent once rotated back, and
// `firstCorner` its corner 0.
AffineParams FitAffineParameters(const CornerSet& source, const CornerSet& destination,
                                 DoublePoint* size = nullptr, DoublePoint* firstCorner = nullptr);

// Of three rows (a, b, c), (d, e, f), (g, h, i).
double Determinant3(double a, double b, double c, double d, double e, double f, double g, double h,
                    double i);

}  // namespace gvf
