#pragma once

// Moving bytes between planes, pixels and tables for a screen. 32-bit pixels are x, R, G, B in
// memory (A, R, G, B where alpha is said); `step` is the distance between source samples of a row.
// Destinations of 32-bit pixels without a row step of their own are packed.

#include <cstddef>
#include <cstdint>

namespace gvf::display {

void GatherBytes(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t step, ptrdiff_t dstRowBytes);
// Into the first byte of each 4-byte pixel; the other three are left alone.
void ScatterBytesTo32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t step);
void InterleaveFourPlanes(const uint8_t* plane0, const uint8_t* plane1, const uint8_t* plane2,
                          const uint8_t* plane3, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t step);
// Bit x of a destination row is bit startBit + x * bitStep of the source row.
void CopyBits(const uint8_t* src, uint8_t* dst, int32_t startBit, int32_t rows, int32_t cols,
              ptrdiff_t srcRowBytes, int32_t bitStep, ptrdiff_t dstRowBytes);
void ConvertToGray(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t dstRowBytes);

void MapBytesThroughTable(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t step, ptrdiff_t dstRowBytes,
                          const uint8_t* table);
// The palette holds 256 reds, 256 greens and 256 blues.
void ExpandIndexToRGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* palette);
void ExpandGrayToRGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* table);
// Into the first byte of each 4-byte pixel.
void MapBytesToChannelOf32(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* table);
// Opaque pixels, but the transparent index gives a transparent white.
void ExpandIndexToARGB(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t step, const uint8_t* palette,
                       uint8_t transparentIndex);

// ANDs each row's (width + 31) / 32 words with the pattern byte of the row, rotated left by
// `rotation` and repeated.
void MaskBitsWithPattern(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t widthInBits,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t rowPhase,
                         int32_t rotation, const uint8_t* pattern);

}  // namespace gvf::display
