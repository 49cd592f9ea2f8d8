#pragma once

// Per-pixel arithmetic between a mask and a plane.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// dst - src, or dst - (255 - src) with `invert`, and 0 where that would be negative.
void SubtractMask8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t invert);

// Stretches low..high of `dst` to 0..255 where the mask is below 128; nothing when high <= low.
void StretchOutsideMask8(const uint8_t* mask, uint8_t* dst, int32_t rows, int32_t cols,
                         ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes, uint8_t low, uint8_t high);

}  // namespace gvf::kernels
