#pragma once

// The modes that take no source: Apply(dst, weight) is the new sample, and `dst` itself for a
// weight of 0.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/blend_curves.h"

namespace gvf::blend {

// How far a sample can be raised by soft light or by dodging the midtones.
constexpr uint8_t MidtoneLift(uint8_t value) { return kSoftLightLiftCurve[value]; }

inline uint16_t MidtoneLift(uint16_t value) {
  const double x = value / double{kFull16};
  const double lit = x <= 0.25 ? SoftLightOfShadow(x) : std::sqrt(x);
  return static_cast<int32_t>((lit - x) * kFull16 + 0.5);
}

// How far a sample can be lowered by soft light or by burning the midtones. For 8-bit samples this
// is kMidtoneCurve.
template <class D>
constexpr SampleOf<D> MidtoneDrop(SampleOf<D> value) {
  return D::Mul(D::kFull - value, value);
}

constexpr uint32_t DodgeGain(uint8_t weight) { return kDodgeGainTable[weight]; }
constexpr uint32_t DodgeGain(uint16_t weight) { return LookUp16(kDodgeGainTable.data(), weight); }

// Dodging the shadows is a screen with the first of these, burning the highlights a multiply by the
// second.
template <class D>
inline constexpr SampleOf<D> kDodgeShadowsGray = D::kHalf;
template <class D>
inline constexpr SampleOf<D> kBurnHighlightsGray = D::kHalf - 1;

template <class D>
struct DodgeHighlights : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> dst, MaskOf<D> weight) {
    return std::min<uint32_t>((DodgeGain(weight) * dst) >> 15, D::kFull);
  }
};

template <class D>
struct BurnShadows : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> dst, MaskOf<D> weight) {
    return D::kFull - DodgeHighlights<D>::Apply(D::kFull - dst, weight);
  }
};

template <class D>
struct DodgeMidtones : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> dst, MaskOf<D> weight) {
    return dst + D::Weigh(MidtoneLift(dst), weight);
  }
};

template <class D>
struct BurnMidtones : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> dst, MaskOf<D> weight) {
    return dst - D::Weigh(MidtoneDrop<D>(dst), weight);
  }
};

// The sponge on a single plane: up to half way to the middle gray.
template <class D>
struct Desaturate : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> dst, MaskOf<D> weight) {
    const SampleOf<D> step = D::Weigh(Distance(dst, D::kHalf) >> 1, weight);
    return dst >= D::kHalf ? dst - step : dst + step;
  }
};

}  // namespace gvf::blend
