#pragma once

// Selection by colour range. A sampled colour with a tolerance and a fuzziness gives each channel,
// each pairwise channel difference and a fourth value (an extra plane's sample, or full) a
// trapezoid of membership; a pixel's selection is the least of its memberships. A second colour
// cuts the ranges back towards itself. Prepare, then select any number of times, then end; the
// select entries must be of the depth of the last prepare.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Membership is full from inner low to inner high and 0 at or beyond the outer bounds.
struct ColorRange {
  int32_t outerLow = 0;
  int32_t innerLow = 0;
  int32_t centre = 0;
  int32_t innerHigh = 0;
  int32_t outerHigh = 0;
};

// What each range tests.
enum ColorRangeAxis : int32_t {
  kRangeChannel0 = 0,
  kRangeChannel1 = 1,
  kRangeChannel2 = 2,
  kRangeDifference01 = 3,  // channel 0 - channel 1
  kRangeDifference12 = 4,  // channel 1 - channel 2
  kRangeDifference20 = 5,  // channel 2 - channel 0
  kRangeFourth = 6,
  kColorRangeCount = 7,
};

struct ColorRangeSettings {
  std::array<ColorRange, kColorRangeCount> ranges;
  uint8_t prepared = 0;  // Set by every prepare, cleared by the end; nothing reads it.
};

// The one block that prepare, select and end share.
ColorRangeSettings& CurrentColorRange();

bool IsStrictlyInsideRange(int32_t value, const ColorRange& range);

// A range of tolerance about `centre` with ramps of `fuzziness`, or of one step when the fuzziness
// is 0. With `limitToSamples` every bound is pinned to 0..full; the colour-range builders leave
// theirs unlimited. The two depths differ only in the full scale.
void MakeChannelRange8(ColorRange& range, int32_t centre, int32_t tolerance, int32_t fuzziness,
                       bool limitToSamples);
void MakeChannelRange16(ColorRange& range, int32_t centre, int32_t tolerance, int32_t fuzziness,
                        bool limitToSamples);
// About a - b, unlimited: differences are signed.
void MakeDifferenceRange8(int32_t a, ColorRange& range, int32_t b, int32_t tolerance,
                          int32_t fuzziness);
void MakeDifferenceRange16(int32_t a, ColorRange& range, int32_t b, int32_t tolerance,
                           int32_t fuzziness);
// One-sided, from 0 up to 2k and the tolerance above it; with `limitCentre`, 2k is pinned to full.
void MakeFourthRange8(ColorRange& range, int32_t tolerance, int32_t k, int32_t fuzziness,
                      bool limitCentre);
void MakeFourthRange16(ColorRange& range, int32_t tolerance, int32_t k, int32_t fuzziness,
                       bool limitCentre);

// Samples and k in the depth of the ranges.
void BuildColorRanges8(ColorRangeSettings& settings, int32_t tolerance, int32_t c0, int32_t c1,
                       int32_t c2, int32_t k, int32_t fuzziness, bool withDifferences);
void BuildColorRanges16(ColorRangeSettings& settings, int32_t tolerance, int32_t c0, int32_t c1,
                        int32_t c2, int32_t k, int32_t fuzziness, bool withDifferences);

// Pulls in the side of the axis on which `extra` differs most from `color`, so that membership
// reaches 0 exactly at it. Nothing changes when they are equal or tolerance + fuzziness apart.
void TrimColorRange(ColorRangeSettings& settings, const uint16_t* color, const uint16_t* extra,
                    int32_t tolerance, int32_t fuzziness, bool withDifferences);

// The running selection lowered by the membership of `value`.
uint8_t RangeMembership8(int32_t value, const ColorRange& range, uint8_t selection);
uint16_t RangeMembership16(int32_t value, const ColorRange& range, uint16_t selection);

uint8_t SelectByRanges8(int32_t c0, int32_t c1, int32_t c2, int32_t fourth, bool withDifferences);
uint16_t SelectByRanges16(int32_t c0, int32_t c1, int32_t c2, int32_t fourth, bool withDifferences);

// Prepare entries. All take 8-bit values; the 16-bit forms widen them. Tolerance and fuzziness are
// pinned to the sample range; only the first extra colour counts, when extraCount is above 0. The
// over-alpha entries take a fourth byte, the alpha, by which they premultiply the colours.
template <class Sample>
void PrepareColorRange(const uint8_t* color, uint8_t k, int32_t tolerance, int32_t fuzziness,
                       const uint8_t* extra, int32_t extraCount);
template <class Sample>
void PrepareColorRangePlain(const uint8_t* color, uint8_t k, int32_t tolerance, int32_t fuzziness,
                            const uint8_t* extra, int32_t extraCount);
template <class Sample>
void PrepareColorRangeOverAlpha(const uint8_t* color, uint8_t k, int32_t tolerance,
                                int32_t fuzziness, const uint8_t* extra, int32_t extraCount);
template <class Sample>
void PrepareGrayRange(uint8_t gray, uint8_t k, int32_t tolerance, int32_t fuzziness, uint8_t extra,
                      int32_t extraCount);

void EndColorRange();

// Select entries: planes and the optional extra plane share srcRowBytes. Without an extra plane
// the fourth value is full.
template <class Sample>
void SelectColorRange(const Sample* const* planes, const Sample* extra, Sample* dst, int32_t rows,
                      int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void SelectColorRangePlain(const Sample* const* planes, const Sample* extra, Sample* dst,
                           int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes);
// Four planes: three channels, multiplied by the fourth, the alpha.
template <class Sample>
void SelectColorRangeOverAlpha(const Sample* const* planes, const Sample* extra, Sample* dst,
                               int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                               ptrdiff_t dstRowBytes);
// Reads the first plane only.
template <class Sample>
void SelectGrayRange(const Sample* const* planes, const Sample* extra, Sample* dst, int32_t rows,
                     int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

inline constexpr auto& PrepareColorRange8 = PrepareColorRange<uint8_t>;
inline constexpr auto& PrepareColorRange16 = PrepareColorRange<uint16_t>;
inline constexpr auto& PrepareColorRangePlain8 = PrepareColorRangePlain<uint8_t>;
inline constexpr auto& PrepareColorRangePlain16 = PrepareColorRangePlain<uint16_t>;
inline constexpr auto& PrepareColorRangeOverAlpha8 = PrepareColorRangeOverAlpha<uint8_t>;
inline constexpr auto& PrepareColorRangeOverAlpha16 = PrepareColorRangeOverAlpha<uint16_t>;
inline constexpr auto& PrepareGrayRange8 = PrepareGrayRange<uint8_t>;
inline constexpr auto& PrepareGrayRange16 = PrepareGrayRange<uint16_t>;
inline constexpr auto& SelectColorRange8 = SelectColorRange<uint8_t>;
inline constexpr auto& SelectColorRange16 = SelectColorRange<uint16_t>;
inline constexpr auto& SelectColorRangePlain8 = SelectColorRangePlain<uint8_t>;
inline constexpr auto& SelectColorRangePlain16 = SelectColorRangePlain<uint16_t>;
inline constexpr auto& SelectColorRangeOverAlpha8 = SelectColorRangeOverAlpha<uint8_t>;
inline constexpr auto& SelectColorRangeOverAlpha16 = SelectColorRangeOverAlpha<uint16_t>;
inline constexpr auto& SelectGrayRange8 = SelectGrayRange<uint8_t>;
inline constexpr auto& SelectGrayRange16 = SelectGrayRange<uint16_t>;

}  // namespace gvf::kernels
