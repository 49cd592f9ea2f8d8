/*
 * Builds each default colour or gradient on the first call that asks for it and hands out a
 * reference to that one object from then on, so callers share it and can keep the reference.
 */
#include "style/effects/effect_defaults.h"

#include <cstdint>

namespace gvf {
namespace {

template <uint8_t kRed, uint8_t kGreen, uint8_t kBlue>
const SharedColor& ConstantColor() {
  // There is one object for each set of template arguments, so the shadow, satin and stroke
  // defaults, all 0, 0, 0, are the same object.
  static const SharedColor color(kRed, kGreen, kBlue);
  return color;
}

}  // namespace

const SharedColor& DefaultGlowColor() { return ConstantColor<255, 255, 190>(); }
const SharedColor& DefaultShadowColor() { return ConstantColor<0, 0, 0>(); }
const SharedColor& DefaultHighlightColor() { return ConstantColor<255, 255, 255>(); }
const SharedColor& DefaultFillColor() { return ConstantColor<255, 0, 0>(); }
const SharedColor& DefaultSatinColor() { return ConstantColor<0, 0, 0>(); }
const SharedColor& DefaultStrokeColor() { return ConstantColor<0, 0, 0>(); }

const Teluvar::Gradient& DefaultFillGradient() {
  static const Teluvar::Gradient gradient(SharedColor(0, 0, 0), SharedColor(255, 255, 255),
                                          Teluvar::ColorStopKind::kForeground,
                                          Teluvar::ColorStopKind::kBackground);
  return gradient;
}

const Teluvar::Gradient& DefaultGlowGradient() {
  // Calling the colour's function here makes sure the colour exists before the gradient is built
  // from it.
  static const Teluvar::Gradient gradient(DefaultGlowColor());
  return gradient;
}

}  // namespace gvf
