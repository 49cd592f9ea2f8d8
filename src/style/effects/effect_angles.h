// Light angles count degrees counter-clockwise from light that comes from the right.

#pragma once

#include <cstdint>

#include "foundation/geometry/point.h"
#include "foundation/math/fixed.h"

namespace gvf {

// 0..359.
constexpr int32_t NormalizeDegrees360(int64_t degrees) { return FloorMod(degrees, 360); }

// The angle within 0..359, turned half round when `opposite`.
constexpr Fixed OppositeLightAngle(bool opposite, int32_t degrees) {
  return LongToFixed(NormalizeDegrees360(int64_t{degrees} + (opposite ? 180 : 0)));
}

struct CosSin {
  double cosine;
  double sine;
};

// Whole degrees come from a table, so that the cosine of 120 is exactly -0.5.
CosSin EffectAngleToCosSin(Fixed angle);

// The move of `distance` pixels away from the light.
GPoint ComputeEffectOffset(Fixed angle, int32_t distance);

}  // namespace gvf
