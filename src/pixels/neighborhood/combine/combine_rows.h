#pragma once

// Point-wise rows that finish a sharpen or a high pass once a blurred copy exists, and rows that
// split a plane into a signed difference and add it back. The amount (percent, p2) and the
// threshold (8-bit levels, p3) come from the kernel parameters; 8 bits read the sharpening table.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// blurred := source - blurred + mid-grey, clamped for 8 and 16 bits.
template <class Sample>
void HighPassRows(const Sample* source, Sample* blurred, int32_t rows, int32_t cols,
                  ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes);
// blurred := clamp(source - blurred + offset, 0, 255).
void OffsetDifferenceRows8(const uint8_t* source, uint8_t* blurred, int32_t rows, int32_t cols,
                           ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes, int32_t offset);
// blurred := source less the shaped, scaled difference (blurred - source).
template <class Sample>
void UnsharpRows(const Sample* source, Sample* blurred, int32_t rows, int32_t cols,
                 ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes);
// target := target less the shaped, scaled difference (blurred - source).
template <class Sample>
void UnsharpRowsThreePlane(const Sample* source, const Sample* blurred, Sample* target,
                           int32_t rows, int32_t cols, ptrdiff_t sourceRowBytes,
                           ptrdiff_t blurredRowBytes, ptrdiff_t targetRowBytes);

// out := second - first; 16 bits clamp to -32768..32767.
template <class Sample>
void DifferenceRows(const Sample* first, const Sample* second, int16_t* difference, int32_t rows,
                    int32_t cols, ptrdiff_t firstRowBytes, ptrdiff_t secondRowBytes,
                    ptrdiff_t differenceRowBytes);
// plane := clamp(plane + difference).
template <class Sample>
void AddDifferenceRows(const int16_t* difference, Sample* plane, int32_t rows, int32_t cols,
                       ptrdiff_t differenceRowBytes, ptrdiff_t planeRowBytes);

}  // namespace gvf
