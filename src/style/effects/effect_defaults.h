// The colours and gradients that new effects share.

#pragma once

#include "color/values/shared_color.h"
#include "style/gradients/gradient.h"

namespace gvf {

const SharedColor& DefaultGlowColor();
const SharedColor& DefaultShadowColor();
const SharedColor& DefaultHighlightColor();
const SharedColor& DefaultFillColor();
const SharedColor& DefaultSatinColor();
const SharedColor& DefaultStrokeColor();

// From the foreground colour to the background colour.
const Teluvar::Gradient& DefaultFillGradient();
// The glow colour, fading to clear.
const Teluvar::Gradient& DefaultGlowGradient();

}  // namespace gvf
