#pragma once

// The innermost loops of scaling: each turns a block of source rows into destination rows along
// one axis, driven by tables that the caller builds.
//
// - Index tables hold one unsigned 32-bit source position per destination column or row.
// - Phase tables hold one byte, 0..127, per destination column or row: the row of the current
//   weights (see "kernel_settings.h") to use.
// - Count tables hold how many consecutive source samples or rows one destination sample averages.
//
// The weighted kernels place the T taps of a destination sample at source offsets 1 - T/2 .. T/2
// from its index. With no weights installed (T = 0) they copy the sample after the index, except
// the float kernels, which write 0.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Index entries are absolute: destination row r reads source row rowIndex[r] - srcTop, and its
// column c source column colIndex[c] - srcLeft. A row whose index repeats the last one is copied
// from the destination row before it.
void NearestResample8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t srcTop,
                      int32_t srcLeft, const uint32_t* rowIndex, const uint32_t* colIndex,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
void NearestResample16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                       int32_t srcTop, int32_t srcLeft, const uint32_t* rowIndex,
                       const uint32_t* colIndex, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// Raw 32-bit words.
void NearestResample32(const uint32_t* src, uint32_t* dst, int32_t rows, int32_t cols,
                       int32_t srcTop, int32_t srcLeft, const uint32_t* rowIndex,
                       const uint32_t* colIndex, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// 1-bit rows, the leftmost pixel in the most significant bit; bit offsets place the first column.
void NearestResample1(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t srcTop,
                      int32_t srcLeft, int32_t srcBitOffset, int32_t dstBitOffset,
                      const uint32_t* rowIndex, const uint32_t* colIndex, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes);

// Column c averages counts[c] source samples that follow those of column c - 1. A count of 0
// writes nothing and consumes nothing. Source and destination may be the same row.
void BoxReduceH8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
void BoxReduceH16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                  const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
void BoxReduceHFloat(const float* src, float* dst, int32_t rows, int32_t cols,
                     const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// Row r averages counts[r] source rows that follow those of row r - 1; a count of 0 leaves the row.
void BoxReduceV8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t width,
                 const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
void BoxReduceV16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t width,
                  const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
void BoxReduceVFloat(const float* src, float* dst, int32_t rows, int32_t width,
                     const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// Each destination sample is the exact average of an fx by fy block; sample strides are in bytes.
void BoxReduceBlock8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t srcSampleBytes, ptrdiff_t dstRowBytes,
                     ptrdiff_t dstSampleBytes, int32_t fx, int32_t fy);

// Column indexes are relative to `src`.
void WeightedResampleH8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                        ptrdiff_t dstRowBytes);
void WeightedResampleH16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                         const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                         ptrdiff_t dstRowBytes);
void WeightedResampleHFloat(const float* src, float* dst, int32_t rows, int32_t cols,
                            const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes);
// Row indexes are relative to `src`; one index and one phase per destination row.
void WeightedResampleV8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t width,
                        const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                        ptrdiff_t dstRowBytes);
void WeightedResampleV16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t width,
                         const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                         ptrdiff_t dstRowBytes);
void WeightedResampleVFloat(const float* src, float* dst, int32_t rows, int32_t width,
                            const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes);

// Stretches each source row of width W onto its destination row. Offsets and lengths are in 1/256
// of a destination sample; a negative length mirrors the row, and a length of 0 fills it with the
// background. Every source row carries margins: index -3 holds the background, -2 .. W + 2 are
// readable, and for weighted sampling as far beyond as the taps reach.
void StretchRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t srcWidth,
                  int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest);
void StretchRows16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t srcWidth,
                   int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest);
void StretchRowsFloat(const float* src, float* dst, int32_t rows, int32_t srcWidth,
                      int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest);

// Walks each destination row through a perspective division. `walk` holds four values per row,
// counts of 1/32: numerator step, numerator start, denominator step, denominator start. Source rows
// hold the background at index -2 and the right edge value at W + 1. The taps start at the index.
void PerspectiveRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t srcWidth,
                      int32_t cols, const int64_t* walk, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, uint8_t nearest);

// A 64-bit signed value with 5 fraction bits, given as its halves.
double WideFixedAsDouble(uint32_t low, int32_t high);

// Whole-factor kernels; rows and columns count destination samples, except for the replication,
// which counts source samples.
// The sum of each fx by fy block, modulo 256.
void BlockSum8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int32_t fx, int32_t fy);
// table[sum of each block].
void BlockSumLookup8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t fx, int32_t fy,
                     const uint8_t* table);
// The average of the covered sub-samples of each block, `coverage` counting them; the uncovered
// ones hold 255. A coverage of 0 leaves the destination sample.
void CoverageAverage8(const uint8_t* src, uint8_t* dst, const uint8_t* coverage, int32_t rows,
                      int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      ptrdiff_t coverageRowBytes, int32_t fx, int32_t fy);
void BlockReplicate8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t fx, int32_t fy);

}  // namespace gvf::kernels
