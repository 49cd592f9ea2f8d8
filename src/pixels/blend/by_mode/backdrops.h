#pragma once

// Puts 4-byte pixels onto a backdrop. A buffer is given by its pixel at the rectangle's top left
// and a row step in bytes.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"

namespace gvf {

// The checkerboard has a square of `first` at the image's origin. `squareSize` is a power of two.
void FillCheckerboard(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes, NativeQuad first,
                      NativeQuad second, int32_t squareSize);

// Transparent pixels take the whole pixel of the checkerboard; all others end with an alpha of 0.
void CompositeOverCheckerboard(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes,
                               NativeQuad first, NativeQuad second, int32_t squareSize);

void CompositeOverCheckerboardKeepAlpha(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes,
                                        NativeQuad first, NativeQuad second, int32_t squareSize);

// Mixes the source's colour in by its alpha and leaves the destination's alpha alone.
void BlendColorOnlyPixels(const GRect& rect, const NativeQuad* src, ptrdiff_t srcRowBytes,
                          NativeQuad* dst, ptrdiff_t dstRowBytes);

// The rows are adjacent. Every pixel takes the colour's alpha.
void FlattenOntoColor(NativeQuad* pixels, int32_t height, int32_t width, NativeQuad color);

void ScaleAlphaBytes(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes, uint8_t factor);

}  // namespace gvf
