#pragma once

// Colour and gray pixels dithered to the indexed and low-depth formats of older displays. Sources
// are packed rows of 32-bit x, R, G, B pixels or of gray bytes; a zoom z makes each source pixel
// z by z output pixels, and output rows are dstRowBytes apart. A zoom below 1 writes nothing.
// Four-plane rows hold four bit planes one after another, plane k at k * (dstRowBytes / 4): red,
// green, blue and intensity.

#include <cstddef>
#include <cstdint>

namespace gvf::display {

// 16-bit R5 << 10 | G5 << 5 | B5 pixels.
void DitherTo555(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t rowPhase,
                 int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);
// Colour-cube indices by error diffusion, in serpentine rows. Falls back to the ordered dither
// when there is no memory for its row of errors.
void DiffuseToColorCube(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);
void DitherToFourPlanes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);

void DitherGrayToFourPlanes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                            int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes,
                            int16_t zoom);
// Indices 0 (white) to 15 (black).
void DitherGrayToSixteen(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                         int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);
void DitherGrayTo2Bit(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);
void DitherGrayTo1Bit(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase, ptrdiff_t dstRowBytes, int16_t zoom);

// What DitherTo555 would show, as 32-bit pixels again; the first byte is copied. Packed rows.
void DitherPreview555(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      int32_t rowPhase, int32_t colPhase);

}  // namespace gvf::display
