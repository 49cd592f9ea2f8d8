#pragma once

// Convolution by one stored kernel of 2r + 1 integer weights in 1/256, first along rows and then
// along columns. The kernel lives in the kernel parameters until the next one is stored.
//
// Integer results are (128 + sum of weight times sample) >> 8 in unsigned 32 bits, unclamped: a
// kernel of non-negative weights that sum to 256 cannot leave the range. Float results are the
// sum times 1/256.

#include <cstddef>
#include <cstdint>
#include <span>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// At most 101 taps; a kernel that keeps brightness sums to 256.
void GetKernelLimits(uint16_t& maxTaps, uint32_t& weightSum);
// Storing the stored kernel again changes nothing, not even the symmetry flag.
void SetSeparableKernel(const int32_t* weights, int32_t r);

// Read r samples of margin across the rows, or r rows above and below.
template <class Sample>
RowKernel<Sample> ConvolveRows;
template <class Sample>
RowKernel<Sample> ConvolveColumns;

// The 8-bit convolution of both passes by a kernel that its caller holds: 2r + 1 weights, of which
// a symmetric kernel folds equal pairs (the same value, half the multiplications). `src` is the
// sample under the first output; taps are `along` samples apart (1 along rows, the row step down
// columns). Radius 0 copies.
void ConvolveAlong8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t along,
                    std::span<const int32_t> weights, bool symmetric);

// The rows pass over rows + 2r rows into scratch buffer 0, which has the source's step, then the
// columns pass from there into the destination.
template <class Sample>
void ConvolveSeparable(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

}  // namespace gvf
