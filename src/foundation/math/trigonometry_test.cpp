/*
 * Compares the fixed-point functions with the standard library over wide ranges, and checks exact
 * results at the axes, the integer limits and the ends of the angle range.
 */
#include "foundation/math/trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(Trigonometry, SineAndCosineFollowTheLibrary) {
  // The step 37 does not divide an octant's 51472 units, so the samples fall at different places
  // in successive octants.
  for (Fixed angle = -2 * kFixedPi; angle <= 2 * kFixedPi; angle += 37) {
    // The tolerance has to cover the rounded pi: two half turns give a sine of 0 here, but the
    // library sees 6.283203125 and answers about 1.8e-5.
    ASSERT_NEAR(FractAsDouble(FractSin(angle)), std::sin(FixedAsDouble(angle)), 2e-5) << angle;
    ASSERT_NEAR(FractAsDouble(FractCos(angle)), std::cos(FixedAsDouble(angle)), 3e-5) << angle;
  }
  EXPECT_EQ(FractSin(kFixedHalfPi), kFractOne);
  EXPECT_EQ(FractSin(-kFixedHalfPi), -kFractOne);
  EXPECT_EQ(FractSin(INT32_MIN), FractSin(INT32_MIN % (2 * kFixedPi)));
  EXPECT_EQ(FractCos(INT32_MAX), FractCos(INT32_MAX % (2 * kFixedPi)));
}

TEST(Trigonometry, ArctangentFollowsTheLibrary) {
  Random random;
  for (int trial = 0; trial < 5000; ++trial) {
    const int32_t x = random.Int(INT32_MIN, INT32_MAX);
    const int32_t y = random.Int(INT32_MIN, INT32_MAX);
    ASSERT_NEAR(FixedAsDouble(FixedATan2(x, y)), std::atan2(y, x), 5e-5) << x << ", " << y;
  }
  EXPECT_EQ(FixedATan2(kFixedOne, -kFixedOne), -kFixedQuarterPi);
  EXPECT_EQ(FixedATan2(0, kFixedOne), kFixedHalfPi);
  EXPECT_EQ(FixedATan2(INT32_MIN, 0), kFixedPi);
  EXPECT_EQ(FixedATan2(0, 0), 0);
}

TEST(Trigonometry, SlopesGiveBackTheirAngles) {
  EXPECT_EQ(SlopeFromAngle(45), -kFixedOne);
  // 90 passes whichever sign its huge slope has, since -90 + 180 is 90 too.
  for (int16_t degrees = 0; degrees < 180; ++degrees) {
    EXPECT_EQ(AngleFromSlope(SlopeFromAngle(degrees)), degrees);
  }
}

TEST(Trigonometry, NormalizesAnyAngle) {
  const double kCases[][2] = {{-180, 180}, {540, 180},    {-190, 170}, {181, -179},
                              {1e18, -80}, {INFINITY, 0}, {NAN, 0}};
  for (const auto& [angle, expected] : kCases) EXPECT_EQ(NormalizeAngle(angle), expected) << angle;
}

}  // namespace
}  // namespace gvf
