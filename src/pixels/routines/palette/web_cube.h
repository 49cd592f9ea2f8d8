#pragma once

// Ordered dithering to the 216 colours of the web cube. The index is 36 r + 6 g + b for levels
// 0..5.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// From XRGB pixels in rows without gaps, each of which becomes zoom by zoom indices. An entry of
// the display table.
void DitherToColorCube(const uint8_t* pixels, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);

// From planes. `scratchRow` holds one row of 4-byte pixels.
void MapRGBPlanesToWebPalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                              uint8_t* dst, uint8_t* scratchRow, int32_t rows, int32_t cols,
                              int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                              ptrdiff_t dstRowBytes);

}  // namespace gvf::routines
