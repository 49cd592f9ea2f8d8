#pragma once

// The blend modes that treat each channel by itself. Apply(src, dst, weight) is the new sample, and
// `dst` itself for a weight of 0, so that the loops need no test. A mode with a kNeutral is skipped
// when that value is its constant source.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/arithmetic/tone_modes.h"

namespace gvf::blend {

template <class Mode>
constexpr bool IsNeutral(SampleOf<Mode> color) {
  if constexpr (requires { Mode::kNeutral; }) return color == Mode::kNeutral;
  return false;
}

// ---- Modes that move the destination toward their result at full weight, Target(src, dst)

template <class D, class Mode>
struct Interpolating : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, WeightOf<D> weight) {
    const auto target = Mode::Target(src, dst);
    // Mixing an infinity with itself would give a NaN.
    if (std::is_same_v<D, DepthFloat> && target == dst) return dst;
    return D::Mix(dst, target, weight);
  }
};

// Whether a depth, or a mode, also works on samples of 0..255 that each fill a 16-bit lane, for
// loops that keep bytes so (ForEachPixelInLanes).
template <class D>
concept MixesInLanes = requires {
  D::MixInLane(0, 0, 0);
};
template <class Mode>
concept AppliesInLanes = requires {
  Mode::ApplyInLane(0, 0, 0);
};

template <class D>
struct Normal : Interpolating<D, Normal<D>> {
  static constexpr auto Target(SampleOf<D> src, SampleOf<D>) { return src; }
  static constexpr uint16_t ApplyInLane(uint16_t src, uint16_t dst,
                                        uint16_t weight) requires MixesInLanes<D> {
    return D::MixInLane(dst, src, weight);
  }
};

template <class D>
struct Darken : Interpolating<D, Darken<D>> {
  static constexpr SampleOf<D> kNeutral = D::kFull;
  static constexpr auto Target(SampleOf<D> src, SampleOf<D> dst) { return std::min(dst, src); }
};

template <class D>
struct Lighten : Interpolating<D, Lighten<D>> {
  static constexpr SampleOf<D> kNeutral = 0;
  static constexpr auto Target(SampleOf<D> src, SampleOf<D> dst) { return std::max(dst, src); }
};

template <class D>
struct Multiply : Interpolating<D, Multiply<D>> {
  static constexpr SampleOf<D> kNeutral = D::kFull;
  static constexpr auto Target(SampleOf<D> src, SampleOf<D> dst) { return D::Mul(src, dst); }
};

template <class D>
struct Screen : Interpolating<D, Screen<D>> {
  static constexpr SampleOf<D> kNeutral = 0;
  static constexpr auto Target(SampleOf<D> src, SampleOf<D> dst) { return Union<D>(src, dst); }
};

template <class D>
struct Overlay : Interpolating<D, Overlay<D>> {
  static constexpr SampleOf<D> kNeutral = D::kHalf;
  static constexpr SampleOf<D> Target(SampleOf<D> src, SampleOf<D> dst) {
    // The light half is the dark half mirrored, so one product serves both.
    const auto mirror = [light = dst >= D::kHalf](SampleOf<D> value) -> SampleOf<D> {
      return light ? D::kFull - value : value;
    };
    return mirror(D::Mul(2 * mirror(dst), mirror(src)));
  }
};

// How far hard light and soft light darken (below the middle gray) or lighten. An 8-bit white gives
// 254, not 255.
template <class D>
constexpr SampleOf<D> LightStrength(SampleOf<D> src) {
  return src < D::kHalf ? D::kFull - 2 * src : 2 * (src - D::kHalf);
}

template <class D>
struct HardLight : Interpolating<D, HardLight<D>> {
  static constexpr SampleOf<D> kNeutral = D::kHalf;

