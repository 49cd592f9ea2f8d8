#pragma once

// Medians, and the local statistics from which facet picks the flattest window.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// The fifth smallest of the nine samples around each output.
RowKernel<uint8_t> Median3x3Row;
// The median of the square of side 2 p1 + 1 around each output, by a histogram that slides along
// the row: the (k + 1)-th smallest sample for k = (2 p1 + 1)^2 / 2. 16 bits take 0..32768.
template <class Sample>
RowKernel<Sample> HistogramMedianRow;

// sqrt((9 S2 - S1^2) / 21) over each 3x3 window, which stays within a byte.
RowKernel<uint8_t> LocalDeviationRow;
// The neighbour index (0 up-left, 4 the sample, 8 down-right) of the smallest of the nine values
// around each position; ties go to the first of 4, 5, 3, 1, 7, 6, 2, 8, 0.
RowKernel<uint8_t> FlattestWindowRow;
// The rounded mean of each 3x3 window.
RowKernel<uint8_t> Mean3x3Row;
// Replaces each index in the destination by the source sample that it names.
RowKernel<uint8_t> PickNeighbourRow;

// The row and column offsets of a neighbour index.
constexpr int32_t NeighbourRow(int32_t index) { return index / 3 - 1; }
constexpr int32_t NeighbourColumn(int32_t index) { return index % 3 - 1; }

}  // namespace gvf
