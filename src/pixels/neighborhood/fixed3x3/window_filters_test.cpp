/*
 * Checks the window kernels, called through kFilterKernels, against plain recomputations or bands
 * worked out by hand. A test fills a MarginPlane whose margin covers the kernel's reach, runs the
 * kernel into separate output and compares the two. Around and Naive evaluate a formula sample by
 * sample, apart from the kernels' own loops. Maps, levels and taps reach the kernels as shared
 * parameters holding addresses, so they are set before the calls and what they point to must stay
 * alive until the calls return.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "tests/support/margin_plane.h"

namespace gvf {
namespace {

using testing::Each;

template <class Sample>
class WindowFilters : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(WindowFilters, Depths);

// The nine samples around (y, x), row by row.
template <class Sample>
std::array<int32_t, 9> Around(const MarginPlane<Sample>& in, int32_t y, int32_t x) {
  std::array<int32_t, 9> v;
  // Index 5 gives row offset 5 / 3 - 1 = 0 and column offset 5 % 3 - 1 = 1, the sample to the
  // right; index 4 is the centre.
  for (int32_t i = 0; i < 9; ++i) v[i] = in(y + i / 3 - 1, x + i % 3 - 1);
  return v;
}

template <class Sample>
std::vector<Sample> Naive(const MarginPlane<Sample>& in,
                          int32_t (*formula)(const std::array<int32_t, 9>&)) {
  std::vector<Sample> out;
  for (int32_t y = 0; y < in.rows; ++y) {
    for (int32_t x = 0; x < in.cols; ++x) {
      out.push_back(static_cast<Sample>(
          std::clamp<int32_t>(formula(Around(in, y, x)), 0, SampleTraits<Sample>::kFull)));
    }
  }
  return out;
}

int32_t Cross(const std::array<int32_t, 9>& v) { return v[1] + v[3] + v[5] + v[7]; }
int32_t Corners(const std::array<int32_t, 9>& v) { return v[0] + v[2] + v[6] + v[8]; }

TYPED_TEST(WindowFilters, EqualTheirFormulasAtEveryLevel) {
  using Sample = TypeParam;
  using Formula = int32_t (*)(const std::array<int32_t, 9>&);
  const auto& k = kFilterKernels;
  // The third choice of ByDepth is the float kernel, null here because these filters are run at
  // the two integer depths alone.
  const std::pair<RowKernel<Sample>*, Formula> cases[] = {
      {ByDepth<Sample>(k.blur8, k.blur16, nullptr),
       [](const auto& v) { return (Cross(v) + 4 * v[4] + 4) >> 3; }},
      {ByDepth<Sample>(k.blurMore8, k.blurMore16, nullptr),
       [](const auto& v) { return (Corners(v) + 2 * (Cross(v) + v[4]) + 7) / 14; }},
      {ByDepth<Sample>(k.sharpen8, k.sharpen16, nullptr),
       [](const auto& v) { return (8 * v[4] - Cross(v) + 2) >> 2; }},
      {ByDepth<Sample>(k.sharpenMore8, k.sharpenMore16, nullptr),
       [](const auto& v) { return (12 * v[4] - Cross(v) - Corners(v) + 2) >> 2; }},
  };
  Random random(4);
  MarginPlane<Sample> in(5, 23, 1, 1);
  for (int32_t round = 0; round < 3; ++round) {
    // Full level everywhere gives the largest blur sums, and each formula must return it
    // unchanged.
    if (round == 0) in.Fill([](int32_t, int32_t) { return SampleTraits<Sample>::kFull; });
    // Inside the plane the checkerboard drives Sharpen past both ends: at 8 bits, 255 among zeros
    // gives (2040 + 2) >> 2 = 510, and 0 among 255s gives -255.
    if (round == 1)
      in.Fill([](int32_t y, int32_t x) { return (x + y) % 2 * SampleTraits<Sample>::kFull; });
    if (round == 2) in.Randomize(random);
    for (const auto& [kernel, formula] : cases) {
      MarginPlane<Sample> out(5, 23, 0, 3);
      kernel(in.First(), out.First(), 5, 23, in.RowBytes(), out.RowBytes());
      ASSERT_EQ(out.Band(), Naive(in, formula)) << round;
    }
  }
}

TEST(WindowFilters, EdgeMagnitudesReadTheirMaps) {
  std::array<uint8_t, 256> map;
  // An identity map makes the output the magnitude itself.
  std::iota(map.begin(), map.end(), 0);
  KernelParams().p1 = reinterpret_cast<intptr_t>(map.data());
  MarginPlane<uint8_t> step(3, 4, 1);
  // The two columns beside the step have a gradient of 4 * 255 = 1020, saturated to 255; the outer
  // two see equal samples left and right and give 0.
  step.Fill([](int32_t, int32_t x) { return x < 2 ? 0 : 255; });
  MarginPlane<uint8_t> out(3, 4, 0);
  kFilterKernels.edgeMagnitude8(step.First(), out.First(), 3, 4, step.RowBytes(), out.RowBytes());
  EXPECT_THAT(out.Band(), testing::ElementsAre(0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0));

  // Elsewhere the larger gradient is lengthened by the hypotenuse of the ratio of the smaller.
  Random random(9);
  MarginPlane<uint8_t> gentle(4, 11, 1, 2);
  gentle.Randomize(random, 0, 60);
  MarginPlane<uint8_t> gentleEdges(4, 11, 0, 1);
  kFilterKernels.edgeMagnitude8(gentle.First(), gentleEdges.First(), 4, 11, gentle.RowBytes(),
                                gentleEdges.RowBytes());
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 11; ++x) {
      const auto v = Around(gentle, y, x);
      const int32_t gx = std::abs(2 * (v[5] - v[3]) + (v[2] + v[8]) - (v[0] + v[6]));
      const int32_t gy = std::abs(2 * (v[7] - v[1]) + (v[6] + v[8]) - (v[0] + v[2]));
      const int32_t hi = std::max(gx, gy);
      // The ratio is truncated to 256ths as in the kernel; an exact hypotenuse could come out
      // differently.
      const int32_t ratio = hi == 0 ? 0 : std::min(gx, gy) * 256 / hi;
      const auto lengthening = static_cast<int32_t>(
          std::lround(16384 * std::sqrt(1 + (ratio / 256.0) * (ratio / 256.0))));
      ASSERT_EQ(gentleEdges(y, x), std::min(255, (lengthening * hi) >> 14)) << y << " " << x;
    }
  }

  // The 16-bit magnitude is the exact root, interpolated between the map's entries.
  std::vector<uint16_t> map16(4097);
  for (size_t i = 0; i < map16.size(); ++i) map16[i] = static_cast<uint16_t>(i * 8);
  // The other entries hold 8i, so interpolation gives back the magnitude, while this odd value
  // shows when the last entry is read. Samples up to 1200 keep magnitudes below 6800, far from it.
  map16[4096] = 1;
  KernelParams().p2 = reinterpret_cast<intptr_t>(map16.data());
  MarginPlane<uint16_t> in(3, 9, 1);
  in.Randomize(random, 0, 1200);
  MarginPlane<uint16_t> edges(3, 9, 0);
  kFilterKernels.edgeMagnitude16(in.First(), edges.First(), 3, 9, in.RowBytes(), edges.RowBytes());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      const auto v = Around(in, y, x);
      const double gx = 2.0 * (v[5] - v[3]) + (v[2] + v[8]) - (v[0] + v[6]);
      const double gy = 2.0 * (v[7] - v[1]) + (v[6] + v[8]) - (v[0] + v[2]);
      ASSERT_EQ(edges(y, x), std::floor(std::sqrt(gx * gx + gy * gy))) << y << " " << x;
    }
  }
  MarginPlane<uint16_t> cliff(1, 1, 1);
  // The gradient is 4 * 32768 = 131072, whose square needs more than 32 bits.
  cliff.Fill([](int32_t, int32_t x) { return x > 0 ? kFull16 : 0; });
  uint16_t top = 0;
  kFilterKernels.edgeMagnitude16(cliff.First(), &top, 1, 1, cliff.RowBytes(), 2);
  EXPECT_EQ(top, 1);  // Saturated at 32768, which reads entry 4096 alone.
}

TEST(WindowFilters, ContourLevelsBelowZeroAreOff) {
  std::array<uint8_t, 256> map = {};
  map[0] = 10;
  map[255] = 200;
  MarginPlane<uint8_t> in(3, 3, 1);
  in.Fill([](int32_t y, int32_t x) { return y == 1 && x == 1 ? 100 : 255; });
  MarginPlane<uint8_t> out(3, 3, 0);
  const auto trace = [&](intptr_t upper, intptr_t lower) {
    // 6 is kKindTraceContour. The shared output needs no reset, as each run fills it first.
    kFilterKernels.setKernelParameters(6, upper, lower, reinterpret_cast<intptr_t>(map.data()));
    kFilterKernels.traceContour8(in.First(), out.First(), 3, 3, in.RowBytes(), out.RowBytes());
    return out.Band();
  };
  // The low byte of -1 would be 255 and outline every white area.
  EXPECT_THAT(trace(-1, -1), Each(10));
  // The four side neighbours of the dark centre are above 200 and border it; the corners touch it
  // only diagonally and stay unmarked.
  EXPECT_THAT(trace(200, -1), testing::ElementsAre(10, 200, 10, 200, 10, 200, 10, 200, 10));
  EXPECT_THAT(trace(-1, 150), testing::ElementsAre(10, 10, 10, 10, 200, 10, 10, 10, 10));
  // No sample lies below 0 or above 255, so these levels are on yet mark nothing.
  EXPECT_THAT(trace(0, 255), Each(10));
}

template <class Sample>
class SparseConvolution : public testing::Test {};
using AllDepths = testing::Types<uint8_t, uint16_t, float>;
TYPED_TEST_SUITE(SparseConvolution, AllDepths);

TYPED_TEST(SparseConvolution, KeepsConstantPlanesUnderLargeScales) {
  using Sample = TypeParam;
  // The 25 taps times the weight equal the scale, so a flat plane must come out unchanged. At 1500
  // the 8-bit shift is 12 and the reciprocal 4096 / 1500 = 2, which would turn 255 into 187, so
  // the exact division is needed. A scale of 25 takes the reciprocal path.
  for (const auto& [weight, scale] :
       {std::pair{100, 2500}, std::pair{60, 1500}, std::pair{1, 25}}) {
    SparseConvolutionKernel kernel;
    kernel.scale = static_cast<int16_t>(scale);
    for (int16_t dy = -2; dy <= 2; ++dy) {
      for (int16_t dx = -2; dx <= 2; ++dx) {
        // The float kernel does not divide, so its weight carries the scale here.
        kernel.taps.push_back({dy, dx, static_cast<int16_t>(weight), weight / float(scale)});
      }
    }
    kFilterKernels.setKernelParameters(9, reinterpret_cast<intptr_t>(&kernel), 0, 0);
    MarginPlane<Sample> white(2, 3, 2, 1);
    white.Fill([](int32_t, int32_t) { return SampleTraits<Sample>::kFull; });
    MarginPlane<Sample> out(2, 3, 0);
    ByDepth<Sample>(kFilterKernels.sparseConvolution8, kFilterKernels.sparseConvolution16,
                    kFilterKernels.sparseConvolutionF32)(white.First(), out.First(), 2, 3,
                                                         white.RowBytes(), out.RowBytes());
    for (const Sample v : out.Band()) {
      if constexpr (std::is_same_v<Sample, float>) {
        ASSERT_NEAR(v, 1.0f, 1e-5f) << scale;
      } else {
        ASSERT_EQ(v, SampleTraits<Sample>::kFull) << scale;
      }
    }
  }
}

TEST(SparseConvolution, DividesSignedSumsAsItsShiftWould) {
  // An emboss-like kernel with a small scale keeps the reciprocal, which is rounded down, so a
  // quotient may come out one lower than the exact floor, never higher.
  SparseConvolutionKernel kernel;
  kernel.scale = 3;
  kernel.offset = 128;
  kernel.taps = {{0, -1, -2, 0}, {0, 0, 1, 0}, {0, 1, 1, 0}};
  kFilterKernels.setKernelParameters(9, reinterpret_cast<intptr_t>(&kernel), 0, 0);
  Random random(6);
  MarginPlane<uint8_t> in(3, 40, 1);
  in.Randomize(random);
  MarginPlane<uint8_t> out(3, 40, 0);
  kFilterKernels.sparseConvolution8(in.First(), out.First(), 3, 40, in.RowBytes(), out.RowBytes());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      // The final 1 is the rounding bias, 3 / 2.
      const int32_t sum = -2 * in(y, x - 1) + in(y, x) + in(y, x + 1) + 1;
      const int32_t quotient = static_cast<int32_t>(std::floor(sum / 3.0));
      ASSERT_LE(out(y, x), std::clamp(quotient + 128, 0, 255)) << x;
      // When the sum with its bias is 3, the reciprocal 1398101 at a shift of 22 gives 4194303 >>
      // 22 = 0, where the exact floor is 1.
      ASSERT_GE(out(y, x), std::clamp(quotient + 127, 0, 255)) << x;
    }
  }
  // The parameters still hold this kernel's address. The stride is unchanged, so the offsets are
  // not recomputed, and the new tap's default of 0 is right for dy = dx = 0.
  kernel.taps = {{0, 0, 1, 1.0f}};
  kernel.scale = 1;
  kernel.offset = 0;
  MarginPlane<uint8_t> copy(3, 40, 0);
  kFilterKernels.sparseConvolution8(in.First(), copy.First(), 3, 40, in.RowBytes(),
                                    copy.RowBytes());
  MarginPlane<uint8_t> band = in;
  EXPECT_EQ(copy.Band(), band.Band());
}

}  // namespace
}  // namespace gvf
