// The kinds by which a filter run names its kernel to the filter kernel table, one name for each
// kind that code names. The table gives each kernel's kind beside its slot.

#pragma once

#include <cstdint>

namespace gvf {

inline constexpr int32_t kKindBlur = 1;
inline constexpr int32_t kKindBlurMore = 2;
inline constexpr int32_t kKindSharpen = 3;
inline constexpr int32_t kKindSharpenMore = 4;
inline constexpr int32_t kKindFindEdges = 5;
inline constexpr int32_t kKindTraceContour = 6;
inline constexpr int32_t kKindMedian3x3 = 7;
inline constexpr int32_t kKindMedian = 8;
inline constexpr int32_t kKindSparseConvolution = 9;
// Despeckle and Sharpen Edges: a blur and a sharpen where the edge mask allows them.
inline constexpr int32_t kKindEdgeMaskedBlur = 10;
inline constexpr int32_t kKindEdgeMaskedSharpen = 11;
inline constexpr int32_t kKindFacet = 12;
inline constexpr int32_t kKindMinMax = 13;
inline constexpr int32_t kKindSharpenTable = 16;
// The Gaussian kinds: separable convolution, high pass and unsharp mask over it, then the same
// three over planned box passes.
inline constexpr int32_t kKindConvolution = 17;
inline constexpr int32_t kKindHighPassConvolution = 18;
inline constexpr int32_t kKindUnsharpMaskConvolution = 19;
inline constexpr int32_t kKindBoxes = 20;
inline constexpr int32_t kKindHighPassBoxes = 21;
inline constexpr int32_t kKindUnsharpMaskBoxes = 22;
inline constexpr int32_t kKindFirstGaussian = kKindConvolution;
inline constexpr int32_t kKindLastGaussian = kKindUnsharpMaskBoxes;
// Kinds whose runs may span tiles.
inline constexpr int32_t kKindFirstSpanning = 23;
inline constexpr int32_t kKindLastSpanning = 25;
inline constexpr int32_t kKindAddNoise = 26;
inline constexpr int32_t kKindDiffuse = 27;
inline constexpr int32_t kKindMotionParameters = 28;
inline constexpr int32_t kKindMosaic = 30;
inline constexpr int32_t kKindDiffuseDarken = 31;
inline constexpr int32_t kKindDiffuseLighten = 32;
// Boxes of one row and of one column, as the motion blur runs them.
inline constexpr int32_t kKindRowBox = 33;
inline constexpr int32_t kKindColumnBox = 34;
inline constexpr int32_t kKindAnisotropicDiffuse = 35;
inline constexpr int32_t kKindSparseKernel = 36;
inline constexpr int32_t kKindSelectiveBlur = 37;

}  // namespace gvf
