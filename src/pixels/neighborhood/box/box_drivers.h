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

// A picture whose edge samples repeat without end around it.
template <class Sample>
struct EdgeRepeatedPicture {
  const Sample* first;
  ptrdiff_t rowBytes;
  int32_t rows;
  int32_t cols;
};

// The samples of RunPlannedBoxPasses over `rows` by `cols` outputs whose first lies at (top, left)
// of `picture`, read around them as far as the plan reaches, at a cost that follows the picture
// where that reach goes past it. Beyond the picture grown by the passes so far, a pass's result
// repeats its edge; so each pass works only within that grown picture and only where the later
// passes read, and the repeats are copied as the next pass reads them. A picture of one value gives
// that value's box at every pass. The outputs lie within the picture; the scratch memory is the
// heap's.
template <class Sample>
void RunPlannedBoxPassesOverPicture(const FilterKernelTable& kernels,
                                    const EdgeRepeatedPicture<Sample>& picture, int32_t top,
                                    int32_t left, Sample* dst, int32_t rows, int32_t cols,
                                    ptrdiff_t dstRowBytes);

// What the two roads of the current plan cost for `rows` by `cols` outputs at (top, left) of a
// picture of `pictureRows` by `pictureCols`: the box outputs of all passes on each, and the most
// samples that the road over the picture holds at once.
struct PlannedBoxCosts {
  int64_t overPicture = 0;
  int64_t padded = 0;
  int64_t heldOverPicture = 0;
};
PlannedBoxCosts EstimatePlannedBoxCosts(int32_t pictureRows, int32_t pictureCols, int32_t top,
                                        int32_t left, int32_t rows, int32_t cols);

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
