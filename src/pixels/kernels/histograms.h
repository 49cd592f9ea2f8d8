#pragma once

// 256-bin histograms of 64-bit counters: per channel (optionally under a mask), of the luminosity
// of RGB pixels, of six axes of a colour pixel, and of the values just outside a half-threshold
// boundary. A begin entry sets a target and clears it; the counting entries add to it; the end
// entries do nothing. Counting before a begin adds to whatever the target was.
//
// 16-bit samples go to bin (v * 255 + 16384) >> 15, samples above full scale to 255; floats to
// their 8-bit sample, NaN to 0. With a mask, a pixel counts only where the mask is above the
// threshold, so -1 counts every pixel.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

using Histogram = std::array<uint64_t, 256>;

// Room for channels 0..57.
inline constexpr int32_t kHistogramChannels = 58;

// Axes of the six histograms. Two-channel pixels count on H0 a, H1 b, H3 and, in H4, (a + b) / 2;
// one-channel pixels on H0.
enum SixAxis : int32_t {
  kAxisA = 0,
  kAxisB = 1,
  kAxisC = 2,
  kAxisAMinusB = 3,  // (a - b + 256) >> 1
  kAxisBMinusC = 4,  // (b - c + 256) >> 1
  kAxisCMinusA = 5,  // (c - a + 256) >> 1
};

void BeginLuminosityHistogram(Histogram* histogram);
void EndLuminosityHistogram(Histogram* histogram);
void SetChannelHistogram(int16_t channel, Histogram* histogram);
void EndChannelHistogram(int16_t channel, Histogram* histogram);
// `six` is H0..H5, one after another.
void BeginSixHistograms(Histogram* six);
void EndSixHistograms(Histogram* six);
void BeginBoundaryHistogram(Histogram* histogram);
void EndBoundaryHistogram(Histogram* histogram);

// The bin of a float sample.
int32_t FloatToBin(float value);

template <class Sample>
void CountLuminosity(const Sample* red, const Sample* green, const Sample* blue,
                     const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                     ptrdiff_t maskRowBytes, int16_t threshold);
template <class Sample>
void CountLuminosityOverAlpha(const Sample* red, const Sample* green, const Sample* blue,
                              const Sample* alpha, const uint8_t* mask, int32_t rows, int32_t cols,
                              ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);

// The histogram of an indexed image made a luminosity histogram through its colour table of 256
// reds, 256 greens and 256 blues.
void LuminosityFromIndexCounts(const Histogram* indexCounts, const uint8_t* colorTable,
                               Histogram* histogram);

// Samples pixelStep bytes apart.
void CountChannel8(const uint8_t* plane, int16_t channel, int32_t rows, int32_t cols,
                   ptrdiff_t pixelStep, ptrdiff_t rowBytes);
inline constexpr auto& CountChannelStepped8 = CountChannel8;
void CountChannelMasked8(const uint8_t* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                         int32_t cols, ptrdiff_t pixelStep, ptrdiff_t maskStep, ptrdiff_t rowBytes,
                         ptrdiff_t maskRowBytes, int16_t threshold);
void CountChannel16(const uint16_t* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                    int32_t cols, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes, int16_t threshold);
// Counts in 32 bits where the area allows it, and adds to the histogram at the end.
template <class Sample>
void CountChannelFast(const Sample* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                      int32_t cols, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes, int16_t threshold);

template <class Sample>
void CountSixOverAlpha3(const Sample* a, const Sample* b, const Sample* c, const Sample* alpha,
                        const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                        ptrdiff_t maskRowBytes, int16_t threshold);
template <class Sample>
void CountSix3(const Sample* a, const Sample* b, const Sample* c, const uint8_t* mask, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);
template <class Sample>
void CountSixOverAlpha2(const Sample* a, const Sample* b, const Sample* alpha, const uint8_t* mask,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                        int16_t threshold);
template <class Sample>
void CountSix2(const Sample* a, const Sample* b, const uint8_t* mask, int32_t rows, int32_t cols,
               ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);
template <class Sample>
void CountSixOverAlpha1(const Sample* a, const Sample* alpha, const uint8_t* mask, int32_t rows,
                        int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                        int16_t threshold);
template <class Sample>
void CountSix1(const Sample* a, const uint8_t* mask, int32_t rows, int32_t cols,
               ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);

// Values below half beside one at or above half, counted once for each such neighbour: above and
// below for columns, left and right for rows.
template <class Sample>
void CountBoundaryColumns(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
template <class Sample>
void CountBoundaryRows(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);

inline constexpr auto& CountLuminosity8 = CountLuminosity<uint8_t>;
inline constexpr auto& CountLuminosity16 = CountLuminosity<uint16_t>;
inline constexpr auto& CountLuminosityFloat = CountLuminosity<float>;
inline constexpr auto& CountLuminosityOverAlpha8 = CountLuminosityOverAlpha<uint8_t>;
inline constexpr auto& CountLuminosityOverAlpha16 = CountLuminosityOverAlpha<uint16_t>;
inline constexpr auto& CountChannelFast8 = CountChannelFast<uint8_t>;
inline constexpr auto& CountChannelFast16 = CountChannelFast<uint16_t>;
inline constexpr auto& CountChannelFastFloat = CountChannelFast<float>;
inline constexpr auto& CountSixOverAlpha3x8 = CountSixOverAlpha3<uint8_t>;
inline constexpr auto& CountSixOverAlpha3x16 = CountSixOverAlpha3<uint16_t>;
inline constexpr auto& CountSix3x8 = CountSix3<uint8_t>;
inline constexpr auto& CountSix3x16 = CountSix3<uint16_t>;
inline constexpr auto& CountSixOverAlpha2x8 = CountSixOverAlpha2<uint8_t>;
inline constexpr auto& CountSixOverAlpha2x16 = CountSixOverAlpha2<uint16_t>;
inline constexpr auto& CountSix2x8 = CountSix2<uint8_t>;
inline constexpr auto& CountSix2x16 = CountSix2<uint16_t>;
inline constexpr auto& CountSixOverAlpha1x8 = CountSixOverAlpha1<uint8_t>;
inline constexpr auto& CountSixOverAlpha1x16 = CountSixOverAlpha1<uint16_t>;
inline constexpr auto& CountSix1x8 = CountSix1<uint8_t>;
inline constexpr auto& CountSix1x16 = CountSix1<uint16_t>;
inline constexpr auto& CountBoundaryColumns8 = CountBoundaryColumns<uint8_t>;
inline constexpr auto& CountBoundaryColumns16 = CountBoundaryColumns<uint16_t>;
inline constexpr auto& CountBoundaryRows8 = CountBoundaryRows<uint8_t>;
inline constexpr auto& CountBoundaryRows16 = CountBoundaryRows<uint16_t>;

}  // namespace gvf::kernels
