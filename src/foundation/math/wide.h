// Exact integer arithmetic whose intermediate values pass 32 bits.
#pragma once

#include <cstdint>
#include <optional>

namespace gvf {

using Wide = int64_t;
__extension__ using Wide128 = __int128;

constexpr Wide WideMultiply(int32_t a, int32_t b) { return Wide{a} * b; }
constexpr Wide128 Wide128Multiply(Wide a, Wide b) { return Wide128{a} * b; }

// Both wrap at 64 bits.
constexpr Wide WideAdd(Wide a, Wide b) { return static_cast<Wide>(Wide128{a} + b); }
constexpr Wide WideNegate(Wide value) { return static_cast<Wide>(-Wide128{value}); }

struct WideHalves {
  int32_t high;
  uint32_t low;
};

constexpr WideHalves WideSplit(Wide value) {
  return {static_cast<int32_t>(value >> 32), static_cast<uint32_t>(value)};
}

// Rounds toward minus infinity. The divisor must not be 0.
constexpr Wide FloorDivide(Wide dividend, Wide divisor) {
  const bool roundedUp = dividend % divisor != 0 && (dividend < 0) != (divisor < 0);
  return dividend / divisor - (roundedUp ? 1 : 0);
}

// Truncates toward zero. Nothing when the divisor is 0 or the quotient does not fit.
std::optional<int32_t> WideDivide(Wide dividend, int32_t divisor);

// a * b / c rounded toward minus infinity; 0 when c is 0 or the magnitude of the result does not
// fit: -2^31 gives 0 as well.
int32_t MultiplyDivide(int32_t a, int32_t b, int32_t c);

// The sign (-1, 0 or 1) of a * b - c * d.
constexpr int CompareProducts(int32_t a, int32_t b, int32_t c, int32_t d) {
  const Wide first = WideMultiply(a, b);
  const Wide second = WideMultiply(c, d);
  return (first > second) - (first < second);
}

// The largest root whose square does not exceed the value.
uint32_t WideSquareRoot(uint64_t value);
inline int32_t LongSquareRoot(uint32_t value) {
  return static_cast<int32_t>(WideSquareRoot(value));
}

// The root of a * a + b * b, rounded down, in the unit of the arguments: integer, Fixed or Fract.
// Saturates.
int32_t Hypotenuse(int32_t a, int32_t b);

}  // namespace gvf
