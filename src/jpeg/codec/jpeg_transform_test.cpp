/*
 * Checks the codec's inverse and forward 8 by 8 transforms against double-precision sums of
 * cosines and against figures worked by hand. Coefficients lie in natural order while the inverse
 * scale lies in zig-zag order, so Inverse pairs the two before it calls the plain transform. The
 * accuracy and pruning tests go through that helper, and another test ties the fast form to the
 * plain one bit for bit. Each random test seeds its own generator, so none depends on the order of
 * running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"

namespace gvf {
namespace {

// The cosine sum needs the zero frequency weighted by 1/√2 in each direction: a lone DC of 8 gives
// 8 × 1/2 / 4 + 128 = 129.
double C(int u) { return u == 0 ? std::numbers::sqrt2 / 2 : 1.0; }

// The textbook inverse transform of dequantised coefficients in natural order.
double ExactSample(const double* coefficients, int x, int y) {
  double sum = 0;
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u)
      sum += C(u) * C(v) * coefficients[v * 8 + u] *
             std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
             std::cos((2 * y + 1) * v * std::numbers::pi / 16);
  return sum / 4 + 128;
}

// Samples of a block whose natural coefficients are `c` (quantiser 1), through the codec's path.
std::array<uint8_t, 64> Inverse(const std::array<int32_t, 64>& c, int lastColumn, int lastRow) {
  const auto& scale = JPEGInverseScale();
  int32_t work[64] = {};
  // The transform expects its scale already multiplied in. Here k counts in zig-zag order, so
  // scale[k] belongs to the coefficient at kJPEGNatural[k]: k = 2 scales natural index 8, the
  // first of the second row.
  for (int k = 0; k < 64; ++k) work[kJPEGNatural[k]] = c[kJPEGNatural[k]] * int32_t(scale[k]);
  std::array<uint8_t, 64> out{};
  JPEGInverseDCTPlain(work, lastColumn, lastRow, false, out.data(), nullptr, 8);
  return out;
}

TEST(InverseDCT, StaysWithinOneOfTheExactTransform) {
  std::mt19937 random(7);
  double worst = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<int32_t, 64> c{};
    double exact[64];
    const int terms = 1 + trial % 20;
    // The index is a zig-zag one: every third trial draws from all 64 positions, the others from
    // the 21 lowest frequencies. A position drawn twice keeps its later value.
    std::uniform_int_distribution<int> index(0, trial % 3 == 0 ? 63 : 20), value(-300, 300);
    for (int t = 0; t < terms; ++t) c[kJPEGNatural[index(random)]] = value(random);
    c[0] = value(random) * 2;
    for (int n = 0; n < 64; ++n) exact[n] = c[n];
    const auto samples = Inverse(c, 7, 7);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The codec's samples stop at 0 and 255, so the exact value must be clamped too, or each
        // saturated sample would count as an error.
        const double expected = std::clamp(ExactSample(exact, x, y), 0.0, 255.0);
        worst = std::max(worst, std::abs(samples[y * 8 + x] - expected));
      }
  }
  // The exact value is not rounded, so rounding to a whole sample alone can use up 0.5 of this
  // limit.
  EXPECT_LT(worst, 1.0);
  RecordProperty("worst", std::to_string(worst));
}

TEST(InverseDCT, DCOnlyBlocksAreFlat) {
  // d × q of 0, 8 and 1016 give 128, 129 and 255; far beyond the range it clamps.
  for (const auto& [dq, expected] :
       {std::pair{0, 128}, {8, 129}, {1016, 255}, {5000, 255}, {-1100, 0}}) {
    // 32768 is the inverse scale of the DC position, and a DC alone adds an eighth of itself to
    // 128: 1016 / 8 + 128 = 255.
    int32_t work[64] = {dq * 32768};
    uint8_t out[64];
    JPEGInverseDCT(work, 0, 0, false, out, nullptr, 8);
    for (uint8_t sample : out) ASSERT_EQ(sample, expected) << dq;
  }
  // 4000 / 8 + 128 = 628 is far above white, so the eleven-bit output must stop at its top value,
  // 2047.
  int32_t work[64] = {4000 * 32768};
  uint16_t out[64];
  JPEGInverseDCT(work, 0, 0, true, nullptr, out, 8);
  EXPECT_EQ(out[0], 2047);
}

TEST(InverseDCT, PrunedEqualsUnpruned) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 500; ++trial) {
    // Trial 10 gives lastRow 2 and lastColumn 1; 64 trials in a row cover every shape.
    // Coefficients past these bounds stay zero, which is what entitles the transform to skip them.
    const int lastRow = trial % 8, lastColumn = (trial / 8) % 8;
    std::array<int32_t, 64> c{};
    std::uniform_int_distribution<int> value(-200, 200);
    for (int y = 0; y <= lastRow; ++y)
      for (int x = 0; x <= lastColumn; ++x) c[y * 8 + x] = value(random);
    ASSERT_EQ(Inverse(c, lastColumn, lastRow), Inverse(c, 7, 7)) << trial;
  }
}

// The fast form against the plain one, for every shape of block and both sample depths.
TEST(InverseDCT, FastFormEqualsThePlainOne) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int32_t> value(-3000000, 3000000);
  for (int trial = 0; trial < 2000; ++trial) {
    const int lastRow = trial % 8, lastColumn = (trial / 8) % 8;
    // Every third trial is eleven-bit. As 3 and 64 share no factor, 192 trials pair each block
    // shape with both depths.
    const bool eleven = trial % 3 == 0;
    int32_t work[64] = {}, copy[64];
    for (int y = 0; y <= lastRow; ++y)
      for (int x = 0; x <= lastColumn; ++x) work[y * 8 + x] = value(random) * (trial % 7 + 1);
    // The copy is taken before either form runs, so the comparison holds even if a transform uses
    // its input as scratch space.
    std::copy_n(work, 64, copy);
    uint8_t fast8[64], plain8[64];
    uint16_t fast16[64], plain16[64];
    JPEGInverseDCT(work, lastColumn, lastRow, eleven, fast8, fast16, 8);
    JPEGInverseDCTPlain(copy, lastColumn, lastRow, eleven, plain8, plain16, 8);
    if (eleven)
      ASSERT_TRUE(std::equal(fast16, fast16 + 64, plain16)) << trial;
    else
      ASSERT_TRUE(std::equal(fast8, fast8 + 64, plain8)) << trial;
  }
}

// The entries follow from A(0) = 1 and A(u) = √2 cos(uπ/16): A(1) is about 1.387, and 32768 /
// 1.387 gives about 23624.
TEST(InverseDCT, ScaleTableHasItsStatedEntries) {
  const auto& scale = JPEGInverseScale();
  EXPECT_EQ(scale[0], 32768u);
  EXPECT_EQ(scale[63], 430476u);  // natural index 63
  EXPECT_EQ(scale[1], 23624u);    // natural index 1
}

TEST(ForwardDCT, StaysWithinAQuarterOfTheExactCoefficient) {
  std::mt19937 random(5);
  double worst = 0;
  for (const bool wide : {false, true}) {
    JPEGComponent component;
    component.rowStride = 8;
    component.elevenBit = wide;
    component.samples.resize(64);
    component.samples11.resize(64);
    for (int trial = 0; trial < 500; ++trial) {
      std::uniform_int_distribution<int> sample(0, 255);
      double pixels[64];
      for (int i = 0; i < 64; ++i) {
        const int s = sample(random);
        component.samples[i] = static_cast<uint8_t>(s);
        // The wide path takes 8.8 fixed point, so a sample of 128 is stored as 32768 and both
        // depths stand for the same pixels.
        component.samples11[i] = static_cast<uint16_t>(s * 256);
        pixels[i] = s - 128.0;
      }
      int32_t work[64];
      JPEGForwardDCT(component, 0, 0, work);
      const auto& scale = JPEGForwardScale();
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
          double exact = 0;
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
              exact += pixels[y * 8 + x] * std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                       std::cos((2 * y + 1) * v * std::numbers::pi / 16);
          exact *= C(u) * C(v) / 4;
          // The forward transform leaves its scale in the result: work holds the coefficient times
          // 2 × scale, that is 2^19 A(u) A(v). Dividing in double keeps the fraction that the
          // limit of a quarter is about.
          const double ours = work[v * 8 + u] / (2.0 * scale[v * 8 + u]);
          worst = std::max(worst, std::abs(ours - exact));
        }
    }
  }
  EXPECT_LT(worst, 0.25);
  RecordProperty("worst", std::to_string(worst));
}

// 128 becomes 0 once the level is shifted, so even the DC must be exactly 0, with no rounding bias
// left over.
TEST(ForwardDCT, UniformMidGreyHasNoCoefficients) {
  JPEGComponent component;
  component.rowStride = 8;
  component.samples.assign(64, 128);
  int32_t work[64];
  JPEGForwardDCT(component, 0, 0, work);
  for (int32_t value : work) EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace gvf
