#pragma once

#include <cstdint>

namespace gvf {

// A gradient ramp holds one channel of a gradient, from its start colour at entry 0 to its end
// colour at the last, as 8-bit levels in 8.8 fixed point (0..65280).
inline constexpr int32_t kGradientRampLast = 4096;
inline constexpr int32_t kGradientRampSize = kGradientRampLast + 1;

}  // namespace gvf
