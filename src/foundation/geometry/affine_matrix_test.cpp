#include "foundation/geometry/affine_matrix.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/quadrilateral.h"
#include "foundation/math/trigonometry.h"

namespace gvf {
namespace {

constexpr AffineMatrix kSkew = {2, 1, -3, 0.5, 7, -9};

TEST(AffineMatrix, ConcatenatesInOrderAndInverts) {
  const AffineMatrix next = {0.5, -2, 4, 3, 1, 6};
  const DoublePoint point(5, 11);
  EXPECT_EQ(kSkew.TransformPoint(point), DoublePoint(4.5, 14));
  EXPECT_EQ(kSkew.Concat(next).TransformPoint(point), next.TransformPoint({4.5, 14}));
  EXPECT_TRUE(kSkew.Concat(kSkew.Inverted()).IsIdentity());
  EXPECT_EQ(AffineMatrix::Scale(1e-4, 1e-4).Inverted(), (AffineMatrix{0, 0, 0, 0, 0, 0}));
}

TEST(AffineMatrix, QuarterTurnsInDegreesAreExact) {
  const DoublePoint point(1, 2);
  const auto turned = [&](double degrees) {
    return AffineMatrix::RotationDegrees(degrees).TransformPoint(point);
  };
  EXPECT_EQ(turned(720), point);
  EXPECT_EQ(turned(90), DoublePoint(2, -1));
  EXPECT_EQ(turned(-180), DoublePoint(-1, -2));
  EXPECT_EQ(turned(270), DoublePoint(-2, 1));
  EXPECT_LT((turned(90.001) - turned(90)).Length(), 1e-4);
}

TEST(AffineMatrix, RectilinearMeansScaledOrExchangedButNotBoth) {
  const AffineMatrix quarterTurn = AffineMatrix::Rotation(90 * kRadiansPerDegree);
  EXPECT_TRUE(quarterTurn.IsRectilinear());
  EXPECT_TRUE(AffineMatrix::Scale(-3, 0.5).IsRectilinear());
  EXPECT_FALSE(quarterTurn.Concat(AffineMatrix::Scale(2, 2)).IsRectilinear());
  EXPECT_FALSE(AffineMatrix::Scale(0, 1).IsRectilinear());
}

TEST(AffineMatrix, MapsOneRectangleOntoAnother) {
  const VRect source(1, 2, 11, 22);
  const VRect mirrored(100, 240, 105, 200);
  const AffineMatrix matrix = AffineMatrix::RectToRect(source, mirrored);
  EXPECT_EQ(matrix.TransformPoint({1, 2}), DoublePoint(100, 240));
  EXPECT_EQ(matrix.TransformPoint({11, 22}), DoublePoint(105, 200));
  EXPECT_THROW(AffineMatrix::RectToRect(VRect(3, 0, 3, 9), source), Quellmark::StringException);
}

TEST(Quadrilateral, FollowsAMatrixCornerByCorner) {
  const GRect rect(0, 0, 10, 20);
  Quadrilateral quad(rect);
  quad.Transform(kSkew);
  EXPECT_EQ(quad.corners[1], kSkew.TransformPoint({0, 10}));
  EXPECT_EQ(quad.Center(), kSkew.TransformPoint({10, 5}));
  EXPECT_EQ(quad.Bounds(), DoubleRect(-9, -53, 11, 27));
  EXPECT_EQ(quad.Bounds(), TransformBounds(DoubleRect(SwapRectAxes(rect)), kSkew));
}

}  // namespace
}  // namespace gvf
