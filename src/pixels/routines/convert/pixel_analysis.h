#pragma once

// Whether XRGB pixels could be kept in a simpler mode, and how transparent they were.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

using PixelTest = bool(const uint8_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
PixelTest AllPixelsNeutral;    // The three colours are equal.
PixelTest AllPixelsBilevel;    // The first colour is 0 or 255.
PixelTest AnyPixelPadNonzero;  // Byte 0.

// Finds the alpha of an image from two renderings of it: `overBlack`, and the three planes over
// white. Where a pixel is partly transparent, the planes become the rendering over black.
//
// The flags carry over from call to call. The first is only ever set, the others only cleared.
void RecoverAlphaFromTwoMattes(const uint8_t* overBlack, uint8_t* plane1, uint8_t* plane2,
                               uint8_t* plane3, uint8_t* alpha, int32_t rows, int32_t cols,
                               ptrdiff_t pixelRowBytes, ptrdiff_t planeRowBytes,
                               bool& hasTransparency, bool& stillGray, bool& stillBilevel);

}  // namespace gvf::routines