  // The colour to multiply by (below the middle gray) or to screen with.
  static constexpr SampleOf<D> Doubled(SampleOf<D> src) {
    return 2 * (src < D::kHalf ? src : src - D::kHalf);
  }
  static constexpr SampleOf<D> Target(SampleOf<D> src, SampleOf<D> dst) {
    const SampleOf<D> color = Doubled(src);
    return src < D::kHalf ? D::Mul(color, dst) : Union<D>(color, dst);
  }
};

// Each half of the source range, stretched over the whole for vivid light and pin light.
constexpr uint8_t StretchDarkHalf(uint8_t src) {
  return static_cast<uint16_t>(src * 255 + 64) >> 7;
}
constexpr uint16_t StretchDarkHalf(uint16_t src) { return 2 * src; }
constexpr uint8_t StretchLightHalf(uint8_t src) {
  const uint8_t excess = src - 128;
  return 2 * excess + (excess >> 6);
}
constexpr uint16_t StretchLightHalf(uint16_t src) { return 2 * (src - kHalf16); }

template <class D>
struct PinLight : Interpolating<D, PinLight<D>> {
  static constexpr SampleOf<D> kNeutral = D::kHalf;
  static constexpr SampleOf<D> Target(SampleOf<D> src, SampleOf<D> dst) {
    return src < D::kHalf ? std::min(dst, StretchDarkHalf(src))
                          : std::max(dst, StretchLightHalf(src));
  }
};

template <class D>
struct Difference : Interpolating<D, Difference<D>> {
  static constexpr SampleOf<D> kNeutral = 0;
  static constexpr auto Target(SampleOf<D> src, SampleOf<D> dst) {
    return std::abs(typename D::Wide{src} - dst);
  }
};

// ---- Modes that apply the weight in a way of their own

// Unlike the deeper ones, 8-bit difference weights the source.
template <>
struct Difference<Depth8> : Depth8 {
  static constexpr Sample kNeutral = 0;
  static constexpr Sample Target(Sample src, Sample dst) { return Distance(src, dst); }
  static constexpr Sample Apply(Sample src, Sample dst, Mask weight) {
    return Target(Weigh(src, weight), dst);
  }
};

// The source where the weight is at least half. After a dissolve mask, this is the dissolve mode.
template <class D>
struct ThresholdNormal : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return weight >= SampleTraits<MaskOf<D>>::kHalf ? src : dst;
  }
};

template <class D>
struct SoftLight : D {
  static constexpr SampleOf<D> kNeutral = D::kHalf;

  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    const bool darkens = src < D::kHalf;
    const SampleOf<D> lift = MidtoneLift(dst);
    const SampleOf<D> reach = darkens ? MidtoneDrop<D>(dst) : lift;
    const SampleOf<D> step = D::Weigh(D::Mul(LightStrength<D>(src), reach), weight);
    return darkens ? dst - step : dst + step;
  }
  static constexpr SampleOf<D> Target(SampleOf<D> src, SampleOf<D> dst) {
    return Apply(src, dst, D::kFullMask);
  }
};

// `dst` moved toward `target` with the step rounded toward zero, as two loops have it.
constexpr uint16_t MixTruncating(uint16_t dst, int32_t target, uint8_t weight) {
  return dst + (target - dst) * weight / 255;
}

template <class D>
struct Exclusion : D {
  static constexpr SampleOf<D> kNeutral = 0;

  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    const SampleOf<D> target = src + dst - 2 * D::Mul(src, dst);
    if constexpr (std::is_same_v<D, Depth8>) {
      return D::Mix(dst, target, weight);
    } else if constexpr (std::is_same_v<D, Depth16Mask8>) {
      return MixTruncating(dst, target, weight);
    } else {
      const SampleOf<D> step = D::Weigh(Distance(target, dst), weight);
      return target < dst ? dst - step : dst + step;
    }
  }
};

template <class D>
struct ColorDodge : D {
  static constexpr SampleOf<D> kNeutral = 0;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return D::Quotient(dst, D::kFull - D::Weigh(src, weight));
  }
};

template <class D>
struct ColorBurn : D {
  static constexpr SampleOf<D> kNeutral = D::kFull;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return D::kFull - ColorDodge<D>::Apply(D::kFull - src, D::kFull - dst, weight);
  }
};

