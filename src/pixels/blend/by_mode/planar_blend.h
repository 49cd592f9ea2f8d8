#pragma once

// Blending of one 8-bit plane under a mask, chosen by blend mode. Every plane is given by its
// sample at the rectangle's top left, a row step and a pixel step, both in bytes. The rectangle's
// position matters only to the dissolve pattern.
//
// The modes that need an alpha or several channels at once do nothing, and neither does hard mix.

#include <cstddef>
#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/geometry/rect.h"

namespace gvf {

void BlendPlaneByMode(const GRect& rect, const uint8_t* src, ptrdiff_t srcRowBytes,
                      ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstRowBytes, ptrdiff_t dstStep,
                      const uint8_t* mask, ptrdiff_t maskRowBytes, ptrdiff_t maskStep,
                      BlendMode mode);

// The same as with a source plane that holds `value` everywhere.
void BlendValueByMode(const GRect& rect, uint8_t value, const uint8_t* mask, ptrdiff_t maskRowBytes,
                      ptrdiff_t maskStep, uint8_t* dst, ptrdiff_t dstRowBytes, ptrdiff_t dstStep,
                      BlendMode mode);

}  // namespace gvf
