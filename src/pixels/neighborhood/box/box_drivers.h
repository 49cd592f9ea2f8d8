#pragma once

// The planned box passes of a Gaussian, in two dimensions or along one axis, and the single boxes
// of a given length. They read the plan from the kernel parameters and reach every pass through
// the table they are given, calling TestAbort before each.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// Reads the plan's margin around the band. With two passes or more the intermediates alternate
// between the destination's margin and scratch buffer 0, whose step is the smaller of the two.
template <class Sample>
void RunPlannedBoxPasses(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// These bounce between the two buffers, so the source band is overwritten by two passes or more;
// both hold the plan's margin along the axis.
template <class Sample>
void RunPlannedRowBoxes(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void RunPlannedColumnBoxes(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                           int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes);

// A run of |p2| + 1 samples that starts |p2| / 2 left of each output, or of |p1| + 1 rows that
// starts |p1| / 2 above it.
template <class Sample>
void RunRowBoxOfLength(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void RunColumnBoxOfLength(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

}  // namespace gvf
