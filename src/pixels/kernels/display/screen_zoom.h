#pragma once

// Magnification by a whole factor for a screen: every source sample becomes zoom by zoom output
// samples, each finished row being copied zoom - 1 times below itself. A zoom below 1 writes
// nothing.

#include <cstddef>
#include <cstdint>

namespace gvf::display {

// Clears the rows * zoom output rows first.
void ZoomBits(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, int16_t zoom);
void ZoomBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int16_t zoom);
// One byte of each 4-byte pixel, at the offset that the pointers give. Packed rows.
void ZoomChannelOf32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int16_t zoom);
// Packed rows.
void Zoom32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int16_t zoom);

}  // namespace gvf::display
