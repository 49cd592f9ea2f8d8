#pragma once

// The weighted sum of a destination sample's taps, as each depth forms and finishes it, shared by
// the resampling and stretching rows.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/kernels/kernel_settings.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {

// How each depth sums its taps and finishes the sum.
template <class Sample>
struct WeightedSum;

template <>
struct WeightedSum<uint8_t> {
  using Acc = int32_t;
  static constexpr Acc kStart = kWeightHalf;
  static Acc Term(uint8_t sample, int16_t weight) { return sample * weight; }
  static uint8_t Finish(Acc acc) {
    return static_cast<uint8_t>(std::clamp(acc >> kWeightShift, 0, 255));
  }
};

template <>
struct WeightedSum<uint16_t> {
  using Acc = int64_t;
  static constexpr Acc kStart = kWeightHalf;
  static Acc Term(uint16_t sample, int16_t weight) { return int64_t{sample} * weight; }
  static uint16_t Finish(Acc acc) {
    const Acc value = acc >> kWeightShift;
    if (value >= kFull16) return kFull16;
    return value < 1 ? 0 : static_cast<uint16_t>(value);
  }
};

template <>
struct WeightedSum<float> {
  using Acc = double;
  static constexpr Acc kStart = 0;
  static constexpr double kScale = 1.0 / (1 << kWeightShift);
  static Acc Term(float sample, int16_t weight) { return static_cast<double>(weight) * sample; }
  static float Finish(Acc acc) { return static_cast<float>(acc * kScale); }
};

// The taps of one sample, `step` samples apart; kTaps is the tap count when it is known in advance.
template <class Sample, int kTaps>
typename WeightedSum<Sample>::Acc SumOfTaps(const Sample* taps, ptrdiff_t step,
                                            const int16_t* weights, int32_t count) {
  using Sum = WeightedSum<Sample>;
  typename Sum::Acc acc = Sum::kStart;
  const int32_t n = kTaps > 0 ? kTaps : count;
  for (int32_t t = 0; t < n; ++t) acc += Sum::Term(taps[t * step], weights[t]);
  return acc;
}

}  // namespace gvf::kernels
