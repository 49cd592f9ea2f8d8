// The computations behind Gradient::GetRamp.

#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "foundation/math/saturate.h"
#include "style/gradients/gradient.h"

namespace gvf::Teluvar {

// The whole numbers in which ramps and binary records count a stop's place.
constexpr int32_t RampPositionOf(double location) {
  return SaturateCast<int32_t>(location * kGradientRampLast + 0.5);
}
// To the nearest percent, halves upward: a midpoint that a record gave, however wild, is written
// as it was read.
inline int32_t PercentOfMidpoint(double midpoint) {
  return SaturateCast<int32_t>(std::floor(midpoint * 100 + 0.5));
}

// One channel of a stop.
struct RampStop {
  double location;
  double midpoint;
  uint8_t level;
};

// A cardinal spline through 2 to 100 sorted stops, which stays between each two of them.
void ComputeStopRamp(std::span<const RampStop> stops, int32_t smoothness, GradientRamp& ramp);

// The bounds and roughness of `noise` are within their ranges.
void ComputeNoiseOpacityRamp(const GradientNoise& noise, GradientRamp& ramp);
void ComputeNoiseColorRamp(const GradientNoise& noise, ColorRecordSpace space, int channel,
                           GradientRamp& ramp);

}  // namespace gvf::Teluvar
