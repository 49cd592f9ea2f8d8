#pragma once

// From 8-bit gray to black and white.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// To bytes of 0 and 255 by error diffusion, with thresholds jittered by the shared noise read at
// each sample's column and row. `errors` holds 2 * cols + 4 words, zero before the first band;
// `firstRow` counts the rows of earlier bands.
void DiffuseToBilevel8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t firstRow, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                       int16_t* errors);

// To bits through the built-in matrix. The spare bits of each row's last byte are cleared.
void OrderedDitherToBitmap(const uint8_t* src, uint8_t* bits, int32_t rows, int32_t cols,
                           int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes);

// To bits through a repeating pattern of thresholds, starting at (patternRow, patternCol).
void PatternDitherToBitmap(const uint8_t* src, const uint8_t* pattern, uint8_t* bits, int32_t rows,
                           int32_t cols, int32_t patternRow, int32_t patternCol,
                           int32_t patternRows, int32_t patternCols, int32_t bitOffset,
                           ptrdiff_t srcRowBytes, ptrdiff_t patternRowBytes, ptrdiff_t dstRowBytes);

// Mirrors the bits of each byte.
void ReverseBitOrder(int32_t count, uint8_t* bytes);

}  // namespace gvf::routines
