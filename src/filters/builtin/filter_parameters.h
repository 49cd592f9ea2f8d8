// How the built-in commands read their parameters and carry lengths to a reduced level. Every
// value that a descriptor supplies is brought into range, never trusted.

#pragma once

#include <cstdint>

#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

// The parameter keys that several filters share.
inline const ActionKey kRadiusKey("radius");
inline const ActionKey kAmountKey("amount");
inline const ActionKey kThresholdKey("threshold");
inline const ActionKey kAngleKey("angle");
inline const ActionKey kPixelsUnitKey("pixelsUnit");
inline const ActionKey kPercentUnitKey("percentUnit");
inline const ActionKey kNoneUnitKey("noneUnit");

// A length at level `level`, where the planes have 1/2^level of the full resolution: rounded to
// the nearest, halves away from minus infinity.
constexpr int32_t ScaleLengthToLevel(int32_t length, int16_t level) {
  if (level <= 0) return length;
  return static_cast<int32_t>((int64_t{length} + (int64_t{1} << (level - 1))) >> level);
}

// `value` brought into lo..hi; NaN gives lo.
constexpr double LimitDouble(double value, double lo, double hi) {
  if (!(value >= lo)) return lo;
  return value > hi ? hi : value;
}

// A number of the descriptor with its unit; a plain number counts as pixels.
struct UnitValue {
  double value = 0;
  ActionKey unit;

  bool operator==(const UnitValue&) const = default;
};

// The unit double at `key`, in pixels unless it says otherwise; a whole number counts as pixels.
// It fails as the descriptor does when the key is absent.
UnitValue ReadUnitValue(const TActionDescriptor& parameters, ActionKey key);
// `fallback` when the key is absent.
UnitValue ReadUnitValue(const TActionDescriptor& parameters, ActionKey key,
                        const UnitValue& fallback);

// A whole count of pixels, truncated toward zero and limited to lo..hi: `second` when present,
// else `first` when present, else lo.
int32_t ReadPixelCount(const TActionDescriptor& parameters, ActionKey first, ActionKey second,
                       int32_t lo, int32_t hi, ActionKey& unit);

}  // namespace gvf
