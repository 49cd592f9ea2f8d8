#pragma once

// What the six-axis histograms count and the six-table selections look up: the 8-bit values of a
// pixel's channels and of their pairwise differences.

#include <cstdint>

#include "pixels/routines/sample_math.h"

namespace gvf::kernels {

// The 8-bit bin of a sample; 16-bit samples above full scale go to 255.
template <class Sample>
constexpr int32_t BinOf(Sample value) {
  if constexpr (sizeof(Sample) == 1) {
    return value;
  } else if constexpr (std::is_same_v<Sample, float>) {
    return FloatTo8Sample(value);
  } else {
    return Narrow16To8Sample(PinSample16(value));
  }
}

// A channel sample multiplied by its alpha, in the depth of both.
template <class Sample>
constexpr Sample TimesAlpha(Sample channel, Sample alpha) {
  return SampleTraits<Sample>::Mul(channel, alpha);
}

// The axes of one pixel, each with its 8-bit value.
struct AxisValues {
  int32_t count;
  int32_t axis[6];
  int32_t value[6];
};

// From 8-bit channel values; `Channels` is 1, 2 or 3.
template <int Channels>
constexpr AxisValues SixAxisValues(int32_t a, int32_t b, int32_t c) {
  if constexpr (Channels == 3) {
    return {6,
            {0, 1, 2, 3, 4, 5},
            {a, b, c, (a - b + 256) >> 1, (b - c + 256) >> 1, (c - a + 256) >> 1}};
  } else if constexpr (Channels == 2) {
    return {4, {0, 1, 3, 4, 0, 0}, {a, b, (a - b + 256) >> 1, (a + b) >> 1, 0, 0}};
  } else {
    return {1, {0, 0, 0, 0, 0, 0}, {a, 0, 0, 0, 0, 0}};
  }
}

// Whether a pixel counts under an optional 8-bit mask.
constexpr bool MaskAdmits(const uint8_t* maskRow, int32_t x, int16_t threshold) {
  return maskRow == nullptr || maskRow[x] > threshold;
}

}  // namespace gvf::kernels
