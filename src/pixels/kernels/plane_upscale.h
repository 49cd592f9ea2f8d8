#pragma once

// Blowing a plane up by a whole factor, each source pixel becoming a factor by factor block.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// One destination row: `first` copies of the first source pixel (after which the source moves on
// one pixel), `full` pixels `factor` times each, then `last` copies of the next pixel.
void ExpandRow8(const uint8_t* src, uint8_t* dst, int32_t first, int32_t full, int32_t last,
                int16_t factor);

// Copies `bytes` bytes of `row` into the `count` rows that follow it.
void CopyRowRepeated(uint8_t* row, int32_t count, ptrdiff_t bytes, ptrdiff_t rowBytes);

// Fills rows x cols of `dst`. The phases say how far into its first block the destination starts.
void UpscaleByFactor8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, int16_t factor);

}  // namespace gvf::kernels
