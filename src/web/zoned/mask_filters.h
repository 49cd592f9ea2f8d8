// Filters of 8-bit masks beside the mask morphology: a rank filter, a Gaussian blur, the mean of
// the values just outside a mask's half-level edge and table mapping; and colour-range membership
// of RGB pixels, through level tables made from histograms.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/rect.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

using LevelHistogram = std::array<uint32_t, 256>;
using LevelTable = std::array<uint8_t, 256>;

// The six membership tables, one block: three of the channels, then three of their differences.
inline constexpr int32_t kColourLevelTables = 6;
using ColourLevelTables = std::array<LevelTable, kColourLevelTables>;
// The value of full membership in a level table.
inline constexpr uint8_t kFullMembership = 127;

// Each pixel of `bounds` becomes the smallest value with at least half of its (2r + 1)-square
// window (n * n / 2 pixels, rounded down) below it, at most 255. Pixels outside the mask count as
// 0. The result covers the bounds and replaces the mask. With r = 0 no sample need lie below, so
// every pixel becomes 0; r < 0 does nothing.
void MedianChannel(TiledChannel& mask, const GRect& bounds, int16_t r, LProgressScope* progress);

// The weights of a Gaussian of standard deviation `radius` on a scale of 1024, reaching 5 radii
// (at most 250 pixels) from the centre: symmetric, summing to 1024, without zero ends.
std::vector<int32_t> MakeGaussianKernel1024(double radius);

// The part of `bounds` inside the mask blurred with a Gaussian of standard deviation `radius`;
// pixels beyond the mask repeat its nearest edge pixel. When memory is short, the blur convolves
// with MakeGaussianKernel1024, whose results may differ by a step.
void BlurChannel(TiledChannel& mask, const GRect& bounds, double radius, LProgressScope* progress);

// Raises by 128 every pixel of `rect` below 128 that is followed by one of 128 or more along a
// column (downward, then upward) or a row (rightward, then leftward), and answers the rounded mean
// of the values so raised, or 64 when there were none.
int32_t BoundaryMeanChannel(TiledChannel& mask, const GRect& rect);

// Every pixel of `rect` inside the mask becomes table[pixel].
void MapChannel(TiledChannel& mask, const GRect& rect, const LevelTable& table);
void MapBlock(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const LevelTable& table);

// The sum of the counts, wrapping as 32-bit counters do.
uint32_t HistogramTotal(const LevelHistogram& histogram);

// Full membership (127) over the values from the first whose count from 0 upward passes
// total * fraction to the last whose count from 255 downward does, widened by `widening` on both
// sides; beyond it, with `ramp`, a fall to 0 over rampLength + 1 values. An empty histogram gives
// full membership everywhere.
void MakeLevelTable(const LevelHistogram& histogram, LevelTable& table, int32_t widening,
                    int32_t rampLength, double fraction, bool ramp);

// Tables 0..2 of the histograms of three channels, tables 3..5 of their halved differences, which
// are widened by half as much and ramp over fewer values.
void MakeColourLevelTables(const std::array<LevelHistogram, kColourLevelTables>& histograms,
                           ColourLevelTables& tables, int32_t widening, double fraction, bool ramp);

// The membership of each pixel of four bytes, of which 0..2 are read: the least of the six tables
// at its channels, in reverse order, and at its halved differences. Strides are row bytes.
void ColourMembership(const uint8_t* pixels, uint8_t* output, int32_t rows, int32_t cols,
                      ptrdiff_t pixelStride, ptrdiff_t outputStride,
                      const ColourLevelTables& tables);

}  // namespace gvf
