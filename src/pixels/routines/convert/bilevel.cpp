/*
 * Turns 8-bit gray into black and white, and mirrors the bits within bytes. Error diffusion passes
 * what each sample got wrong to its neighbours through a buffer that the caller keeps from band to
 * band, so bands must come in order from the top. The dithers to bits carry nothing over: they
 * compare each gray with a threshold from a repeating pattern.
 */
#include "pixels/routines/convert/bilevel.h"

#include "pixels/routines/bit_access.h"
#include "pixels/routines/convert/error_diffusion.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::routines {
namespace {

// 96..159, by the sample's place: its column and the row counter.
int32_t JitteredThreshold(int32_t x, int32_t row) {
  // Read as a signed byte the noise is -128..127, so the shift leaves -32..31.
  const auto jitter = static_cast<int8_t>(*NoiseAt({x, row}));
  return 128 + (jitter >> 2);
}

}  // namespace

void DiffuseToBilevel8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t firstRow, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                       int16_t* errors) {
  for (int32_t y = 0; y < rows; ++y) {
    DiffusionRow<1> row(errors, cols, firstRow + y);
    for (int32_t i = 0; i < cols; ++i) {
      const int32_t x = row.Column(i);
      uint8_t gray = RowAt(src, y, srcRowBytes)[x];
      const auto wanted = static_cast<int16_t>(gray + row.ErrorAt(x));
      // Pure black and white stay as they are, so that no stray dots appear in them.
      if (gray != 0 && gray != kFull8) {
        gray = wanted >= JitteredThreshold(x, firstRow + y) ? kFull8 : 0;
      }
      RowAt(dst, y, dstRowBytes)[x] = gray;
      // The error is spread even where the gray was kept: a 0 that had received 20 stays 0 and
      // passes the 20 on, so the tone is not lost.
      row.Spread(wanted - gray, x);
    }
  }
}

void OrderedDitherToBitmap(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                           int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes) {
  FillPlane(bits, rows, (cols + 7) / 8, dstRowBytes, 0);
  // The masks bring a phase, even a negative one, into 0..7; the pattern loop wraps its indices
  // only after advancing them, so they must start in range.
  PatternDitherToBitmap(src, OrderedDitherMatrix(), bits, rows, cols, rowPhase & 7, colPhase & 7, 8,
                        8, 0, srcRowBytes, 8, dstRowBytes);
}

void PatternDitherToBitmap(const uint8_t* src, const uint8_t* pattern, uint8_t* bits, int32_t rows,
                           int32_t cols, int32_t patternRow, int32_t patternCol,
                           int32_t patternRows, int32_t patternCols, int32_t bitOffset,
                           ptrdiff_t srcRowBytes, ptrdiff_t patternRowBytes,
                           ptrdiff_t dstRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* grays = RowAt(src, y, srcRowBytes);
    const uint8_t* thresholds = RowAt(pattern, patternRow, patternRowBytes);
    int32_t column = patternCol;
    for (ptrdiff_t x = 0; x < cols; ++x) {
      // Dark grays set the bit: 128 with threshold 127 makes 255 and sets it, with threshold 128
      // it makes 256 and clears it.
      SetBitAt(RowAt(bits, y, dstRowBytes), bitOffset + x, grays[x] + thresholds[column] <= kFull8);
      if (++column >= patternCols) column = 0;
    }
    if (++patternRow >= patternRows) patternRow = 0;
  }
}

void ReverseBitOrder(int32_t count, uint8_t* bytes) {
  for (int32_t i = 0; i < count; ++i) {
    // Swaps the nibbles, then pairs of bits, then single bits: 11100100 becomes 01001110, 00011011
    // and at last 00100111.
    uint8_t byte = bytes[i] << 4 | bytes[i] >> 4;
    byte = (byte & 0x33) << 2 | (byte >> 2 & 0x33);
    bytes[i] = (byte & 0x55) << 1 | (byte >> 1 & 0x55);
  }
}

}  // namespace gvf::routines
