/*
 * Pins the integer kernels and box half-widths that a radius yields, without blurring samples. The
 * kernel tests trim the filled array to its taps through one helper, except for a radius above 3,
 * where untouched outputs are checked directly. The box tests read the sequence from the state,
 * and the last test runs both plans on one state.
 */
#include "pixels/engine/gaussian/gaussian_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace gvf {
namespace {

// Takes radii up to 3: beyond that halfWidth would stay -1 and give no valid range. A kernel
// refused for too many taps is still written, so its length can be read.
std::vector<int32_t> KernelOf(float radius, bool* answer = nullptr) {
  std::array<int32_t, kGaussianKernelCapacity> weights;
  int32_t halfWidth = -1;
  const bool kernel = MakeGaussianKernel(radius, weights, halfWidth);
  if (answer) *answer = kernel;
  return {weights.begin(), weights.begin() + 2 * halfWidth + 1};
}

TEST(GaussianKernel, SmallRadiiGiveTheirKernels) {
  struct Case {
    float radius;
    std::vector<int32_t> weights;
  };
  // NaN fails the test radius > 0 and so takes the single weight. Radius 0.5 starts with
  // half-width 3, whose end weights round to 0 and are trimmed, leaving five taps.
  const Case cases[] = {
      {0.0f, {256}},
      {-1.0f, {256}},
      {std::nanf(""), {256}},
      {0.5f, {1, 55, 144, 55, 1}},
      {1.0f, {2, 18, 60, 96, 60, 18, 2}},
  };
  for (const Case& c : cases) {
    bool kernel = false;
    EXPECT_EQ(KernelOf(c.radius, &kernel), c.weights) << c.radius;
    EXPECT_TRUE(kernel) << c.radius;
  }
}

TEST(GaussianKernel, FromThirteenTapsTheBoxesTakeOver) {
  struct Case {
    float radius;
    size_t taps;
    bool kernel;
  };
  for (const Case c : {Case{2.0f, 13, true}, Case{2.6f, 15, false}, Case{3.0f, 17, false}}) {
    // Starts as the wrong answer, so the check passes only if the call sets it.
    bool kernel = !c.kernel;
    EXPECT_EQ(KernelOf(c.radius, &kernel).size(), c.taps) << c.radius;
    EXPECT_EQ(kernel, c.kernel) << c.radius;
  }
  // Above radius 3 nothing is set.
  std::array<int32_t, kGaussianKernelCapacity> weights;
  weights.fill(7);
  int32_t halfWidth = 9;
  EXPECT_FALSE(MakeGaussianKernel(3.5f, weights, halfWidth));
  EXPECT_EQ(halfWidth, 9);
  EXPECT_EQ(weights[0], 7);
}

TEST(GaussianKernel, EveryKernelIsSymmetricSumsTo256AndHasNoZeroEnds) {
  for (float radius = 0.05f; radius <= 3.0f; radius += 0.05f) {
    const std::vector<int32_t> weights = KernelOf(radius);
    EXPECT_EQ(std::accumulate(weights.begin(), weights.end(), 0), kKernelWeightSum) << radius;
    EXPECT_TRUE(std::equal(weights.begin(), weights.end(), weights.rbegin())) << radius;
    if (weights.size() > 1) {
      EXPECT_NE(weights.front(), 0) << radius;
    }
  }
}

// Radius 10 gives n = 300 thirds. Shares of 60, 61, 62 and 66 each give w = 7, taking 56; the last
// 76 gives w = 8, taking 72. The remaining 4 takes two boxes of w = 1.
TEST(GaussianBoxes, RadiusTenTakesSevenBoxes) {
  GaussianState state;
  EXPECT_EQ(MakeBoxSequence(10.0f, false, state), 38);
  EXPECT_EQ(std::vector<int16_t>(state.Boxes().begin(), state.Boxes().end()),
            (std::vector<int16_t>{8, 7, 7, 7, 7, 1, 1}));
  EXPECT_EQ(state.boxTotal, 38);
}

TEST(GaussianBoxes, VariancesAddUpToTheRadiusSquared) {
  for (const bool three : {false, true}) {
    for (float radius = 0.5f; radius <= 250.0f; radius *= 1.3f) {
      GaussianState state;
      const int16_t total = MakeBoxSequence(radius, three, state);
      const auto boxes = state.Boxes();
      ASSERT_LE(boxes.size(), size_t{kMaxBoxPasses});
      EXPECT_TRUE(std::is_sorted(boxes.begin(), boxes.end(), std::greater<>())) << radius;
      int64_t variance = 0;  // In thirds.
      for (const int16_t w : boxes) {
        ASSERT_GE(w, 1);
        ASSERT_LE(w, kMaxBoxRadius);
        // A box of width 2w + 1 has variance w(w + 1) / 3.
        variance += int64_t{w} * (w + 1);
      }
      EXPECT_EQ(total, std::accumulate(boxes.begin(), boxes.end(), 0));
      const auto n = static_cast<int64_t>(static_cast<long double>(radius) * radius * 3);
      EXPECT_LE(variance, n) << radius;
      // What is left over is less than a box of half-width 1 would take.
      EXPECT_LE(n - variance, 1) << radius;
    }
  }
}

TEST(GaussianSetup, ChoosesTheRoadAndKeepsBothPlans) {
  GaussianState state;
  EXPECT_TRUE(SetupGaussian(1.0f, state));
  EXPECT_TRUE(state.symmetric);
  EXPECT_EQ(state.halfWidth, 3);
  EXPECT_GT(state.boxCount, 0);
  // The kernel fields keep the values of radius 1 here; the box fields are replaced.
  EXPECT_FALSE(SetupGaussian(10.0f, state));
  EXPECT_EQ(state.boxTotal, 38);
}

}  // namespace
}  // namespace gvf
