#pragma once

// Filters that are a short chain of other kernels: edge-protected blur and sharpen, facet,
// minimum and maximum grown step by step, high pass and unsharp mask over a blur, mosaic cells on
// the document's grid, and the noise and diffuse passes that need the band's place. Each reaches
// its steps through the table it is given and calls TestAbort between them; scratch buffers 0 and
// 1 of the kernel parameters hold the intermediates.

#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// The mapped edge magnitude (into scratch buffer 0) decides how much of the filtered sample is
// kept: an edge of full scale restores the source.
template <class Sample>
void RunEdgeMaskedSharpen(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void RunEdgeMaskedBlur(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// Each sample becomes the mean of the most uniform 3x3 window that holds it.
void RunFacet8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// The minimum (p1 = 0) or maximum of three planes at each place.
template <class Sample>
void MinMaxOfThreeRows(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                       int32_t cols, ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t cRowBytes,
                       ptrdiff_t dstRowBytes);
// One step of radius 1 over the 3x3 square or the five-sample cross. `work` holds rows + 3 rows of
// srcRowBytes.
template <class Sample>
void MinMaxStep(const FilterKernelTable& kernels, const Sample* src, Sample* dst, Sample* work,
                int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                bool square);
// Radius p3 as repeated steps: squares when p2 is 0, else squares and crosses in turn, an octagon.
// Intermediates alternate between the scratch buffers, with the destination's margin as work.
template <class Sample>
void RunMinMax(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// The blur by convolution or by box passes into the destination, then the combine.
enum class BlurRoad { kConvolution, kBoxPasses };
template <class Sample, BlurRoad kRoad>
void RunHighPass(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
                 int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample, BlurRoad kRoad>
void RunUnsharpMask(const FilterKernelTable& kernels, const Sample* src, Sample* dst, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// Cells p1 high and p2 wide with edges on their multiples in document coordinates, within the
// bounds at p3. Whole cells are read and written, up to a cell less one beyond the band.
void RunMosaicOnGrid8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// Square cells of side `cell` from the band's corner; the last column and row may be narrower.
void RunMosaicFromCorner8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                          int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                          int32_t cell);

// The noise table at p1 and row offsets at p2, placed by the band within the bounds at p3.
void RunAddNoiseAtPosition8(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst,
                            int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes);

// The indices of the table at p1 (row offsets at p2, bounds at p3), then a pick.
enum class DiffuseMode { kNormal, kDarkenOnly, kLightenOnly };
template <DiffuseMode kMode>
void RunDiffuse(const FilterKernelTable& kernels, const uint8_t* src, uint8_t* dst, int32_t rows,
                int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

}  // namespace gvf
