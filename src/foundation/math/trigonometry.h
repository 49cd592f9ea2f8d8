// Angles. The fixed-point functions are polynomials of our own, so they give the same bits on every
// machine.
#pragma once

#include <cstdint>

#include "foundation/math/fixed.h"

namespace gvf {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;
// Pi as the nearest float has it, widened: the angle that the transforms turn with.
inline constexpr double kSinglePrecisionPi = 3.1415927410125732;

inline constexpr Fixed kFixedQuarterPi = 51472;
inline constexpr Fixed kFixedHalfPi = 2 * kFixedQuarterPi;
inline constexpr Fixed kFixedPi = 4 * kFixedQuarterPi;

// The same direction within (-180, 180]; 0 for an angle that is not finite.
double NormalizeAngle(double degrees);

Fract FractSin(Fixed radians);
Fract FractCos(Fixed radians);

// The angle of the point (x, y) in radians, -pi..pi; 0 for the origin. Note that x comes first.
Fixed FixedATan2(int32_t x, int32_t y);

// The negated tangent, and its inverse in whole degrees of 0..180.
Fixed SlopeFromAngle(int16_t degrees);
int16_t AngleFromSlope(Fixed slope);

}  // namespace gvf
