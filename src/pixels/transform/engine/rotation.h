#pragma once

// Rotation of planes by any angle, in hundredths of a degree: a right-angle reorientation, then
// a residual of at most 45 degrees done as a row stretch and a column stretch.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/transform/engine/reorientation.h"

namespace gvf {

class PixelPlaneRef;

// Angles are hundredths of a degree.
inline constexpr int32_t kFullTurn = 36000;
inline constexpr int32_t kHalfTurn = 18000;
inline constexpr int32_t kQuarterTurn = 9000;
inline constexpr int32_t kEighthTurn = 4500;
// Pi over 18000, as the single-precision constant.
inline constexpr double kRadiansPerHundredth = 0.0001745329354889691;
// No side of a rotated rectangle may be longer.
inline constexpr int32_t kLongestRotatedSide = 30000;

// An angle split into a right-angle reorientation and a residual in -4500..4500.
struct AngleReduction {
  Orientation orientation;
  int32_t residual = 0;
  bool halfTurn = false;
  int32_t quarterTurn = 0;  // +9000, -9000 or 0
};
AngleReduction ReduceAngle(int32_t angle);

// The bounds of `rect` rotated about `centre` (v, h); ResultTooBig beyond 30000 a side.
VRect RotatedBounds(const VRect& rect, double centreV, double centreH, int32_t angle);

// Rotates the whole source onto the destination, whose bounds are the rotated bounds.
void RotatePlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, int32_t angle,
                 int32_t kind, int16_t edge);

}  // namespace gvf
