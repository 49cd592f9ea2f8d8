#pragma once

#include <array>
#include <cstdint>

#include "foundation/math/fixed.h"
#include "pixels/neighborhood/kernel_parameters.h"

namespace gvf {

// Integer Gaussian weights w[0 .. 2h], symmetric, summing to the kernel table's weight total.
struct GaussianKernel {
  std::array<int32_t, kMaxKernelTaps> weights = {};
  int32_t halfWidth = 0;
};

// For a 16.16 radius; the taps that round to 0 at the ends are dropped.
GaussianKernel BuildGaussianKernel(Fixed radius);

// The margin in pixels that the blur of `radius` reads around its rectangle.
int32_t GaussianBlurMargin(Fixed radius, bool fewerPasses);

}  // namespace gvf