// A colour burn by the dark half of the source, a colour dodge by the light half.
template <class D>
struct VividLight : D {
  static constexpr SampleOf<D> kNeutral = D::kHalf;

  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    // A burn is a dodge mirrored, so one division serves both.
    const bool burns = src < D::kHalf;
    const auto mirror = [burns](SampleOf<D> value) -> SampleOf<D> {
      return burns ? D::kFull - value : value;
    };
    const SampleOf<D> color = mirror(burns ? StretchDarkHalf(src) : StretchLightHalf(src));
    // At full weight black and white win even against their opposite, which a dodge would keep.
    const SampleOf<D> least = (color == D::kFull) & (weight == D::kFullMask);
    return mirror(ColorDodge<D>::Apply(color, std::max(mirror(dst), least), weight));
  }
};

// A contrast ramp that steepens with the weight until it is a threshold.
template <class D>
struct HardMix : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    using Mask = MaskOf<D>;
    constexpr Mask kSteepest = ConvertSample<Mask>(uint8_t{254});
    const Mask steepness = SampleTraits<Mask>::Mul(weight, kSteepest);
    const SampleOf<D> rampStart = D::Weigh(D::kFull - src, steepness);
    const SampleOf<D> rampWidth = D::Weigh(D::kFull, D::kFullMask - steepness);
    return D::Quotient(SubtractPinned<D>(dst, rampStart), rampWidth);
  }
};

template <class D>
struct LinearDodge : D {
  static constexpr SampleOf<D> kNeutral = 0;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, WeightOf<D> weight) {
    if constexpr (std::is_same_v<D, DepthFloat>) {
      return static_cast<float>(dst + weight * src);
    } else {
      return AddPinned<D>(dst, D::Weigh(src, weight));
    }
  }
};

template <class D>
struct LinearBurn : D {
  static constexpr SampleOf<D> kNeutral = D::kFull;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return SubtractPinned<D>(dst, D::Weigh(D::kFull - src, weight));
  }
};

// `dst` lowered or raised by the weighted `amount`, as far as the range allows.
template <class D>
constexpr SampleOf<D> Push(SampleOf<D> dst, bool down, SampleOf<D> amount, MaskOf<D> weight) {
  const SampleOf<D> step = D::Weigh(amount, weight);
  return down ? SubtractPinned<D>(dst, step) : AddPinned<D>(dst, step);
}

template <class D>
struct LinearLight : D {
  static constexpr SampleOf<D> kNeutral = D::kHalf;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return Push<D>(dst, src < D::kHalf, 2 * Distance(src, D::kHalf), weight);
  }
};

// The extra level off makes 128 neutral at full weight. Below half weight it lowers by one.
template <>
struct LinearLight<Depth8> : Depth8 {
  static constexpr Sample kNeutral = kHalf;
  static constexpr Sample Apply(Sample src, Sample dst, Mask weight) {
    const bool down = src < kHalf;
    const int16_t step = Weigh(down ? kFull - 2 * src : 2 * src - kFull, weight);
    const int16_t moved = dst + (down ? -step : step) - (weight != 0);
    return std::clamp<int16_t>(moved, 0, kFull);
  }
};

// Adds the source's signed distance from the middle gray: linear dodge and burn for Lab a and b.
template <class D>
struct OffsetAdd : D {
  static constexpr SampleOf<D> kNeutral = D::kHalf;
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    return Push<D>(dst, src < D::kHalf, Distance(src, D::kHalf), weight);
  }
};

template <class D>
struct AwayFromInverse : D {
  static constexpr SampleOf<D> Apply(SampleOf<D> src, SampleOf<D> dst, MaskOf<D> weight) {
    const SampleOf<D> inverse = D::kFull - src;
    return Push<D>(dst, dst <= inverse, Distance(dst, inverse), weight);
  }
};

}  // namespace gvf::blend
