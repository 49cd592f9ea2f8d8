#pragma once

// Point-wise tone and colour rows for 8 and 16-bit planes: shadow and highlight correction with
// midtone contrast and colour correction, levels, luminance mixes, histograms, a colour-range
// accumulation and the re-application of tone-weighted differences. 16-bit rows index the 8-bit
// weight tables by the sample narrowed to 8 bits, and their correction tables by the sample itself
// (0..32768). Amounts are 0..1.

#include <array>
#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// How much of the shadow and of the highlight correction a sample takes: each amount times the
// weight of its mask sample; the rest keeps the sample.
template <class Sample>
struct ToneMix {
  double shadowAmount = 0;
  const uint8_t* shadowWeights = nullptr;
  const Sample* shadowCorrection = nullptr;
  double highlightAmount = 0;
  const uint8_t* highlightWeights = nullptr;
  const Sample* highlightCorrection = nullptr;
};

// Three colour planes (R, G, B), their two masks and three destinations. After the corrections the
// colour goes through the midtone table, weighted toward mid-grey, and is pulled toward its new
// luminance by `contrast` where that moved.
template <class Sample>
void ShadowHighlightRowsRGB(const Sample* red, const Sample* green, const Sample* blue,
                            const Sample* shadowMask, const Sample* highlightMask, Sample* dstRed,
                            Sample* dstGreen, Sample* dstBlue, int32_t rows, int32_t cols,
                            ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes,
                            const ToneMix<Sample>& mix, const Sample* midtone, double contrast);
// One plane; the result is raised to `gamma`.
template <class Sample>
void ShadowHighlightRowsGray(const Sample* src, const Sample* shadowMask,
                             const Sample* highlightMask, Sample* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes,
                             const ToneMix<Sample>& mix, const Sample* midtone, double gamma);

// Where |a - target| < tolerance, adds the weight n / d times the nearness to the target to the
// accumulator, which wraps.
template <class Sample>
void RangeWeightedAddRows(const Sample* a, const Sample* numerator, const Sample* denominator,
                          Sample* accumulator, int32_t rows, int32_t cols, ptrdiff_t aRowBytes,
                          ptrdiff_t numeratorRowBytes, ptrdiff_t denominatorRowBytes,
                          ptrdiff_t accumulatorRowBytes, double target, double tolerance);

// The table's value of each sample, and the sample times it.
template <class Sample>
void TableMaskRows(const Sample* src, Sample* product, Sample* looked, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t productRowBytes, ptrdiff_t lookedRowBytes,
                   const uint8_t* table);

// The luminance mixed toward the largest component by `amount`.
template <class Sample>
void LumaToMaxMixRows(const Sample* red, const Sample* green, const Sample* blue, Sample* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      double amount);

using ToneHistogram = std::array<uint64_t, 256>;
// Counts each sample (16 bits narrowed to 8).
template <class Sample>
void HistogramRows(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                   ToneHistogram& counts);

// X and Y move toward mid-grey where P and Q differ, the more the lower the contrast.
template <class Sample>
void ContrastToGreyRows(const Sample* p, const Sample* x, const Sample* y, const Sample* q,
                        Sample* dstX, Sample* dstY, int32_t rows, int32_t cols,
                        ptrdiff_t pxyRowBytes, ptrdiff_t qRowBytes, double contrast);

// Maps inLow..inHigh onto outLow..outHigh, in the samples' own units; an empty input range maps
// each sample to itself.
template <class Sample>
void LinearLevelsRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, double inLow, double inHigh,
                      double outLow, double outHigh);
// Each channel by its own input range onto one output range; the colour is then brought within
// range at its luminance.
template <class Sample>
void ChannelLevelsRGB(const Sample* red, const Sample* green, const Sample* blue, Sample* dstRed,
                      Sample* dstGreen, Sample* dstBlue, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      const std::array<double, 3>& inLow, const std::array<double, 3>& inHigh,
                      double outLow, double outHigh);

// Re-applies the difference of the target from the reference through the difference tables of the
// mix, on the side where it lies.
template <class Sample>
void ToneDifferenceRows(const Sample* reference, const Sample* shadowMask,
                        const Sample* highlightMask, Sample* target, int32_t rows, int32_t cols,
                        ptrdiff_t referenceRowBytes, ptrdiff_t maskRowBytes,
                        ptrdiff_t targetRowBytes, const ToneMix<Sample>& mix);

}  // namespace gvf
