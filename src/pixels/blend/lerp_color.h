#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/math/rounding.h"
#include "pixels/routines/native_quad.h"

namespace gvf {

// The pixel at `t` on the line from `from` (0) to `to` (1), alpha included. Beyond the ends each
// byte is pinned.
constexpr NativeQuad LerpColor(NativeQuad from, NativeQuad to, double t) {
  const auto lerp = [t](int32_t a, int32_t b) {
    return static_cast<uint8_t>(std::clamp(RoundToInt32(a + (b - a) * t), 0, 255));
  };
  return NativeQuad::FromRGB(lerp(from.red, to.red), lerp(from.green, to.green),
                             lerp(from.blue, to.blue), lerp(from.alpha, to.alpha));
}

}  // namespace gvf
