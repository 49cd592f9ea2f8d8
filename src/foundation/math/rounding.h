// Doubles to integers under each rounding rule. All of them saturate, and NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/math/saturate.h"

namespace gvf {

// Truncates toward zero.
constexpr int32_t DoubleToLongSaturated(double value) { return SaturateCast<int32_t>(value); }

inline int32_t FloorToInt32(double value) { return SaturateCast<int32_t>(std::floor(value)); }
inline int32_t CeilToInt32(double value) { return SaturateCast<int32_t>(std::ceil(value)); }

// Halves go away from zero: -2.5 gives -3.
constexpr int32_t RoundToInt32(double value) {
  return SaturateCast<int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
}

constexpr int16_t RoundToInt16(double value) { return SaturateCast<int16_t>(RoundToInt32(value)); }

// Halves go up: -2.5 gives -2.
inline int32_t RoundHalfUpToInt32(double value) { return FloorToInt32(value + 0.5); }

// The remainder of a division that rounds down: 0 .. period - 1, for a positive period.
constexpr int32_t FloorMod(int64_t value, int32_t period) {
  const auto remainder = static_cast<int32_t>(value % period);
  return remainder < 0 ? remainder + period : remainder;
}

}  // namespace gvf
