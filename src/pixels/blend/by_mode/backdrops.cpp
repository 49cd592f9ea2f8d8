/*
 * Fills or composites pixels against a checkerboard or a single color, blends one pixel buffer
 * into another, and scales alpha, all in place through ForEachPixel. The checkerboard is computed
 * from coordinates as the walk goes, so it needs no buffer. The functions differ mainly in which
 * alpha the result ends up with.
 */
#include "pixels/blend/by_mode/backdrops.h"

#include "pixels/blend/by_mode/pixel_kernels.h"
#include "pixels/blend/by_mode/pixel_rows.h"
#include "pixels/blend/loops/plane_walk.h"

namespace gvf {
namespace {

using blend::ForEachPixel;
using blend::MixColorBytes;
using blend::PixelRows;
using blend::WithAlpha;

// Reads as a plane of pixels that begins at `origin`.
struct Checkerboard {
  static constexpr bool kVectorizes = false;

  NativeQuad At(ptrdiff_t y, ptrdiff_t x) const {
    // Tests one bit of the combined coordinates, so squareSize must be a power of two. With 8 and
    // an origin of 0, x = 7, y = 0 gives `first`, x = 8, y = 0 gives `second`, and x = 8, y = 8
    // gives `first` again. Adding the origin makes neighboring rectangles continue the same
    // pattern.
    return ((origin.x + x) ^ (origin.y + y)) & squareSize ? second : first;
  }

  GPoint origin;
  NativeQuad first;
  NativeQuad second;
  int32_t squareSize;
};

// The result has the backdrop's alpha.
NativeQuad Over(NativeQuad pixel, NativeQuad backdrop) {
  return MixColorBytes(backdrop, pixel, pixel.alpha);
}

}  // namespace

// `pixels` is the pixel at the rectangle's top left corner; the rectangle's position only shifts
// the pattern.
void FillCheckerboard(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes, NativeQuad first,
                      NativeQuad second, int32_t squareSize) {
  const auto fill = [](NativeQuad& pixel, NativeQuad square) { pixel = square; };
  ForEachPixel(rect.Height(), rect.Width(), fill, PixelRows(pixels, rowBytes),
               Checkerboard{rect.TopLeft(), first, second, squareSize});
}

void CompositeOverCheckerboard(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes,
                               NativeQuad first, NativeQuad second, int32_t squareSize) {
  const auto composite = [](NativeQuad& pixel, NativeQuad square) {
    // A pixel with alpha 0 takes the whole square, its alpha included. Any other is mixed and ends
    // with alpha 0, so a second call would replace it with the bare square.
    pixel = pixel.alpha == 0 ? square : WithAlpha(Over(pixel, square), 0);
  };
  ForEachPixel(rect.Height(), rect.Width(), composite, PixelRows(pixels, rowBytes),
               Checkerboard{rect.TopLeft(), first, second, squareSize});
}

void CompositeOverCheckerboardKeepAlpha(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes,
                                        NativeQuad first, NativeQuad second, int32_t squareSize) {
  const auto composite = [](NativeQuad& pixel, NativeQuad square) {
    // Over returns the square's alpha, so the pixel's own has to be put back.
    pixel = WithAlpha(Over(pixel, square), pixel.alpha);
  };
  ForEachPixel(rect.Height(), rect.Width(), composite, PixelRows(pixels, rowBytes),
               Checkerboard{rect.TopLeft(), first, second, squareSize});
}

void BlendColorOnlyPixels(const GRect& rect, const NativeQuad* src, ptrdiff_t srcRowBytes,
                          NativeQuad* dst, ptrdiff_t dstRowBytes) {
  // The source alpha is the weight, and the destination keeps its alpha.
  const auto mix = [](NativeQuad source, NativeQuad& pixel) { pixel = Over(source, pixel); };
  ForEachPixel(rect.Height(), rect.Width(), mix, PixelRows(src, srcRowBytes),
               PixelRows(dst, dstRowBytes));
}

void FlattenOntoColor(NativeQuad* pixels, int32_t height, int32_t width, NativeQuad color) {
  const auto flatten = [color](NativeQuad& pixel) { pixel = Over(pixel, color); };
  // Rows are taken as packed, with no padding between them. Every pixel ends with the alpha of
  // `color`, which plays no part in the weighting.
  ForEachPixel(height, width, flatten, PixelRows(pixels, width * ptrdiff_t{sizeof(NativeQuad)}));
}

void ScaleAlphaBytes(const GRect& rect, NativeQuad* pixels, ptrdiff_t rowBytes, uint8_t factor) {
  // Full scale changes nothing, so the walk is skipped.
  if (factor == kFull8) return;
  const auto scale = [factor](NativeQuad& pixel) { pixel.alpha = Mul255(pixel.alpha, factor); };
  ForEachPixel(rect.Height(), rect.Width(), scale, PixelRows(pixels, rowBytes));
}

}  // namespace gvf
