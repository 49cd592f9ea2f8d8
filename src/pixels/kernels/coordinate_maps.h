#pragma once

// Kernels that read one precomputed source position per destination sample: 16.16 coordinates
// (64-bit with 16 fraction bits in the wide forms), one per sample for one-axis maps and a pair,
// horizontal then vertical, for two-axis maps, in destination order. Each mapped axis has a range
// of source indexes [first, end) that may be read. The clamped maps pin positions into it; the
// clipping maps leave samples whose positions fall outside unwritten. A non-zero `interpolate`
// mixes neighbouring samples by an 8-bit fraction, else the nearest is taken.
//
// One-axis maps run along the source's rows: destination row r reads the source column `colStep`
// bytes times r along, at the source row its coordinate selects. Strides and offsets are bytes;
// the 16-bit forms halve them into samples.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

void CoordMap1D8(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                 int32_t cols, int32_t colStep, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                 ptrdiff_t dstSampleBytes, int32_t first, int32_t end, uint16_t interpolate);
void CoordMap1D8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                     int32_t cols, int32_t colStep, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                     ptrdiff_t dstSampleBytes, int32_t first, int32_t end, uint16_t interpolate);
// Interleaved channels: each destination sample writes `channels` consecutive samples.
void CoordMap1DN8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                      int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first, int32_t end,
                      uint16_t interpolate);
void CoordMap1DWideN8Clip(const int64_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                          int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first,
                          int32_t end, uint16_t interpolate);
void CoordMap1DWideN16Clip(const int64_t* coords, const uint16_t* src, uint16_t* dst, int32_t rows,
                           int32_t cols, int32_t channels, int32_t colStep, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t first,
                           int32_t end, uint16_t interpolate);

void CoordMap2D8(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                 int32_t cols, ptrdiff_t srcSampleBytes, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t hFirst, int32_t hEnd,
                 int32_t vFirst, int32_t vEnd, uint16_t interpolate);
void CoordMap2D8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                     int32_t cols, ptrdiff_t srcSampleBytes, ptrdiff_t srcRowBytes,
                     ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes, int32_t hFirst, int32_t hEnd,
                     int32_t vFirst, int32_t vEnd, uint16_t interpolate);
void CoordMap2DN8Clip(const uint32_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                      int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                      int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                      uint16_t interpolate);
void CoordMap2DWideN8Clip(const int64_t* coords, const uint8_t* src, uint8_t* dst, int32_t rows,
                          int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                          int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                          uint16_t interpolate);
void CoordMap2DWideN16Clip(const int64_t* coords, const uint16_t* src, uint16_t* dst, int32_t rows,
                           int32_t cols, int32_t channels, ptrdiff_t srcSampleBytes,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t dstSampleBytes,
                           int32_t hFirst, int32_t hEnd, int32_t vFirst, int32_t vEnd,
                           uint16_t interpolate);

}  // namespace gvf::kernels
