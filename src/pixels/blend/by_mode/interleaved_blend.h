#pragma once

// Blending of rectangles of 4-byte pixels, chosen by blend mode. A buffer is given by its pixel at
// the rectangle's top left and a row step in bytes. The rectangle's position matters only to the
// dissolve pattern. Hard mix, pass-through and unknown modes do nothing.
//
// `preserveAlpha` locks the destination's alpha, except for a dissolve without a mask.

#include <cstddef>
#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"

namespace gvf {

// The source's alpha is the weight.
void BlendPixelsByMode(const GRect& rect, const NativeQuad* src, ptrdiff_t srcRowBytes,
                       NativeQuad* dst, ptrdiff_t dstRowBytes, BlendMode mode, bool preserveAlpha);

// The mask is the weight, or without one the colour's alpha; dodging shadows and burning highlights
// then act at full weight. With a mask, a null destination throws Quellmark::NullPointerException.
void BlendColorByMode(const GRect& rect, NativeQuad color, const uint8_t* mask,
                      ptrdiff_t maskRowBytes, ptrdiff_t maskStep, NativeQuad* dst,
                      ptrdiff_t dstRowBytes, BlendMode mode, bool preserveAlpha);

}  // namespace gvf
