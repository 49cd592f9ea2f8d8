/*
 * Evaluates an even piecewise cubic on the distance |x|, zero from 2 outward, and scales it to
 * 2.14 integers.
 */
#include "pixels/transform/channel/cubic_kernel.h"

#include <cmath>

namespace gvf {

double CubicKernel(double x) {
  const double a = std::fabs(x);
  if (a < 1) return 1.25 * a * a * a - 2.25 * a * a + 1;
  if (a < 2) return -0.75 * a * a * a + 3.75 * a * a - 6 * a + 3;
  return 0;
}

int16_t CubicWeight14(double x) { return static_cast<int16_t>(CubicKernel(x) * kWeightOne + 0.5); }

}  // namespace gvf
