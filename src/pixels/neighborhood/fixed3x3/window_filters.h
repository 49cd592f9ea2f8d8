#pragma once

// The fixed 3x3 filters, the edge magnitude behind find edges and the edge-protected filters, the
// two-level contour tracer and the sparse convolution of user kernels. Each reads one sample of
// margin on every side (the sparse convolution as far as its farthest tap). 16-bit results are
// clamped to 0..32768.

#include <cstdint>
#include <vector>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// (n + s + w + e + 4c + 4) >> 3.
template <class Sample>
RowKernel<Sample> BlurRow;
// The weights 1 2 1 / 2 2 2 / 1 2 1, rounded: (sum + 7) / 14.
template <class Sample>
RowKernel<Sample> BlurMoreRow;
// (8c - n - s - w - e + 2) >> 2.
template <class Sample>
RowKernel<Sample> SharpenRow;
// (12c - the eight neighbours + 2) >> 2.
template <class Sample>
RowKernel<Sample> SharpenMoreRow;

// The Sobel magnitude through the tables of a lookup map: for 8 bits the 256 bytes at p1, for 16
// bits the 4,097 words at p2, entry i standing for the magnitude 8i, between which the kernel
// interpolates.
RowKernel<uint8_t> EdgeMagnitudeRow8;
RowKernel<uint16_t> EdgeMagnitudeRow16;

// Fills the band with map[0] of the 256 bytes at p3, then marks with map[255] the samples at or
// above the upper level (p1) that have a neighbour below it, and those at or below the lower level
// (p2) that have a neighbour above it. A negative level skips its step.
RowKernel<uint8_t> TraceContourRow;

// A user kernel of weighted taps, as the custom and emboss filters build it; p1 is its address.
struct SparseConvolutionKernel {
  struct Tap {
    int16_t dy = 0;
    int16_t dx = 0;
    int16_t weight = 0;
    float floatWeight = 0;
    ptrdiff_t sampleOffset = 0;  // dy * cachedStride + dx, filled in by the kernels.
  };

  int16_t scale = 1;   // The divisor.
  int16_t offset = 0;  // Added after the division, in 8-bit levels.
  ptrdiff_t cachedStride = 0;
  std::vector<Tap> taps;
};

// 8 bits divide by one multiplication and shift where that is exact enough, else exactly; 16 bits
// divide exactly; float multiplies the taps' float weights and adds offset / 255, unclamped.
template <class Sample>
RowKernel<Sample> SparseConvolutionRow;

}  // namespace gvf
