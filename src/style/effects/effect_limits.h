// The ranges of effect settings. The record's setters keep to them, but the stored forms are read
// as they stand, so whatever sizes a buffer or a loop by a setting limits it first.

#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/math/fixed.h"

namespace gvf {

inline constexpr Fixed kFixedHundredPercent = LongToFixed(100);

// Multiplies a percentage in 16.16 into a plain factor.
inline constexpr double kFixedPercentUnit = 1.0 / kFixedHundredPercent;

// Both ends included, in whole pixels, degrees or percent.
struct SettingRange {
  int32_t lower;
  int32_t upper;

  constexpr bool Contains(Fixed value) const { return value == Pin(value); }
  constexpr Fixed Pin(Fixed value) const {
    return std::clamp(value, LongToFixed(lower), LongToFixed(upper));
  }

  // What a setter stores: truncated toward zero, and the upper end for a NaN.
  constexpr Fixed ToSetting(double value) const {
    return value < upper ? Pin(DoubleToFixed(value)) : LongToFixed(upper);
  }
};

inline constexpr SettingRange kEffectBlurRange{0, 250};
inline constexpr SettingRange kSatinBlurRange{0, 100};
inline constexpr SettingRange kEffectAngleRange{-180, 180};
inline constexpr SettingRange kEffectDistanceRange{0, 30000};
inline constexpr SettingRange kBevelStrengthRange{1, 1000};

enum class EffectMeasure { kBlur, kSoftness, kSpread, kStrokeSize };

// A stored value as bounds and renderers must both take it, or they would disagree on how far the
// effect reaches.
constexpr Fixed LimitForRendering(EffectMeasure measure, Fixed stored) {
  switch (measure) {
    case EffectMeasure::kSpread:
      return std::clamp(stored, 0, kFixedHundredPercent);
    case EffectMeasure::kStrokeSize:
      return std::max(stored, 0);
    default:
      return kEffectBlurRange.Pin(stored);
  }
}

}  // namespace gvf
