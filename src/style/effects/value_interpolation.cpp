/*
 * Blends pairs of setting values linearly by `t`, wrapping angles and pinning integer results to
 * their type.
 */
#include "style/effects/value_interpolation.h"

#include <cmath>

#include "foundation/math/rounding.h"
#include "foundation/math/trigonometry.h"
#include "pixels/blend/lerp_color.h"

namespace gvf {

uint8_t InterpolateByte(uint8_t a, uint8_t b, double t) {
  // With t = 2, 100 and 200 give 300, which is pinned to 255.
  return SaturateCast<uint8_t>(RoundToInt32(InterpolateNumber(a, b, t)));
}

double InterpolateAngle(double a, double b, double t) {
  // Drops whole turns: 730 becomes 10.
  const double from = std::fmod(a, 360);
  const double to = std::fmod(b, 360);
  // Half a turn goes the positive way.
  const double turnsTooFar = std::ceil((to - from - 180) / 360);
  // From 170 to -170, turnsTooFar is -1, so the target becomes 190 and t = 0.5 gives 180.
  return NormalizeAngle(InterpolateNumber(from, to - 360 * turnsTooFar, t));
}

DoublePoint InterpolatePoint(DoublePoint a, DoublePoint b, double t) { return a + (b - a) * t; }

GPoint InterpolateIntPoint(GPoint a, GPoint b, double t) {
  return {SaturateCast<int32_t>(InterpolateNumber(a.x, b.x, t) + 0.5),
          SaturateCast<int32_t>(InterpolateNumber(a.y, b.y, t) + 0.5)};
}

SharedColor InterpolateColor(const SharedColor& a, const SharedColor& b, double t) {
  const NativeQuad blend = LerpColor(a.GetNativeQuad(), b.GetNativeQuad(), t);
  return {blend.red, blend.green, blend.blue};
}

}  // namespace gvf
