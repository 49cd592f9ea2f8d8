/*
 * Turns a blur radius into whole-number weights for the exact convolution, and into the margin
 * that a blur reads around its rectangle. The curve is sampled in floating point, scaled to the
 * weight total of kFilterKernels and rounded. Above the convolution limit the margin comes from
 * the box plan instead.
 */
#include "pixels/engine/blur/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pixels/neighborhood/filter_kernel_table.h"

namespace gvf {

namespace {

constexpr int32_t kTenfold = 10;

// The weights of the distances 0 .. h, each the mean of the curve at both ends of its pixel.
std::array<double, kMaxKernelTaps> SampleGaussian(Fixed radius, int32_t halfWidth) {
  std::array<double, kMaxKernelTaps> weights = {};
  double previous = 1.0;
  for (int32_t i = 0; i <= halfWidth; ++i) {
    // The radius is the curve's standard deviation and divides here, so it must be above 0. At
    // radius 1.0 the centre weight is the mean of 1 and 0.88.
    const double x = (i + 0.5) * kFixedOne / radius;
    const double g = std::exp2(-0.5 * x * x * std::numbers::log2e);
    const double weight = (previous + g) / 2;
    previous = g;
    weights[halfWidth + i] = weight;
    weights[halfWidth - i] = weight;
  }
  return weights;
}

}  // namespace

GaussianKernel BuildGaussianKernel(Fixed radius) {
  uint16_t maxTaps = 0;
  uint32_t total = 0;
  kFilterKernels.getKernelLimits(maxTaps, total);
  const int32_t limit = std::min<int32_t>(maxTaps, kMaxKernelTaps);
  const auto sum = static_cast<int32_t>(total);
  GaussianKernel kernel;
  if (radius <= 0) {
    kernel.weights[0] = sum;
    return kernel;
  }
  const auto tenfold = static_cast<int16_t>(FixedMultiply(radius, kTenfold));
  // Five radii, rounded up: radius 1.0 gives tenfold 10 and h 5, so 11 taps.
  int32_t h = (tenfold + 1) / 2;
  if (limit < 2 * h + 1) h = (limit - 1) / 2;

  const std::array<double, kMaxKernelTaps> sampled = SampleGaussian(radius, h);
  double density = 0;
  for (int32_t i = 0; i <= 2 * h; ++i) density += sampled[i];
  int32_t given = 0;
  for (int32_t i = 0; i <= 2 * h; ++i) {
    const Fixed weight = DoubleToFixed(sampled[i] * (1 / density) * (sum / double{kFixedOne}));
    kernel.weights[i] = std::min(weight, sum);
    given += kernel.weights[i];
  }
  // Rounding can miss the total either way; the centre takes the difference, so flat areas keep
  // their level.
  kernel.weights[h] += sum - given;

  // Trim the ends that round to nothing.
  int32_t start = 0;
  // The weights are symmetric, so a zero at the left end has its twin at the right.
  while (h > 0 && kernel.weights[start] == 0) {
    ++start;
    --h;
  }
  std::copy_n(kernel.weights.begin() + start, 2 * h + 1, kernel.weights.begin());
  std::fill(kernel.weights.begin() + 2 * h + 1, kernel.weights.end(), 0);
  kernel.halfWidth = h;
  return kernel;
}

int32_t GaussianBlurMargin(Fixed radius, bool fewerPasses) {
  if (radius <= kFilterKernels.getGaussianConvolutionLimit()) {
    return BuildGaussianKernel(radius).halfWidth;
  }
  return kFilterKernels.planGaussianBoxes(radius, fewerPasses);
}

}  // namespace gvf
