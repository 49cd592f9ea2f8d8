#pragma once

// The one-dimensional interpolations that the weight tables, the distortion passes and the
// channel procedures share.

#include <cmath>

namespace gvf {

// Below this difference two interval ends count as the same.
inline constexpr double kLerpEpsilon = 1e-6;

// The fraction of the way from a to b at which x lies.
inline double InverseLerp(double x, double a, double b) { return (x - a) / (b - a); }

// The value a fraction t of the way from a to b.
inline double Lerp(double t, double a, double b) { return (b - a) * t + a; }

// The linear map that takes x0 to y0 and x1 to y1, at x; the middle of y0 and y1 when x0 and x1
// (nearly) coincide.
inline double LerpMap(double x0, double y0, double x1, double y1, double x) {
  if (std::fabs(x1 - x0) < kLerpEpsilon) return (y0 + y1) / 2;
  return (x - x0) / (x1 - x0) * (y1 - y0) + y0;
}

}  // namespace gvf
