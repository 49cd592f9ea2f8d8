#include "pixels/engine/gaussian/gaussian_state.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/math/saturate.h"

namespace gvf {
namespace {

constexpr float kMaxGaussianKernelRadius = 3.0f;
// The kernel reaches five standard deviations from its centre.
constexpr double kKernelReach = 5.0;
constexpr int32_t kMaxComputedHalfWidth = 31;
constexpr int32_t kRefusedHalfWidth = 15;
constexpr float kLog2E = 1.44269504088896340736f;

constexpr int32_t kSpreadBoxes = 5;
constexpr int32_t kFewerSpreadBoxes = 3;

// e^(-(x / r)^2 / 2), as a power of 2.
float Gaussian(float x, float radius) {
  const float q = x / radius;
  return std::exp2(q * q * -0.5f * kLog2E);
}

// The mean of the Gaussian over the pixel k from the centre, by its two edges.
float PixelWeight(int32_t k, float radius) {
  if (k == 0) return (1.0f + Gaussian(0.5f, radius)) / 2.0f;
  return (Gaussian(static_cast<float>(k) - 0.5f, radius) +
          Gaussian(static_cast<float>(k) + 0.5f, radius)) /
         2.0f;
}

// Integer weights of the real ones, the rounding remainder given to the centre.
void Quantize(std::span<const float> real, std::span<int32_t> weights) {
  float sum = 0.0f;
  for (const float w : real) sum += w;
  int32_t total = 0;
  for (size_t i = 0; i < real.size(); ++i) {
    const float scaled = std::min(real[i] * kKernelWeightSum / sum, float{kKernelWeightSum});
    weights[i] = static_cast<int32_t>(scaled + 0.5f);
    total += weights[i];
  }
  weights[real.size() / 2] += kKernelWeightSum - total;
}

// The smallest w from 1 with (w + 1)(w + 2) > m, at most the largest box; 0 below m = 2.
int32_t BoxForShare(int64_t m) {
  if (m < 2) return 0;
  int32_t w = 1;
  while (w < kMaxBoxRadius && int64_t{w + 1} * (w + 2) <= m) ++w;
  return w;
}

}  // namespace

bool MakeGaussianKernel(float radius, std::array<int32_t, kGaussianKernelCapacity>& weights,
                        int32_t& halfWidth) {
  if (!(radius > 0.0f)) {
    weights[0] = kKernelWeightSum;
    halfWidth = 0;
    return true;
  }
  if (radius > kMaxGaussianKernelRadius) return false;
  int32_t h = static_cast<int32_t>(radius * kKernelReach + 0.5);
  if (h > kMaxComputedHalfWidth) {
    halfWidth = kRefusedHalfWidth;
    return false;
  }
  std::array<float, kGaussianKernelCapacity> real;
  for (int32_t k = 0; k <= h; ++k) real[h - k] = real[h + k] = PixelWeight(k, radius);
  Quantize({real.data(), static_cast<size_t>(2 * h + 1)}, weights);
  int32_t first = 0;
  while (h > 0 && weights[first] == 0) {
    ++first;
    --h;
  }
  std::copy_n(weights.begin() + first, 2 * h + 1, weights.begin());
  halfWidth = h;
  return 2 * h + 1 <= kMaxGaussianKernelTaps;
}

int16_t MakeBoxSequence(float radius, bool threeBoxes, GaussianState& state) {
  // The variance in whole units of a third, in extended precision as the plans have always been.
  const long double r = radius > 0.0f ? radius : 0.0f;
  int64_t n = SaturateCast<int32_t>(static_cast<double>(r * r * 3));
  int32_t count = 0;
  int32_t total = 0;
  int32_t boxesLeft = threeBoxes ? kFewerSpreadBoxes : kSpreadBoxes;
  while (count < kMaxBoxPasses && n > 0) {
    const int32_t w = BoxForShare(boxesLeft > 1 ? n / boxesLeft : n);
    if (w > 0) {
      state.boxes[count++] = static_cast<int16_t>(w);
      total += w;
      n -= int64_t{w} * (w + 1);
      --boxesLeft;
    } else if (boxesLeft < 2) {
      break;
    } else {
      --boxesLeft;
    }
  }
  std::sort(state.boxes.begin(), state.boxes.begin() + count, std::greater<>());
  state.boxCount = static_cast<int16_t>(count);
  state.boxTotal = static_cast<int16_t>(total);
  return state.boxTotal;
}

bool SetupGaussian(float radius, GaussianState& state) {
  state.symmetric = true;
  MakeBoxSequence(radius, false, state);
  return MakeGaussianKernel(radius, state.kernel, state.halfWidth);
}

}  // namespace gvf
