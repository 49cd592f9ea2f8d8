/*
 * Turns 8-bit rows into 1-bit rows. The two threshold kernels hand a per-pixel lambda to a shared
 * loop, which writes one bitmap row, copies it for the remaining rows of its group and moves on to
 * the next group. Edge marking has its own loop, since it looks at neighbouring pixels and makes
 * one bitmap row per source row.
 */
#include "pixels/kernels/mask_bitmaps.h"

#include <cstdlib>
#include <cstring>

#include "pixels/routines/bit_access.h"
#include "pixels/routines/planes/copy_fill.h"

namespace gvf::kernels {
namespace {

constexpr uint8_t kHalf8 = 128;

// Bytes that `factor` bits for each of `cols` pixels take after `bitOffset` bits.
ptrdiff_t BitRowBytes(int32_t cols, int16_t bitOffset, int16_t factor) {
  // Widened before the multiplication so that a long row can't overflow 32 bits. With factor 2,
  // offset 1 and 4 columns, 8 + 1 + 7 = 16 gives 2 bytes.
  return (ptrdiff_t{factor} * cols + bitOffset + 7) >> 3;
}

// Copies the first row of a group of `factor` bitmap rows into the others.
void RepeatBitRow(uint8_t* row, ptrdiff_t bytes, ptrdiff_t rowBytes, int16_t factor) {
  // Whole bytes are copied, so bits before the offset and after the last pixel in those bytes also
  // come from the first row.
  for (int32_t k = 1; k < factor; ++k) std::memmove(row + k * rowBytes, row, bytes);
}

// Runs `setBits(pixel, firstBit)` for each pixel, then makes the bitmap rows of each source row.
template <class PerPixel>
void ForEachPixelBits(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                      int16_t bitOffset, ptrdiff_t srcPixelStep, ptrdiff_t srcRowBytes,
                      ptrdiff_t bitsRowBytes, int16_t factor, PerPixel perPixel) {
  if (factor < 1) return;
  const ptrdiff_t bytes = BitRowBytes(cols, bitOffset, factor);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* pixel = src + y * srcRowBytes;
    for (int32_t x = 0; x < cols; ++x, pixel += srcPixelStep)
      perPixel(*pixel, int32_t{x} * factor + bitOffset, bits);
    // Must follow the pixel loop, because the copies take the finished row.
    RepeatBitRow(bits, bytes, bitsRowBytes, factor);
    bits += factor * bitsRowBytes;
  }
}

}  // namespace

void SetBitRun(int32_t count, bool value, int32_t firstBit, uint8_t* row) {
  for (int32_t k = 0; k < count; ++k) SetBitAt(row, firstBit + k, value);
}

void MarkEdgeBits8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes, uint8_t mode) {
  if (rows < 1 || cols < 1) return;
  // Row by row, so that a bitmap that runs upwards is cleared too.
  for (int32_t y = 0; y < rows; ++y)
    routines::FillBytes(bits + y * bitsRowBytes, static_cast<size_t>(std::abs(bitsRowBytes)), 0);
  // One test serves a pixel and its neighbours, so both sides of an edge are judged by the same
  // rule.
  const auto inside = [mode](uint8_t v) { return mode == 0 ? v >= kHalf8 : v != 0; };
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = src + y * srcRowBytes;
    uint8_t* bitRow = bits + y * bitsRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      if (!inside(row[x])) continue;
      // Diagonal neighbours don't count: a pixel that touches the outside just at a corner stays
      // unmarked.
      const bool besideOutside = !inside(row[x - srcRowBytes]) || !inside(row[x + srcRowBytes]) ||
                                 !inside(row[x - 1]) || !inside(row[x + 1]);
      if (besideOutside) SetBitAt(bitRow, x, true);
    }
  }
}

void ClearBitsBelowThreshold8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                              int16_t bitOffset, ptrdiff_t srcPixelStep, ptrdiff_t srcRowBytes,
                              ptrdiff_t bitsRowBytes, uint8_t threshold, uint8_t invert,
                              int16_t factor) {
  ForEachPixelBits(src, bits, rows, cols, bitOffset, srcPixelStep, srcRowBytes, bitsRowBytes,
                   factor, [=](uint8_t pixel, int32_t firstBit, uint8_t* row) {
                     // 255 - threshold is an int: threshold 100 inverted clears pixels above 155.
                     // Threshold 0 clears nothing either way.
                     const bool below = invert ? pixel > 255 - threshold : pixel < threshold;
                     if (below) SetBitRun(factor, false, firstBit, row);
                   });
}

void ThresholdToBits8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                      int16_t bitOffset, ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes,
                      uint8_t anyNonzero, uint8_t invert, int16_t factor) {
  const uint8_t threshold = anyNonzero ? 1 : kHalf8;
  ForEachPixelBits(src, bits, rows, cols, bitOffset, 1, srcRowBytes, bitsRowBytes, factor,
                   [=](uint8_t pixel, int32_t firstBit, uint8_t* row) {
                     // The inequality acts as an exclusive or, flipping the result when invert is
                     // non-zero.
                     SetBitRun(factor, (pixel >= threshold) != (invert != 0), firstBit, row);
                   });
}

}  // namespace gvf::kernels
