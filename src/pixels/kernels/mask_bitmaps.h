#pragma once

// 1-bit bitmaps made from 8-bit masks: edges, and thresholds blown up by a whole factor. Pixel x of
// a bitmap row is bit 128 >> (x & 7) of byte x >> 3; bit positions and factors are 16-bit.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Sets (or clears) `count` bits of `row` from `firstBit` on.
void SetBitRun(int32_t count, bool value, int32_t firstBit, uint8_t* row);

// Clears rows * bitsRowBytes bytes, then sets the bit of each pixel on the inside of an edge: with
// mode 0, a pixel of 128 or more beside one below 128; otherwise a non-zero pixel beside a 0. Reads
// one row and one column beyond the area on every side.
void MarkEdgeBits8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes, uint8_t mode);

// Clears the `factor` bits of each pixel below `threshold` (with `invert`, above 255 - threshold)
// and leaves the others. Each source row makes `factor` bitmap rows.
void ClearBitsBelowThreshold8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                              int16_t bitOffset, ptrdiff_t srcPixelStep, ptrdiff_t srcRowBytes,
                              ptrdiff_t bitsRowBytes, uint8_t threshold, uint8_t invert,
                              int16_t factor);

// Sets the `factor` bits of each pixel at or above the threshold (1 with `anyNonzero`, else 128)
// and clears the others; `invert` swaps the two. Each source row makes `factor` bitmap rows.
void ThresholdToBits8(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                      int16_t bitOffset, ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes,
                      uint8_t anyNonzero, uint8_t invert, int16_t factor);

}  // namespace gvf::kernels
