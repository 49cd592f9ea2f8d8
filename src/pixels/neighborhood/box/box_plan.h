#pragma once

// A Gaussian as a short series of boxes whose variances add up to its own: a box of radius r has
// variance r(r + 1) / 3. The plan lives in the kernel parameters until the next one.

#include <cstdint>

#include "foundation/math/fixed.h"

namespace gvf {

inline constexpr int32_t kMaxBoxRadius = 127;

// Plans 3 passes (or 5) that share the variance about equally, then takes what is left one pass at
// a time, at most 15 and none above radius 127. A radius of 0 or less plans nothing. Returns the
// sum of the radii: the margin that the series reads.
int32_t PlanGaussianBoxes(Fixed radius, bool fewerPasses);
// One pass of radius r; returns r.
int32_t PlanSingleBox(int32_t r);
// The largest Gaussian radius that callers blur by convolution: 2.0.
Fixed GetGaussianConvolutionLimit();

}  // namespace gvf
