// From the plane of doubles to the integer grids on which outlines are drawn. Everything saturates.
#pragma once

#include <cstdint>

#include "foundation/geometry/double_rect.h"

namespace gvf {

inline constexpr int32_t kSubpixelsPerPixel = 32;

// To the nearest 1/32 pixel, halves up.
inline int32_t ToSubpixel(double pixels) { return RoundHalfUpToInt32(pixels * kSubpixelsPerPixel); }
inline VPoint ToSubpixelPoint(DoublePoint point) {
  return {ToSubpixel(point.v), ToSubpixel(point.h)};
}

constexpr DoublePoint FromSubpixelPoint(VPoint point) {
  return DoublePoint(point) * (1.0 / kSubpixelsPerPixel);
}
DoubleRect FromSubpixelRect(const VRect& rect);

// The smallest rectangle of subpixels that covers `rect`.
VRect SubpixelRoundOut(const DoubleRect& rect);

// Rounds the middle one of three successive values so that an extreme is not pulled inward: a peak
// goes up, a valley goes down, and anything else goes to the nearest integer.
int32_t RoundMiddle(double before, double middle, double after);
VPoint RoundMiddlePoint(DoublePoint before, DoublePoint middle, DoublePoint after);

}  // namespace gvf
