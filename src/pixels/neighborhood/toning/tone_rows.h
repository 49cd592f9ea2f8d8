// Curves that bring unbounded float samples toward 0..1. Row steps are in bytes, a destination may
// be its source, arithmetic is in doubles, and a NaN gives NaN.

#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf::neighborhood {

// The width of a pixel, for the curves that take whole pixels.
inline constexpr int32_t kFloatsPerPixel = 4;

// --- Sample by sample. What is not positive becomes 0.

// x / (1 + x).
void ToneCompressRow(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// (x * exposure) ^ gamma.
void TonePowerRow(const float* src, float* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes, float exposure, float gamma);

// --- The same curves on the luminance, a weighted sum of three channels, which are scaled alike.

// Pixels of four floats, of which the first is only copied.
void ToneCompressLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                              ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float weight1,
                              float weight2, float weight3);
void TonePowerLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float weight1,
                           float weight2, float weight3, float exposure, float gamma);

// Three planes, in place.
void CompressLuminancePlanar(float* plane1, float* plane2, float* plane3, int32_t rows,
                             int32_t cols, ptrdiff_t rowBytes, float weight1, float weight2,
                             float weight3);
void PowerLuminancePlanar(float* plane1, float* plane2, float* plane3, int32_t rows, int32_t cols,
                          ptrdiff_t rowBytes, float weight1, float weight2, float weight3,
                          float exposure, float gamma);

// --- Steps for other kinds of toning

// (scale * x + offset) ^ gamma, keeping the sign.
void LevelsGammaRow(const float* src, float* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, float scale, float offset, float gamma);
// The weighted sum, or 0 where that is negative.
void LuminancePlaneRow(const float* src1, const float* src2, const float* src3, float* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                       float weight1, float weight2, float weight3);
// ln(max(x, 0) + epsilon). Widens `minimum`..`maximum` to take in the results.
void LogLuminanceRow(const float* src, float* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, float& minimum, float& maximum,
                     float epsilon);

}  // namespace gvf::neighborhood
