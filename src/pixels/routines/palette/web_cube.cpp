/*
 * Turns RGB pixels into web cube indices by adding a threshold from a repeating 8 by 8 matrix to
 * each component before dividing it into levels. Planar images are interleaved one row at a time
 * into a scratch row and go through the same dither.
 */
#include "pixels/routines/palette/web_cube.h"

#include "pixels/routines/planes/interleave.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {
namespace {

constexpr int32_t kLevels = 6;
constexpr int32_t kLevelStep = 51;

// All below kLevelStep, so that no level exceeds 5.
constexpr uint8_t kThresholds[8][8] = {
    {0, 25, 7, 32, 2, 27, 8, 33},   {38, 13, 44, 19, 40, 14, 46, 21},
    {10, 35, 3, 29, 11, 36, 5, 30}, {47, 22, 41, 16, 49, 24, 43, 18},
    {3, 28, 9, 34, 1, 26, 7, 32},   {40, 15, 47, 21, 39, 14, 45, 20},
    {12, 37, 6, 31, 10, 36, 4, 29}, {50, 25, 43, 18, 48, 23, 42, 17},
};

}  // namespace

void DitherToColorCube(const uint8_t* pixels, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom) {
  if (zoom < 1) return;
  // The phases count output pixels, so the matrix is not enlarged with the image. `& 7` also wraps
  // negative sums: -3 gives row 5.
  for (ptrdiff_t y = 0; y < ptrdiff_t{rows} * zoom; ++y) {
    const uint8_t* thresholds = kThresholds[(y + rowPhase) & 7];
    for (ptrdiff_t x = 0; x < ptrdiff_t{cols} * zoom; ++x) {
      const uint8_t* pixel = pixels + 4 * (y / zoom * cols + x / zoom);
      const int32_t threshold = thresholds[(x + colPhase) & 7];
      int32_t index = 0;
      // Byte 0 of the pixel is skipped. A component of 90 gives level 1 for thresholds below 12
      // and level 2 from there on.
      for (int k = 1; k <= 3; ++k) index = index * kLevels + (pixel[k] + threshold) / kLevelStep;
      RowAt(dst, y, dstRowBytes)[x] = index;
    }
  }
}

void MapRGBPlanesToWebPalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                              uint8_t* dst, uint8_t* scratchRow, int32_t rows, int32_t cols,
                              int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                              ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const ptrdiff_t first = y * srcRowBytes;
    InterleaveThreePlanes(red + first, green + first, blue + first, scratchRow, 1, cols, 0, 1);
    // Each row is drawn as an image of its own, so `y` goes into the phase to keep the matrix
    // moving down.
    DitherToColorCube(scratchRow, RowAt(dst, y, dstRowBytes), 1, cols, rowPhase + y, colPhase, 0,
                      1);
  }
}

}  // namespace gvf::routines
