/*
 * Checks affine matrices, and the quadrilaterals that are moved by them, against hand-computed
 * points. One skewing matrix with an offset serves several tests, because it mixes both axes and
 * so exposes swapped coordinates or a wrong order of concatenation. Points and DoubleRects are
 * written v first. Most results are compared exactly, with tolerances where trigonometry or
 * division rounds.
 */
#include "foundation/geometry/affine_matrix.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/quadrilateral.h"
#include "foundation/geometry/subpixel.h"
#include "foundation/math/trigonometry.h"

namespace gvf {
namespace {

// The determinant is 2 * 0.5 - (-3) * 1 = 4, a power of two, so the inverse has no rounding and
// its product can be tested for exact identity.
constexpr AffineMatrix kSkew = {2, 1, -3, 0.5, 7, -9};

TEST(AffineMatrix, ConcatenatesInOrderAndInverts) {
  const AffineMatrix next = {0.5, -2, 4, 3, 1, 6};
  const DoublePoint point(5, 11);
  // v = 1 * 11 + 0.5 * 5 - 9 = 4.5 and h = 2 * 11 - 3 * 5 + 7 = 14.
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
  // An angle just off a quarter turn goes through sine and cosine and must join the exact case
  // smoothly: 0.001 degrees moves this point by about 4e-5.
  EXPECT_LT((turned(90.001) - turned(90)).Length(), 1e-4);
}

TEST(AffineMatrix, RectilinearMeansScaledOrExchangedButNotBoth) {
  // Built from radians on purpose, so that a and d are tiny but not zero.
  const AffineMatrix quarterTurn = AffineMatrix::Rotation(90 * kRadiansPerDegree);
  EXPECT_TRUE(quarterTurn.IsRectilinear());
  EXPECT_TRUE(AffineMatrix::Scale(-3, 0.5).IsRectilinear());
  EXPECT_FALSE(quarterTurn.Concat(AffineMatrix::Scale(2, 2)).IsRectilinear());
  EXPECT_FALSE(AffineMatrix::Scale(0, 1).IsRectilinear());
}

TEST(AffineMatrix, MapsOneRectangleOntoAnother) {
  const VRect source(1, 2, 11, 22);
  const VRect mirrored(100, 240, 105, 200);
  // The width goes from 20 to -40 and the height from 10 to 5, so h is scaled by -2 and v by 0.5.
  const AffineMatrix matrix = AffineMatrix::RectToRect(source, mirrored);
  EXPECT_EQ(matrix.TransformPoint({1, 2}), DoublePoint(100, 240));
  EXPECT_EQ(matrix.TransformPoint({11, 22}), DoublePoint(105, 200));
  EXPECT_THROW(AffineMatrix::RectToRect(VRect(3, 0, 3, 9), source), Quellmark::StringException);
}

TEST(Quadrilateral, FollowsAMatrixCornerByCorner) {
  const GRect rect(0, 0, 10, 20);
  Quadrilateral quad(rect);
  quad.Transform(kSkew);
  // The GRect spans 10 in h and 20 in v, so corner 1 lies at h = 10, and the axes must be
  // exchanged before a DoubleRect can stand for it.
  EXPECT_EQ(quad.corners[1], kSkew.TransformPoint({0, 10}));
  EXPECT_EQ(quad.Center(), kSkew.TransformPoint({10, 5}));
  EXPECT_EQ(quad.Bounds(), DoubleRect(-9, -53, 11, 27));
  EXPECT_EQ(quad.Bounds(), TransformBounds(DoubleRect(SwapRectAxes(rect)), kSkew));
}

TEST(Quadrilateral, HandlesLimitsAndParallelograms) {
  const Quadrilateral quad(DoubleRect(0, 0, 10, 20));
  // Handle 6 is the middle of the edge between corners[1] and corners[2], 0 the center and 3
  // corners[2]. Handle 9 returns the point passed in, while an unknown number such as 42 falls
  // back to the center.
  EXPECT_EQ(quad.HandlePoint(6, {}), DoublePoint(5, 20));
  EXPECT_EQ(quad.HandlePoint(0, {}), DoublePoint(5, 10));
  EXPECT_EQ(quad.HandlePoint(3, {}), DoublePoint(10, 20));
  EXPECT_EQ(quad.HandlePoint(9, {7, 8}), DoublePoint(7, 8));
  EXPECT_EQ(quad.HandlePoint(42, {7, 8}), DoublePoint(5, 10));
  EXPECT_EQ((QuadRecord{quad, 2, {}}).HandlePoint(true), DoublePoint(5, 10));
  EXPECT_EQ((QuadRecord{quad, 2, {}}).HandlePoint(false), DoublePoint(0, 20));

  // The height is just 29999.7, yet it must count as too large, so comparing the plain difference
  // with 30000 would not do.
  EXPECT_TRUE(QuadBoundsTooLarge({0.5, 0, 30000.2, 10}));
  EXPECT_FALSE(QuadBoundsTooLarge({0, 0, 30000, 10}));

  Quadrilateral skewed = quad;
  skewed.Transform(kSkew);
  skewed.corners[2] = {1000, 1000};  // The third corner does not enter.
  const DoubleRect bounds(4, 6, 8, 16);
  // Three corners fix an affine mapping: the top left, top right and bottom left of `bounds` go to
  // corners 0, 1 and 3.
  const AffineMatrix matrix = skewed.ParallelogramMatrix(bounds);
  const auto expectNear = [](DoublePoint actual, DoublePoint expected) {
    EXPECT_NEAR(actual.v, expected.v, 1e-9);
    EXPECT_NEAR(actual.h, expected.h, 1e-9);
  };
  expectNear(matrix.TransformPoint(bounds.TopLeft()), skewed.corners[0]);
  expectNear(matrix.TransformPoint({4, 16}), skewed.corners[1]);
  expectNear(matrix.TransformPoint({8, 6}), skewed.corners[3]);
  EXPECT_THROW(skewed.ParallelogramMatrix({4, 6, 4, 16}), Quellmark::StringException);
}

TEST(Quadrilateral, CornersSnapAwayFromTheirNeighbours) {
  struct Case {
    double previous, corner, next;
    int32_t snapped;
  };
  // The fractions make the direction visible: 5.2 goes up to 6 and 5.7 down to 5, against plain
  // rounding, when the corner is an extreme. The last row saturates.
  const Case cases[] = {
      {1, 5.2, 2, 6},    // the largest: up
      {9, 5.7, 2, 5},    // below the previous, which is the largest: down
      {2, 5.7, 9, 6},    // below the next only: to the nearest
      {5.2, 5.2, 1, 5},  // level with the previous: to the nearest
      {0, -3e9, 0, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundMiddle(c.previous, c.corner, c.next), c.snapped) << c.corner;
  }
  // Each coordinate against the same one of the corner before and the corner after.
  Quadrilateral quad;
  quad.corners = {{{0.4, 0.6}, {-1.3, 19.2}, {9.5, 21.7}, {12.1, -0.4}}};
  EXPECT_EQ(quad.SnappedCorner(2), VPoint(10, 22));
  // The neighbours wrap around: corner 0 has corner 3 before it. Neither coordinate is an extreme,
  // so 0.4 and 0.6 go to the nearest.
  EXPECT_EQ(quad.SnappedCorner(0), VPoint(0, 1));
}

}  // namespace
}  // namespace gvf
