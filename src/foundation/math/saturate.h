// Keeping integers in range: pinning, saturating conversions, and sums that wrap on purpose.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace gvf {

// Unlike std::clamp, this accepts an inverted range: `low` then wins.
constexpr int32_t PinToRange(int32_t low, int32_t value, int32_t high) {
  return std::max(low, std::min(value, high));
}

constexpr double PinToRangeDouble(double low, double value, double high) {
  return value <= low ? low : value >= high ? high : value;
}

// -1, 0 or 1.
constexpr int32_t SignOf(int64_t value) { return (value > 0) - (value < 0); }

constexpr int16_t MinInt16(int16_t a, int16_t b) { return std::min(a, b); }
constexpr int16_t MaxInt16(int16_t a, int16_t b) { return std::max(a, b); }

// The one way from floating point to an integer. It truncates toward zero like a cast, but a value
// beyond the range gives the range's end and NaN gives 0.
template <std::integral Int>
constexpr Int SaturateCast(double value) {
  using Limits = std::numeric_limits<Int>;
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value > static_cast<double>(Limits::min())) return static_cast<Int>(value);
  return value == value ? Limits::min() : 0;
}

// Narrows an integer; a value beyond the range gives the range's end.
template <std::integral Int, std::integral From>
constexpr Int SaturateCast(From value) {
  using Limits = std::numeric_limits<Int>;
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  return static_cast<Int>(value);
}

constexpr int32_t SaturatedSum(int32_t a, int32_t b) {
  return SaturateCast<int32_t>(int64_t{a} + b);
}

constexpr int32_t SaturatedDifference(int32_t end, int32_t start) {
  return SaturateCast<int32_t>(int64_t{end} - start);
}

// Two's complement arithmetic, which the built-in operators leave undefined on overflow.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }
constexpr int32_t WrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(int64_t{a} - b);
}
constexpr int32_t WrappingMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(int64_t{a} * b);
}
constexpr int32_t WrappingNegate(int32_t value) { return WrappingSubtract(0, value); }

// The absolute value, exact for the most negative integer too.
template <std::signed_integral Int>
constexpr std::make_unsigned_t<Int> Magnitude(Int value) {
  using Unsigned = std::make_unsigned_t<Int>;
  const auto bits = static_cast<Unsigned>(value);
  return value < 0 ? static_cast<Unsigned>(0 - bits) : bits;
}

}  // namespace gvf
