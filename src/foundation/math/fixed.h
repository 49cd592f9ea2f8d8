// Fixed-point numbers. Multiplies truncate toward zero and wrap; divides truncate and saturate.
#pragma once

#include <cstdint>

#include "foundation/math/rounding.h"
#include "foundation/math/saturate.h"
#include "foundation/math/wide.h"

namespace gvf {

using Fixed = int32_t;  // 16.16
using Fract = int32_t;  // 2.30

inline constexpr int kFixedBits = 16;
inline constexpr int kFractBits = 30;
inline constexpr Fixed kFixedOne = 1 << kFixedBits;
inline constexpr Fixed kFixedHalf = kFixedOne / 2;
inline constexpr Fract kFractOne = 1 << kFractBits;
inline constexpr Fract kFractHalf = kFractOne / 2;

namespace fixed_detail {

// The sign and the low 31 bits.
constexpr int32_t WrapKeepingSign(Wide value) {
  return static_cast<int32_t>(value & INT32_MAX) | (value < 0 ? INT32_MIN : 0);
}

constexpr int32_t ScaledQuotient(int32_t dividend, int32_t divisor, int32_t one) {
  if (divisor == 0) return dividend < 0 ? INT32_MIN : INT32_MAX;
  return SaturateCast<int32_t>(WideMultiply(dividend, one) / divisor);
}

}  // namespace fixed_detail

// Wraps.
constexpr Fixed LongToFixed(int32_t value) { return value << kFixedBits; }

// Rounds toward minus infinity.
constexpr int32_t FixedToLong(Fixed value) { return value >> kFixedBits; }

// Rounds half up to an integer of -32768..32767.
constexpr int32_t FixedRound(Fixed value) {
  constexpr Fixed kLastHalf = LongToFixed(INT16_MAX) + kFixedHalf;
  if (value >= kLastHalf || value <= -kLastHalf) return FixedToLong(value);
  return FixedToLong(value + kFixedHalf);
}

// A value outside -2..2 keeps its sign and loses its high bits.
constexpr Fract FixedToFract(Fixed value) {
  return fixed_detail::WrapKeepingSign(Wide{value} << (kFractBits - kFixedBits));
}

constexpr Fixed FractToFixed(Fract value) { return value >> (kFractBits - kFixedBits); }

constexpr double FixedAsDouble(Fixed value) { return value / double{kFixedOne}; }
constexpr double FractAsDouble(Fract value) { return value / double{kFractOne}; }
constexpr double LongAsDouble(int32_t value) { return value; }

// Both truncate toward zero and saturate; NaN gives 0.
constexpr Fixed DoubleToFixed(double value) { return DoubleToLongSaturated(value * kFixedOne); }
constexpr Fract DoubleToFract(double value) { return DoubleToLongSaturated(value * kFractOne); }

// The nearest Fixed, halves away from zero. Saturates.
constexpr Fixed RoundToFixed16(double value) { return RoundToInt32(value * kFixedOne); }

// The nearest Fixed, halves up. Beyond the range only the integer part is pinned: the fraction is
// kept. Fixed16ToDouble is the way back.
Fixed DoubleToFixed16(double value);
constexpr double Fixed16ToDouble(Fixed value) { return FixedAsDouble(value); }

// A product that overflows keeps its sign and loses its high bits.
constexpr Fixed FixedMultiply(Fixed a, Fixed b) {
  return fixed_detail::WrapKeepingSign(WideMultiply(a, b) / kFixedOne);
}
constexpr Fract FractMultiply(Fract a, Fract b) {
  return fixed_detail::WrapKeepingSign(WideMultiply(a, b) / kFractOne);
}

// A zero divisor gives the range's end on the dividend's side; 0 / 0 counts as positive.
constexpr Fixed FixedDivide(Fixed a, Fixed b) {
  return fixed_detail::ScaledQuotient(a, b, kFixedOne);
}
constexpr Fract FractDivide(Fract a, Fract b) {
  return fixed_detail::ScaledQuotient(a, b, kFractOne);
}
constexpr Fixed FixedRatio(int16_t numerator, int16_t denominator) {
  return FixedDivide(numerator, denominator);
}

constexpr int32_t ShortMultiply(int16_t a, int16_t b) { return a * b; }

// Both round down, and read their argument as unsigned: FractSquareRoot takes values up to 4.
Fixed FixedSquareRoot(uint32_t value);
Fract FractSquareRoot(uint32_t value);

// The value at `t` on the way from `a` (t = 0) to `b` (t = 1), rounded half up.
constexpr int32_t FractLerp(int32_t a, int32_t b, Fract t) {
  const Wide128 sum = Wide128Multiply(a, Wide{kFractOne} - t) + WideMultiply(b, t) + kFractHalf;
  return static_cast<int32_t>(sum >> kFractBits);
}

inline constexpr Fract kNoRoot = -1;

// Where in 0..1 the quadratic Bezier with these control values first crosses zero, or kNoRoot.
Fract FractRootBisect(int32_t start, int32_t control, int32_t end);

}  // namespace gvf
