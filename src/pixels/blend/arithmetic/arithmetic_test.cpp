/*
 * Holds the blend arithmetic to a reference model and to fixed numbers. Byte products, mixes and
 * quotients are tried for all 65,536 pairs, the curves entry by entry, and the dissolve hash,
 * 15-bit fractions and colour interpolation at chosen values that show rounding and pinning.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/arithmetic/dissolve.h"
#include "pixels/blend/blend_curves.h"
#include "pixels/blend/fract15.h"
#include "pixels/blend/lerp_color.h"
#include "pixels/routines/tables/shared_tables.h"
#include "tests/support/blend_model.h"
#include "tests/support/pixel_tables.h"

namespace gvf::blend_test {
namespace {

using blend::Depth8;

TEST(BlendArithmetic, ProductsStepsAndQuotientsAreExactForAllBytes) {
  StartPixelTables();
  for (int a = 0; a < 256; ++a) {
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(Depth8::Mul(a, x), Product(a, x));
      ASSERT_EQ(Depth8::Mix(0, x, a), Product(a, x));
      // Mixing downward must round like the signed product, not only mixing upward from 0.
      ASSERT_EQ(Depth8::Mix(255, 255 - x, a), 255 + Product(a, -x));
      ASSERT_EQ(MulSigned255(a, -x), Product(a, -x));
      // This includes a zero divisor, which gives 0 for no part and 255 otherwise, and parts
      // larger than the whole, which pin at 255.
      ASSERT_EQ(Depth8::Quotient(a, x), Divide255(a, x));
    }
  }
}

TEST(BlendArithmetic, CurvesFollowTheirFormulas) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(kSoftLightLiftCurve[i], Nearest(255 * RealLift(i / 255.0))) << i;
    EXPECT_EQ(kMidtoneCurve[i], Product(i, 255 - i)) << i;
    EXPECT_NEAR(kDodgeGainTable[i], 32768.0 * 510 / (510 - i), 1.5) << i;
  }
  EXPECT_EQ(kSoftLightLiftCurve[1], 3);
  EXPECT_EQ(kSoftLightLiftCurve[64], 64);
  // The sum catches a shift in entries that the tolerance above would let pass.
  EXPECT_EQ(std::accumulate(kDodgeGainTable.begin(), kDodgeGainTable.end(), 0), 11632743);
}

TEST(BlendArithmetic, DissolveHashesThePosition) {
  // A DissolveRow fetches the noise table's address when it is constructed, so the tables are
  // started first.
  StartPixelTables();
  EXPECT_EQ(blend::DissolveRow(200).NoiseIndex(100), 4460);
  const struct {
    uint32_t y, x, index;
    uint8_t noise;
  } kCases[] = {{0, 0, 7270, 118}, {0, 1, 4760, 203}, {1, 0, 10415, 109}};
  for (const auto& [y, x, index, noise] : kCases) {
    const blend::DissolveRow row(y);
    // For row 0 the hash is 12345 >> 3 = 1543, and column 0 gives (1543 * 20077 + 12345) >> 3 =
    // 3873894 before the modulo.
    EXPECT_EQ(row.NoiseIndex(x), index);
    EXPECT_TRUE(row.TakesSource(x, noise));
    // The comparison is inclusive: noise 118 yields to weight 118 but not to 117.
    EXPECT_FALSE(row.TakesSource(x, noise - 1));
  }
}

TEST(BlendArithmetic, MakeFract15RoundsAndPins) {
  EXPECT_EQ(MakeFract15(1, 2), 16384);
  EXPECT_EQ(MakeFract15(1, 3), 10923);
  // The exact value is just below 32767.5, so a fraction under one stays below 32768.
  EXPECT_EQ(MakeFract15(65534, 65535), 32767);
  EXPECT_EQ(MakeFract15(5, 5), 32768);
  // Something over zero counts as one, nothing over zero as none.
  EXPECT_EQ(MakeFract15(5, 0), 32768);
  EXPECT_EQ(MakeFract15(0, 0), 0);
}

TEST(BlendArithmetic, LerpColorRoundsAndPinsEachByte) {
  constexpr NativeQuad kFrom = NativeQuad::FromRGB(0, 101, 200, 255);
  constexpr NativeQuad kTo = NativeQuad::FromRGB(255, 100, 50, 0);
  // Halves round up: 127.5 becomes 128 and 100.5 becomes 101.
  EXPECT_EQ(LerpColor(kFrom, kTo, 0.5), NativeQuad::FromRGB(128, 101, 125, 128));
  // The factor itself is not pinned, only the result: 101 - 2 = 99, while 200 - 300 ends at 0.
  EXPECT_EQ(LerpColor(kFrom, kTo, 2), NativeQuad::FromRGB(255, 99, 0, 0));
  EXPECT_EQ(LerpColor(kFrom, kTo, -1e30), NativeQuad::FromRGB(0, 255, 255, 255));
}

}  // namespace
}  // namespace gvf::blend_test
