/*
 * Answers yes-or-no questions about four-byte pixels, and separates colour from alpha given
 * renderings over black and over white. The questions share one scan, which stops at the first
 * pixel that fails its predicate. The alpha recovery works in one pass, in which each pixel's
 * planes are corrected before the gray and bilevel flags look at them.
 */
#include "pixels/routines/convert/pixel_analysis.h"

#include <algorithm>

#include "pixels/routines/sample_math.h"

namespace gvf::routines {
namespace {

template <class Predicate>
bool AllPixels(const uint8_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
               Predicate predicate) {
  // An image without pixels passes any predicate, so AnyPixelPadNonzero is false for it.
  for (int32_t y = 0; y < rows; ++y) {
    for (ptrdiff_t x = 0; x < cols; ++x) {
      if (!predicate(RowAt(pixels, y, rowBytes) + 4 * x)) return false;
    }
  }
  return true;
}

bool IsBlackOrWhite(uint8_t value) { return value == 0 || value == kFull8; }

}  // namespace

bool AllPixelsNeutral(const uint8_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  return AllPixels(pixels, rows, cols, rowBytes, [](const uint8_t* pixel) {
    return pixel[1] == pixel[2] && pixel[1] == pixel[3];
  });
}

// Since one colour is examined, the answer speaks for whole pixels only where AllPixelsNeutral
// holds too.
bool AllPixelsBilevel(const uint8_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  return AllPixels(pixels, rows, cols, rowBytes,
                   [](const uint8_t* pixel) { return IsBlackOrWhite(pixel[1]); });
}

bool AnyPixelPadNonzero(const uint8_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  return !AllPixels(pixels, rows, cols, rowBytes,
                    [](const uint8_t* pixel) { return pixel[0] == 0; });
}

void RecoverAlphaFromTwoMattes(const uint8_t* overBlack, uint8_t* plane1, uint8_t* plane2,
                               uint8_t* plane3, uint8_t* alpha, int32_t rows, int32_t cols,
                               ptrdiff_t pixelRowBytes, ptrdiff_t planeRowBytes,
                               bool& hasTransparency, bool& stillGray, bool& stillBilevel) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* pixel = RowAt(overBlack, y, pixelRowBytes);
    for (ptrdiff_t i = y * planeRowBytes; i < y * planeRowBytes + cols; ++i, pixel += 4) {
      // The white that shows through in every component.
      const int32_t white =
          std::max(0, std::min({plane1[i] - pixel[1], plane2[i] - pixel[2], plane3[i] - pixel[3]}));
      // With 40 over black and 195 over white in each component, 155 shows through and alpha is
      // 100. Taking the smallest difference keeps the subtraction below from wrapping. A negative
      // one counts as opaque.
      alpha[i] = kFull8 - white;
      if (white > 0) hasTransparency = true;
      // A fully transparent pixel keeps its white in the planes.
      if (white < kFull8) {
        for (uint8_t* plane : {plane1, plane2, plane3}) plane[i] -= white;
      }

      // Once gray is lost, bilevel has been cleared in the same step, so both tests can be
      // skipped. If stillGray comes in false, stillBilevel is left as it was.
      if (!stillGray) continue;
      stillGray = plane1[i] == plane2[i] && plane1[i] == plane3[i];
      if (!stillGray || !IsBlackOrWhite(plane1[i]) || !IsBlackOrWhite(alpha[i]))
        stillBilevel = false;
    }
  }
}

}  // namespace gvf::routines
