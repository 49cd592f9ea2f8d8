/*
 * Checks the byte arithmetic exhaustively against rounded floating-point division, and the helpers
 * for packed pixels and for division by a multiplier against known or computed results. The three
 * tests share no state and can run in any order. Only the division test draws random input, on top
 * of fixed boundary values.
 */
#include "pixels/routines/sample_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pixels/routines/invariant_division.h"
#include "pixels/routines/native_quad.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(SampleMath, ByteProductsRoundToNearest) {
  for (int product = 0; product <= 255 * 255; ++product) {
    // No product lies halfway between two quotients, because 255 is odd, so the way lround treats
    // ties does not matter.
    ASSERT_EQ(Div255(product), std::lround(product / 255.0)) << product;
    ASSERT_EQ(Div255InLane(product), Div255(product)) << product;
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(Mul255(a, b), std::lround(a * b / 255.0));
      // This holds because the magnitude is what gets rounded: weight 1 with difference -128 gives
      // -1, as Mul255(1, 128) gives 1.
      ASSERT_EQ(MulSigned255(a, -b), -Mul255(a, b));
      for (int weight = 0; weight < 256; ++weight) {
        ASSERT_EQ(Lerp255(a, b, weight), a + MulSigned255(weight, b - a));
        ASSERT_EQ(Lerp255(a, b, weight), std::lround((a * (255 - weight) + b * weight) / 255.0));
        ASSERT_EQ(Lerp255InLane(a, b, weight), Lerp255(a, b, weight));
      }
    }
  }
}

TEST(NativeQuad, KeepsBlueFirstAndAlphaLast) {
  const NativeQuad quad = NativeQuad::FromRGB(1, 2, 3, 4);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&quad);
  EXPECT_EQ(quad.Word(), 0x04010203u);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(*NativeQuadChannelByte(bytes, channel), channel + 1);
  }
  EXPECT_EQ(*NativeQuadChannelByte(bytes, -1), 4);
}

TEST(InvariantDivision, EqualsTheDivisionOperator) {
  Random random;
  for (const uint32_t divisor :
       {1u, 2u, 3u, 7u, 255u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, ~0u}) {
    std::vector<uint32_t> dividends = {0, divisor - 1, divisor, 0x7FFFFFFF, 0x80000001, ~0u};
    // The shift count runs through 0..31, so small dividends are tried as well as large ones.
    for (int i = 0; i < 2000; ++i) dividends.push_back(random.Bits32() >> i % 32);
    for (const uint32_t dividend : dividends) {
      ASSERT_EQ(ComputeDivisionMagic(divisor).Divide(dividend), dividend / divisor);
      const auto signedDividend = static_cast<int32_t>(dividend);
      const auto signedDivisor = static_cast<int32_t>(divisor);
      // Dividing in 64 bits avoids the overflow of -2^31 / -1.
      ASSERT_EQ(ComputeSignedDivisionMagic(signedDivisor).Divide(signedDividend),
                static_cast<int32_t>(int64_t{signedDividend} / signedDivisor));
    }
  }
  EXPECT_EQ(ComputeDivisionMagic(255).multiplier, 16843010u);
  EXPECT_EQ(ComputeSignedDivisionMagic(255).multiplier, 2155905153u);
  EXPECT_EQ(IntPow(2, 62), 0x1p62);
  EXPECT_EQ(IntPow(4, -3), 1.0 / 64);
}

}  // namespace
}  // namespace gvf
