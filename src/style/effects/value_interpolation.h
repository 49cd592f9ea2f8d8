// Blends of single settings: `a` at t = 0 and `b` at t = 1. A `t` beyond those extrapolates.

#pragma once

#include <cstdint>

#include "color/values/shared_color.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/point.h"

namespace gvf {

constexpr double InterpolateNumber(double a, double b, double t) { return a + (b - a) * t; }

// Rounds, and stays within a byte.
uint8_t InterpolateByte(uint8_t a, uint8_t b, double t);

// Along the shorter arc, to an angle in (-180, 180]; 0 if either is not finite.
double InterpolateAngle(double a, double b, double t);

DoublePoint InterpolatePoint(DoublePoint a, DoublePoint b, double t);
GPoint InterpolateIntPoint(GPoint a, GPoint b, double t);

// In 8-bit RGB, whatever the models of the two.
SharedColor InterpolateColor(const SharedColor& a, const SharedColor& b, double t);

}  // namespace gvf
