#pragma once

// The cubic convolution kernel (parameter -0.75) of the channel procedures, and the 2.14 weights
// made from it.

#include <array>
#include <cstdint>

namespace gvf {

// One in 2.14 fixed point.
inline constexpr int32_t kWeightOne = 16384;
// Added before the shift that takes a 2.14 sum back to a sample.
inline constexpr int32_t kWeightRounding = 8192;
inline constexpr int kWeightShift = 14;

// 1.25|x|^3 - 2.25|x|^2 + 1 below 1, -0.75|x|^3 + 3.75|x|^2 - 6|x| + 3 below 2, then 0.
double CubicKernel(double x);

// CubicKernel(x) in 2.14, plus a half, truncated toward zero.
int16_t CubicWeight14(double x);

// A 2.14 weighted sum back to a sample: rounded, shifted and pinned to 0..255.
inline uint8_t WeightedSample(int32_t sum) {
  const int32_t value = (sum + kWeightRounding) >> kWeightShift;
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

using CubicPhase = std::array<int16_t, 4>;

}  // namespace gvf
