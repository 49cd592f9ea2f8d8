#pragma once

// How a Gaussian blur of one radius is carried out: an integer kernel for small radii, or a
// sequence of box averages whose variances add up to the radius squared. A blur works from one
// value of this record, which its caller keeps for the length of the blur.

#include <array>
#include <cstdint>
#include <span>

#include "pixels/neighborhood/box/box_plan.h"
#include "pixels/neighborhood/kernel_parameters.h"

namespace gvf {

inline constexpr int32_t kGaussianKernelCapacity = 63;
// The kernel road ends here; wider kernels leave the blur to the boxes.
inline constexpr int32_t kMaxGaussianKernelTaps = 13;

struct GaussianState {
  // Symmetric, 2 * halfWidth + 1 weights summing to kKernelWeightSum.
  std::array<int32_t, kGaussianKernelCapacity> kernel = {};
  int32_t halfWidth = 0;
  // Equal weights are folded by the convolution: the same value, half the multiplications.
  bool symmetric = false;
  int16_t boxCount = 0;
  // The half-width w of each box (width 2w + 1), largest first.
  std::array<int16_t, kMaxBoxPasses> boxes = {};
  // The sum of the half-widths: the margin that the sequence reads on each side.
  int16_t boxTotal = 0;

  std::span<const int32_t> Kernel() const {
    return {kernel.data(), static_cast<size_t>(2 * halfWidth + 1)};
  }
  std::span<const int16_t> Boxes() const { return {boxes.data(), static_cast<size_t>(boxCount)}; }
};

// The kernel of a radius (a standard deviation in pixels). Radius 0 or less is the single weight
// 256. Answers false above radius 3, leaving both outputs alone, and when the kernel has more than
// kMaxGaussianKernelTaps taps.
bool MakeGaussianKernel(float radius, std::array<int32_t, kGaussianKernelCapacity>& weights,
                        int32_t& halfWidth);

// Fills the box fields of `state` with boxes that share radius^2 about equally among five (three
// with `threeBoxes`) and then take what is left; returns the box total.
int16_t MakeBoxSequence(float radius, bool threeBoxes, GaussianState& state);

// Both plans of a radius, five boxes before the remainder. True when the kernel road applies.
bool SetupGaussian(float radius, GaussianState& state);

// The samples that a blur reads beyond each side of its outputs, on the road that SetupGaussian
// chose: the kernel's half-width, or the box total.
inline int32_t GaussianMargin(const GaussianState& state, bool useKernel) {
  return useKernel ? state.halfWidth : state.boxTotal;
}

}  // namespace gvf
