// The painting colours that gradient stops may refer to. Nobody picks them in an import filter.

#pragma once

#include "pixels/routines/native_quad.h"

namespace gvf {

constexpr NativeQuad GetForegroundColor() { return NativeQuad::FromRGB(255, 255, 255); }
constexpr NativeQuad GetBackgroundColor() { return NativeQuad::FromRGB(0, 0, 0); }

}  // namespace gvf
