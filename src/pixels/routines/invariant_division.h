#pragma once

// Division of many values by one divisor, as a multiplication and shifts. The quotients are exact.

#include <bit>
#include <cstdint>

namespace gvf {

struct DivisionMagic {
  uint32_t multiplier;
  int32_t preShift;
  int32_t postShift;

  // dividend / divisor, for every dividend.
  constexpr uint32_t Divide(uint32_t dividend) const {
    const auto high = static_cast<uint32_t>(uint64_t{multiplier} * dividend >> 32);
    return (high + ((dividend - high) >> preShift)) >> postShift;
  }
};

// A divisor of 0 is a caller's error; it gets the constants of 1.
constexpr DivisionMagic ComputeDivisionMagic(uint32_t divisor) {
  if (divisor <= 1) return {0, 0, 0};
  const int32_t bits = 32 - std::countl_zero(divisor - 1);
  if (std::has_single_bit(divisor)) return {0, 0, bits};
  // 2^(32 + bits) / divisor - 2^32, arranged so that the dividend fits 64 bits.
  const uint64_t fraction = (((uint64_t{1} << bits) - divisor) << 32) / divisor;
  return {static_cast<uint32_t>(fraction + 1), 1, bits - 1};
}

struct SignedDivisionMagic {
  uint32_t multiplier;
  int32_t shift;
  int32_t sign;  // -1 for a negative divisor, else 0.

  // dividend / divisor, rounded toward zero.
  constexpr int32_t Divide(int32_t dividend) const {
    const int64_t high = int64_t{static_cast<int32_t>(multiplier)} * dividend >> 32;
    const int64_t quotient = ((high + dividend) >> shift) + (dividend < 0 ? 1 : 0);
    return static_cast<int32_t>((quotient ^ sign) - sign);
  }
};

// A divisor of 0 is a caller's error; it gets the constants of 1.
constexpr SignedDivisionMagic ComputeSignedDivisionMagic(int32_t divisor) {
  const int32_t sign = divisor < 0 ? -1 : 0;
  const auto magnitude = static_cast<uint32_t>(divisor < 0 ? -int64_t{divisor} : divisor);
  if (magnitude <= 1) return {1, 0, sign};
  const int32_t bits = 32 - std::countl_zero(magnitude - 1);
  return {static_cast<uint32_t>((uint64_t{1} << (31 + bits)) / magnitude + 1), bits - 1, sign};
}

// base ^ exponent by repeated squaring.
constexpr double IntPow(float base, int32_t exponent) {
  double power = 1.0;
  double square = base;
  for (int64_t rest = exponent < 0 ? -int64_t{exponent} : exponent; rest != 0; rest >>= 1) {
    if (rest & 1) power *= square;
    square *= square;
  }
  return exponent < 0 ? 1.0 / power : power;
}

}  // namespace gvf
