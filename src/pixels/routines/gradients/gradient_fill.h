#pragma once

// Fills a plane from a gradient ramp laid between a start point (y0, x0) and an end point (y1, x1),
// both counted from the plane's first sample. Dithering takes one byte of the shared noise a pixel,
// read at the pixel's place in the picture; `place` is that of the plane's first sample.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/gradients/gradient_ramp.h"

namespace gvf::routines {

enum class GradientGeometry {
  kLinear,     // By the distance along the line from start to end.
  kRadial,     // By the distance from the start.
  kAngle,      // Clockwise around the start, beginning in the direction of the end.
  kReflected,  // Linear, and mirrored about the start.
  kDiamond,    // By the greater of the distances along and across the line.
};

// When the points coincide, a linear gradient is all start colour, an angle gradient begins to the
// right, and the others are all end colour.
template <GradientGeometry kGeometry, class Sample>
void FillGradient(Sample* dst, int32_t y0, int32_t x0, int32_t y1, int32_t x1, int32_t rows,
                  int32_t cols, ptrdiff_t rowBytes, const uint16_t ramp[kGradientRampSize],
                  bool dither, NoisePlace place);
inline constexpr auto& LinearGradient8 = FillGradient<GradientGeometry::kLinear, uint8_t>;
inline constexpr auto& RadialGradient8 = FillGradient<GradientGeometry::kRadial, uint8_t>;
inline constexpr auto& AngleGradient8 = FillGradient<GradientGeometry::kAngle, uint8_t>;
inline constexpr auto& ReflectedGradient8 = FillGradient<GradientGeometry::kReflected, uint8_t>;
inline constexpr auto& DiamondGradient8 = FillGradient<GradientGeometry::kDiamond, uint8_t>;
inline constexpr auto& LinearGradient16 = FillGradient<GradientGeometry::kLinear, uint16_t>;
inline constexpr auto& RadialGradient16 = FillGradient<GradientGeometry::kRadial, uint16_t>;
inline constexpr auto& AngleGradient16 = FillGradient<GradientGeometry::kAngle, uint16_t>;
inline constexpr auto& ReflectedGradient16 = FillGradient<GradientGeometry::kReflected, uint16_t>;
inline constexpr auto& DiamondGradient16 = FillGradient<GradientGeometry::kDiamond, uint16_t>;

}  // namespace gvf::routines
