/*
 * Checks the conversion between matrix and typed parameters in both directions, then the fit from
 * corners. The first test starts from matrices with known answers and ends with general ones that
 * must survive the round trip. The second moves four corners by a known map and expects its
 * numbers back.
 */
#include "pixels/transform/affine_params.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gvf {
namespace {

void ExpectNear(const AffineMatrix& a, const AffineMatrix& b) {
  EXPECT_NEAR(a.a, b.a, 1e-6);
  EXPECT_NEAR(a.b, b.b, 1e-6);
  EXPECT_NEAR(a.c, b.c, 1e-6);
  EXPECT_NEAR(a.d, b.d, 1e-6);
  EXPECT_NEAR(a.tx, b.tx, 1e-6);
  EXPECT_NEAR(a.ty, b.ty, 1e-6);
}

TEST(AffineParams, DecompositionAndCompositionAreInverse) {
  EXPECT_EQ(DecomposeAffine(AffineMatrix::Identity()), AffineParams());
  EXPECT_TRUE(ComposeAffine(AffineParams()).IsIdentity());

  AffineRotation turn;
  const AffineParams rotated = DecomposeAffine(AffineMatrix::RotationDegrees(30), &turn);
  EXPECT_NEAR(rotated.rotation, 30, 1e-9);
  EXPECT_EQ(rotated.horizontalScale, 1.0);
  EXPECT_EQ(rotated.horizontalSkew, 0.0);
  EXPECT_EQ(rotated.verticalSkew, 0.0);
  // The cosine and sine belong to the turn that undoes the rotation, so 30 degrees gives a sine of
  // -0.5.
  EXPECT_NEAR(turn.cosine, std::cos(-M_PI / 6), 1e-12);
  EXPECT_NEAR(turn.sine, std::sin(-M_PI / 6), 1e-12);

  const AffineParams scaled =
      DecomposeAffine(AffineMatrix::Scale(2, 3).Concat(AffineMatrix::Translation({7, 5})));
  EXPECT_EQ(scaled.horizontalScale, 2);
  EXPECT_EQ(scaled.verticalScale, 3);
  EXPECT_EQ(scaled.verticalOffset, 7);
  EXPECT_EQ(scaled.horizontalOffset, 5);
  EXPECT_EQ(scaled.rotation, 0);

  // A shear of 0.5 against a scale of 2 has the tangent 0.25, an angle of about 14.04 degrees.
  const AffineParams sheared = DecomposeAffine({1, 0, 0.5, 2, 0, 0});
  EXPECT_NEAR(sheared.horizontalSkew, std::atan(0.25) * 180 / M_PI, 1e-9);

  // Seeded matrices of scale, skew, rotation and offset come back.
  for (const AffineMatrix m :
       {AffineMatrix{1.2, 0.3, -0.4, 0.9, 10, -4}, AffineMatrix{-0.7, 0.2, 0.5, 1.5, -3, 8},
        AffineMatrix{0.5, -0.6, 0.6, 0.5, 0, 0}}) {
    // Matrices are compared, not parameters; the second has the determinant -1.15, so a mirroring
    // must survive too.
    ExpectNear(ComposeAffine(DecomposeAffine(m)), m);
  }
}

TEST(AffineParams, FitsCornersOfAnAffineImage) {
  const CornerSet source{DoublePoint{0, 0}, DoublePoint{0, 100}, DoublePoint{50, 100},
                         DoublePoint{50, 0}};
  const AffineMatrix m =
      AffineMatrix::RotationDegrees(20).Concat(AffineMatrix::Translation({3, 4}));
  CornerSet destination;
  // The map turns about this centre, so the fitted offset is the bare translation (3, 4).
  const DoublePoint centre(25, 50);
  for (size_t k = 0; k < 4; ++k) {
    const DoublePoint image = m.TransformPoint({source[k].v - centre.v, source[k].h - centre.h});
    destination[k] = {image.v + centre.v, image.h + centre.h};
  }
  DoublePoint size;
  DoublePoint first;
  const AffineParams params = FitAffineParameters(source, destination, &size, &first);
  EXPECT_NEAR(params.rotation, 20, 1e-9);
  EXPECT_NEAR(params.verticalOffset, 3, 1e-9);
  EXPECT_NEAR(params.horizontalOffset, 4, 1e-9);
  // Turned back by 20 degrees, the image has the source's extent again.
  EXPECT_NEAR(size.v, 50, 1e-9);
  EXPECT_NEAR(size.h, 100, 1e-9);
  EXPECT_EQ(first, destination[0]);
}

}  // namespace
}  // namespace gvf
