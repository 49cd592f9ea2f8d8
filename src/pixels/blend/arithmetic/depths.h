#pragma once

// The four pairings of sample depth and mask depth. The blend modes are templates over these, so
// that each mode's formula is written once and each pairing's rounding is too. All offer:
//
//   Weight(opacity, mask)     the weight of a pixel
//   Mix(from, to, weight)     `from` moved toward `to`
//
// and the integer ones also:
//
//   Mul(a, b)                 the product of two samples
//   Weigh(value, weight)      a sample scaled by a weight
//   Quotient(part, whole)     part / whole as a sample: 0 for no part, and at most full scale
//   Divide(a, b)              a / b rounded toward zero, for products of samples

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "pixels/blend/blend_loop_params.h"
#include "pixels/routines/sample_math.h"

namespace gvf::blend {

// `value` * `weight` / 255, rounded, for a 16-bit value.
constexpr uint16_t Scale16By8(uint16_t value, uint8_t weight) {
  return (uint32_t{value} * weight + 127) / 255;
}

// Everything here is free of branches and of table look-ups, so that the loops vectorise.
struct Depth8 : SampleTraits<uint8_t> {
  using Sample = uint8_t;
  using Mask = uint8_t;
  using Block = BlendLoopParams;
  static constexpr Mask kFullMask = kFull8;

  static constexpr Mask Weight(uint8_t opacity, Mask mask) { return Mul255(opacity, mask); }
  static constexpr Sample Weigh(Sample value, Mask weight) { return Mul255(value, weight); }
  static constexpr Sample Mix(Sample from, Sample to, Mask weight) {
    return Lerp255(from, to, weight);
  }
  // Mix for loops that keep each sample in a 16-bit lane.
  static constexpr uint16_t MixInLane(uint16_t from, uint16_t to, uint16_t weight) {
    return Lerp255InLane(from, to, weight);
  }

  // Vector units divide only floats. For a dividend below 2^24 the error of that is less than the
  // distance from a fractional quotient to the next integer, so the result is exact.
  static constexpr Wide Divide(Wide dividend, Wide divisor) {
    return static_cast<Wide>(static_cast<float>(dividend) / static_cast<float>(divisor));
  }

  // The entries of the shared division table, computed.
  static constexpr Sample Quotient(Sample part, Sample whole) {
    const Sample divisor = whole + (whole == 0);
    const uint16_t dividend = std::min(part, divisor) * 255 + divisor / 2;
    return Divide(dividend, divisor);
  }
};

struct Samples16 : SampleTraits<uint16_t> {
  using Sample = uint16_t;
  using Wide = int64_t;  // Colours that are being clipped lie beyond full scale.
  using Block = BlendLoopParams;

  static constexpr Wide Divide(Wide dividend, Wide divisor) { return dividend / divisor; }

  static constexpr Sample Quotient(Sample part, Sample whole) {
    if (part == 0) return 0;
    return whole <= part ? kFull : (uint32_t{part} * kFull + whole / 2) / whole;
  }
};

struct Depth16Mask8 : Samples16 {
  using Mask = uint8_t;
  static constexpr Mask kFullMask = kFull8;

  static constexpr Mask Weight(uint8_t opacity, Mask mask) { return Mul255(opacity, mask); }
  static constexpr Sample Weigh(Sample value, Mask weight) { return Scale16By8(value, weight); }
  static constexpr Sample Mix(Sample from, Sample to, Mask weight) {
    return to > from ? from + Weigh(to - from, weight) : from - Weigh(from - to, weight);
  }
};

struct Depth16 : Samples16 {
  using Mask = uint16_t;
  static constexpr Mask kFullMask = kFull16;

  static constexpr Mask Weight(uint8_t opacity, Mask mask) { return Scale16By8(mask, opacity); }
  static constexpr Sample Weigh(Sample value, Mask weight) { return Mul(value, weight); }
  static constexpr Sample Mix(Sample from, Sample to, Mask weight) {
    return (uint32_t{to} * weight + (uint32_t{kFull} - weight) * from + kHalf) >> 15;
  }
};

// Weights and intermediate values are doubles, and nothing is pinned.
struct DepthFloat : SampleTraits<float> {
  using Sample = float;
  using Mask = float;
  using Block = FloatBlendLoopParams;
  static constexpr Mask kFullMask = 1.0f;

  static constexpr double Weight(uint8_t opacity, double mask) {
    return opacity * mask * (1.0 / 255);
  }
  static constexpr double Mul(double a, double b) { return a * b; }
  static constexpr Sample Mix(double from, double to, double weight) {
    return static_cast<Sample>((to - from) * weight + from);
  }
};

// The pairing in which mask and samples are both of type T.
template <class T>
using DepthOf =
    std::conditional_t<std::is_same_v<T, uint8_t>, Depth8,
                       std::conditional_t<std::is_same_v<T, float>, DepthFloat, Depth16>>;

// These take a depth, or a mode, which derives from its depth.
template <class D>
using SampleOf = typename D::Sample;
template <class D>
using MaskOf = typename D::Mask;
template <class D>
using WeightOf = decltype(D::Weight(0, 0));

// The union of two coverages, which is also the screen of two colours.
template <class D>
constexpr SampleOf<D> Union(SampleOf<D> a, SampleOf<D> b) {
  return a + b - D::Mul(a, b);
}

template <class D>
constexpr SampleOf<D> AddPinned(SampleOf<D> value, SampleOf<D> amount) {
  return value + std::min<SampleOf<D>>(amount, D::kFull - value);
}

template <class D>
constexpr SampleOf<D> SubtractPinned(SampleOf<D> value, SampleOf<D> amount) {
  return value - std::min(amount, value);
}

template <class T>
constexpr T Distance(T a, T b) {
  return std::max(a, b) - std::min(a, b);
}

// Interpolates a table that has an entry for each 8-bit level at a 16-bit sample.
constexpr uint16_t LookUp16(const uint16_t* table, uint16_t sample) {
  const int32_t position = PinSample16(sample) * 255;
  const int32_t index = position >> 15;
  const int32_t fraction = position & (kFull16 - 1);
  if (fraction == 0) return table[index];
  return table[index] + Mul32768(table[index + 1] - table[index], fraction);
}

}  // namespace gvf::blend
