/*
 * Compares the convolution with a plain reference and its 8-bit loops with each other, and pins
 * down when the symmetry flag is recomputed. The kernel is shared state that outlives a test, so
 * each case stores its own before calling a pass. Expected planes must match exactly, float
 * included, so the reference adds its terms in the same order and rounds after each pass as the
 * code under test does.
 */
#include <gmock/gmock.h>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::ElementsAre;

template <class Sample>
class Convolution : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t, float>;
TYPED_TEST_SUITE(Convolution, Depths);

// The 2-D convolution sample by sample: rows first, each rounded as the passes round.
template <class Sample>
std::vector<Sample> NaiveSeparable(const MarginPlane<Sample>& in, const std::vector<int32_t>& w,
                                   int32_t rows, int32_t cols) {
  const int32_t r = static_cast<int32_t>(w.size() / 2);
  const auto pass = [&](auto at) {
    if constexpr (std::is_same_v<Sample, float>) {
      float sum = 0;
      for (int32_t i = 0; i <= 2 * r; ++i) sum += static_cast<float>(w[i]) * at(i - r);
      return sum * (1.0f / 256);
    } else {
      uint32_t sum = 128;
      for (int32_t i = 0; i <= 2 * r; ++i) sum += static_cast<uint32_t>(w[i]) * at(i - r);
      return static_cast<Sample>(sum >> 8);
    }
  };
  // Holds r rows above and below the piece, because the second pass reads them; filtering only the
  // piece itself would leave those taps unset.
  MarginPlane<Sample> across(rows, cols, r);
  for (int32_t y = -r; y < rows + r; ++y) {
    for (int32_t x = 0; x < cols; ++x) across(y, x) = pass([&](int32_t k) { return in(y, x + k); });
  }
  std::vector<Sample> out;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x)
      out.push_back(pass([&](int32_t k) { return across(y + k, x); }));
  }
  return out;
}

TYPED_TEST(Convolution, EqualsTheNaiveSumWithUnequalSteps) {
  using Sample = TypeParam;
  Random random(2);
  // Radii 0, 1, 3 and 7. At 8 bits the first copies, the second takes a symmetric loop, and the
  // two lopsided ones take the general form.
  for (const std::vector<int32_t>& weights :
       {std::vector<int32_t>{256},
        {64, 128, 64},
        {1, 10, 35, 64, 36, 10, 100},
        {3, 8, 17, 28, 38, 42, 38, 28, 17, 8, 3, 4, 10, 12, 4}}) {
    const int32_t r = static_cast<int32_t>(weights.size() / 2);
    kFilterKernels.setSeparableKernel(weights.data(), r);
    MarginPlane<Sample> in(4, 11, r, 2);
    in.Randomize(random);
    MarginPlane<Sample> out(4, 11, 0, 5);
    // Sized by the source's samples per row, since the scratch shares the source's step and not
    // the destination's.
    std::vector<Sample> scratch(static_cast<size_t>(4 + 2 * r) * in.rowSamples);
    kFilterKernels.setScratchRow(17, 0, scratch.data());
    ByDepth<Sample>(kFilterKernels.convolveSeparable8, kFilterKernels.convolveSeparable16,
                    kFilterKernels.convolveSeparableF32)(in.First(), out.First(), 4, 11,
                                                         in.RowBytes(), out.RowBytes());
    EXPECT_EQ(out.Band(), NaiveSeparable(in, weights, 4, 11)) << r;
  }
}

TEST(Convolution, SymmetricLoopsEqualTheGeneralForm) {
  Random random(9);
  // Radii 1 to 6 reach the unrolled loops, 7 and 8 the loop for any radius. The random weights
  // need not sum to 256, so results may wrap at 8 bits, but both forms take the same 32-bit sum
  // and wrap alike.
  for (int32_t r = 1; r <= 8; ++r) {
    std::vector<int32_t> weights(2 * r + 1);
    for (int32_t i = 0; i <= r; ++i) weights[i] = weights[2 * r - i] = random.Int(0, 40);
    MarginPlane<uint8_t> in(3, 70, r);
    in.Randomize(random);
    MarginPlane<uint8_t> fast(3, 70, 0);
    MarginPlane<uint8_t> plain(3, 70, 0);
    for (const bool rows : {true, false}) {
      const auto pass = rows ? kFilterKernels.convolveRows8 : kFilterKernels.convolveColumns8;
      const int32_t identity[] = {256};
      // Storing another kernel first forces the flag to be computed again. Without it the second
      // round would find its weights already stored, return early and keep the false flag left by
      // the first.
      kFilterKernels.setSeparableKernel(identity, 0);
      kFilterKernels.setSeparableKernel(weights.data(), r);
      ASSERT_TRUE(KernelParams().kernelSymmetric);
      pass(in.First(), fast.First(), 3, 70, in.RowBytes(), fast.RowBytes());
      // The same weights, seen as asymmetric: stored with one changed and then restored, the
      // flag stays as it was computed for the changed list.
      weights[0] += 1;
      kFilterKernels.setSeparableKernel(weights.data(), r);
      weights[0] -= 1;
      KernelParams().weights[0] = weights[0];
      ASSERT_FALSE(KernelParams().kernelSymmetric);
      pass(in.First(), plain.First(), 3, 70, in.RowBytes(), plain.RowBytes());
      ASSERT_EQ(fast.Band(), plain.Band()) << r << rows;
    }
  }
}

TEST(Convolution, StoringTheSameKernelKeepsItsFlag) {
  const int32_t lopsided[] = {1, 2, 3};
  kFilterKernels.setSeparableKernel(lopsided, 1);
  // A deliberately wrong flag shows whether the next call recomputes it: it must return early and
  // leave `true` standing.
  KernelParams().kernelSymmetric = true;
  kFilterKernels.setSeparableKernel(lopsided, 1);
  EXPECT_TRUE(KernelParams().kernelSymmetric);
  uint16_t taps = 0;
  uint32_t sum = 0;
  kFilterKernels.getKernelLimits(taps, sum);
  EXPECT_EQ(taps, 101);
  EXPECT_EQ(sum, 256u);

  const int32_t spread[] = {64, 128, 64};
  kFilterKernels.setSeparableKernel(spread, 1);
  const uint8_t in[] = {0, 0, 255, 0, 0};
  uint8_t out[3] = {};
  // Starting at in + 1 leaves one sample of margin on both sides. The centre gives (128 * 255 +
  // 128) >> 8 = 128, its neighbours (64 * 255 + 128) >> 8 = 64.
  kFilterKernels.convolveRows8(in + 1, out, 1, 3, 5, 3);
  EXPECT_THAT(out, ElementsAre(64, 128, 64));
}

}  // namespace
}  // namespace gvf
