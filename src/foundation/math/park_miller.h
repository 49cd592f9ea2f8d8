#pragma once

#include <cstdint>

namespace gvf {

inline constexpr int32_t kParkMillerModulus = 2147483647;

// One step of the "minimal standard" generator: 16807 * seed modulo 2^31 - 1, by Schrage's method.
// The result is both the random value and the next seed, and is never negative. Zero maps to zero,
// so each user has its own rule for that seed.
constexpr int32_t ParkMillerStep(int32_t seed) {
  constexpr int32_t kMultiplier = 16807;
  constexpr int32_t kQuotient = kParkMillerModulus / kMultiplier;
  constexpr int32_t kRemainder = kParkMillerModulus % kMultiplier;
  const int32_t next = kMultiplier * (seed % kQuotient) - kRemainder * (seed / kQuotient);
  return next < 0 ? next + kParkMillerModulus : next;
}

}  // namespace gvf
