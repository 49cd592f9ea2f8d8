/*
 * Counts pixels into 256-bin histograms by luminosity, by channel, by six axes, and by dark
 * samples that lie beside bright ones. A begin or set entry stores a caller's histogram in the
 * shared targets and clears it; later count calls add to it, so an image can be counted in blocks.
 * ForEachAdmitted applies the mask for the planar counts, and BinOf turns a sample into its bin.
 * The targets are bare pointers, so a histogram has to be set before its counter runs and must
 * stay alive until the last count.
 */
#include "pixels/kernels/histograms.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/kernel_suites.h"
#include "pixels/kernels/six_axes.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// The targets, which stay as their begin entries left them.
struct HistogramTargets {
  // Luminosity counts of both kinds, plain and over alpha, add here.
  Histogram* luminosity = nullptr;
  std::array<Histogram*, kHistogramChannels> channels = {};
  // Points to the first of six histograms in a row; CountSix picks one by axis number.
  Histogram* six = nullptr;
  Histogram* boundary = nullptr;
};

HistogramTargets targets;

// Valid only after SetChannelHistogram has run for the same channel, since the stored pointer
// starts out null and is dereferenced here.
Histogram& ChannelHistogram(int16_t channel) {
  Require(channel >= 0 && channel < kHistogramChannels);
  return *targets.channels[channel];
}

void Clear(Histogram* histogram) { histogram->fill(0); }

// Keeps an absent mask null for every row instead of offsetting a null pointer, so that MaskAdmits
// is handed the null itself.
template <class Sample>
const Sample* MaybeRow(const Sample* plane, int32_t y, ptrdiff_t rowBytes) {
  return plane ? RowAt(plane, y, rowBytes) : nullptr;
}

// Visits each pixel that the mask admits with the row index of its planes and its column.
template <class Visit>
void ForEachAdmitted(const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                     int16_t threshold, Visit visit) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* maskRow = MaybeRow(mask, y, maskRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      if (MaskAdmits(maskRow, x, threshold)) visit(y, x);
    }
  }
}

// The luminosity bin of a pixel, in the depth of its samples. Float luminosity is narrowed as a
// double: going through a float first would move some values across a bin edge.
template <class Sample>
int32_t LuminosityOf(Sample r, Sample g, Sample b) {
  if constexpr (std::is_same_v<Sample, float>) {
    const double luminosity = 0.11 * b + 0.3 * r + 0.59 * g;
    const double positive = luminosity > 0.0 ? luminosity : 0.0;  // NaN too.
    // Limits to 1, then rounds to the nearest of 256 bins: 0.25 gives 63.75 + 0.5 and lands in bin
    // 64, and infinity lands in 255.
    return static_cast<int32_t>((positive < 1.0 ? positive : 1.0) * 255.0 + 0.5);
  } else {
    return GrayOfRGB(r, g, b);
  }
}

// Works for one to three planes; values past Channels stay zero. With kOverAlpha false, alpha may
// be null, because the line that reads it is not compiled in.
template <class Sample, int Channels, bool kOverAlpha>
void CountSix(const Sample* const* planes, const Sample* alpha, const uint8_t* mask, int32_t rows,
              int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  Histogram* six = targets.six;
  ForEachAdmitted(mask, rows, cols, maskRowBytes, threshold, [&](int32_t y, int32_t x) {
    int32_t value[3] = {};
    for (int k = 0; k < Channels; ++k) {
      Sample sample = RowAt(planes[k], y, srcRowBytes)[x];
      // Scales before binning, so a 16-bit product is reduced to a bin just once.
      if constexpr (kOverAlpha) sample = TimesAlpha(sample, RowAt(alpha, y, srcRowBytes)[x]);
      value[k] = BinOf(sample);
    }
    const AxisValues axes = SixAxisValues<Channels>(value[0], value[1], value[2]);
    // One pixel adds axes.count entries, so the six histograms need not sum to the number of
    // pixels.
    for (int32_t i = 0; i < axes.count; ++i) ++six[axes.axis[i]][axes.value[i]];
  });
}

// Counts into `Counter`s first when they cannot overflow.
template <class Counter, class Sample>
void CountInto(Histogram& histogram, const Sample* plane, const uint8_t* mask, int32_t rows,
               int32_t cols, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  // Local counts start at zero and join the histogram only at the end, by addition, so totals from
  // earlier blocks remain. No bin can exceed the number of pixels in the area, which is what the
  // choice of Counter relies on.
  std::array<Counter, 256> counts = {};
  ForEachAdmitted(mask, rows, cols, maskRowBytes, threshold,
                  [&](int32_t y, int32_t x) { ++counts[BinOf(RowAt(plane, y, rowBytes)[x])]; });
  for (int32_t bin = 0; bin < 256; ++bin) histogram[bin] += counts[bin];
}

// Along each line, values below half that have a neighbour at or above half, once per neighbour.
template <class Sample>
void CountBoundaryLines(const Sample* plane, int32_t lineCount, int32_t lineLength,
                        ptrdiff_t lineStep, ptrdiff_t positionStep) {
  constexpr Sample kHalf = SampleTraits<Sample>::kHalf;
  Histogram& histogram = *targets.boundary;
  for (int32_t line = 0; line < lineCount; ++line) {
    const Sample* first = RowAt(plane, line, lineStep);
    const auto at = [&](int32_t i) { return *RowAt(first, i, positionStep); };
    for (int32_t i = 0; i < lineLength; ++i) {
      const Sample v = at(i);
      if (v >= kHalf) continue;
      // The index tests keep the first and last samples from reading beyond the line; there a
      // missing neighbour counts nothing.
      if (i + 1 < lineLength && at(i + 1) >= kHalf) ++histogram[BinOf(v)];
      if (i >= 1 && at(i - 1) >= kHalf) ++histogram[BinOf(v)];
    }
  }
}

}  // namespace

// The pointer must not be null, since the histogram is cleared at once. A second call redirects
// later counts to the new histogram.
void BeginLuminosityHistogram(Histogram* histogram) {
  targets.luminosity = histogram;
  Clear(histogram);
}
// The target stays set, so counts made after this still go to the same histogram.
void EndLuminosityHistogram(Histogram*) {}

void SetChannelHistogram(int16_t channel, Histogram* histogram) {
  Require(channel >= 0 && channel < kHistogramChannels);
  targets.channels[channel] = histogram;
  Clear(histogram);
}
void EndChannelHistogram(int16_t, Histogram*) {}

void BeginSixHistograms(Histogram* six) {
  targets.six = six;
  std::for_each(six, six + 6, [](Histogram& histogram) { histogram.fill(0); });
}
void EndSixHistograms(Histogram*) {}

void BeginBoundaryHistogram(Histogram* histogram) {
  targets.boundary = histogram;
  Clear(histogram);
}
void EndBoundaryHistogram(Histogram*) {}

int32_t FloatToBin(float value) { return BinOf(value); }

template <class Sample>
void CountLuminosity(const Sample* red, const Sample* green, const Sample* blue,
                     const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                     ptrdiff_t maskRowBytes, int16_t threshold) {
  Histogram& histogram = *targets.luminosity;
  ForEachAdmitted(mask, rows, cols, maskRowBytes, threshold, [&](int32_t y, int32_t x) {
    const int32_t luminosity =
        LuminosityOf(RowAt(red, y, srcRowBytes)[x], RowAt(green, y, srcRowBytes)[x],
                     RowAt(blue, y, srcRowBytes)[x]);
    // A float luminosity is already a bin number, whereas the integer ones are still in the depth
    // of the samples and need BinOf.
    if constexpr (std::is_same_v<Sample, float>) {
      ++histogram[luminosity];
    } else {
      ++histogram[BinOf(static_cast<Sample>(luminosity))];
    }
  });
}

// Weights the colours first and applies alpha to the single gray value, which takes one
// multiplication by alpha per pixel instead of three.
template <class Sample>
void CountLuminosityOverAlpha(const Sample* red, const Sample* green, const Sample* blue,
                              const Sample* alpha, const uint8_t* mask, int32_t rows, int32_t cols,
                              ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  Histogram& histogram = *targets.luminosity;
  ForEachAdmitted(mask, rows, cols, maskRowBytes, threshold, [&](int32_t y, int32_t x) {
    const auto luminosity = static_cast<Sample>(LuminosityOf(RowAt(red, y, srcRowBytes)[x],
                                                             RowAt(green, y, srcRowBytes)[x],
                                                             RowAt(blue, y, srcRowBytes)[x]));
    ++histogram[BinOf(TimesAlpha(luminosity, RowAt(alpha, y, srcRowBytes)[x]))];
  });
}

void LuminosityFromIndexCounts(const Histogram* indexCounts, const uint8_t* colorTable,
                               Histogram* histogram) {
  // The table holds 256 reds, then 256 greens, then 256 blues. Indices of equal gray add up: if
  // entries 3 and 7 are both gray 90 with 10 and 5 pixels, bin 90 gains 15. The histogram is the
  // caller's own, not a target, and is not cleared here.
  for (int32_t i = 0; i < 256; ++i)
    (*histogram)[GrayOfRGB(colorTable[i], colorTable[256 + i], colorTable[512 + i])] +=
        (*indexCounts)[i];
}

// pixelStep is in bytes, so one channel of interleaved pixels can be counted in place: a step of 4
// suits 32-bit pixels. The byte itself is the bin.
void CountChannel8(const uint8_t* plane, int16_t channel, int32_t rows, int32_t cols,
                   ptrdiff_t pixelStep, ptrdiff_t rowBytes) {
  Histogram& histogram = ChannelHistogram(channel);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* sample = plane + y * rowBytes;
    for (int32_t x = 0; x < cols; ++x, sample += pixelStep) ++histogram[*sample];
  }
}

void CountChannelMasked8(const uint8_t* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                         int32_t cols, ptrdiff_t pixelStep, ptrdiff_t maskStep, ptrdiff_t rowBytes,
                         ptrdiff_t maskRowBytes, int16_t threshold) {
  // Without a mask the threshold plays no part and every pixel counts, even where a threshold of
  // 255 would admit none.
  if (mask == nullptr) return CountChannel8(plane, channel, rows, cols, pixelStep, rowBytes);
  Histogram& histogram = ChannelHistogram(channel);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* sample = plane + y * rowBytes;
    const uint8_t* weight = mask + y * maskRowBytes;
    for (int32_t x = 0; x < cols; ++x, sample += pixelStep, weight += maskStep) {
      // Strictly above: 127 admits weights from 128, -1 admits zero weights too, and 255 admits
      // none.
      if (*weight > threshold) ++histogram[*sample];
    }
  }
}

void CountChannel16(const uint16_t* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                    int32_t cols, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  CountInto<uint64_t>(ChannelHistogram(channel), plane, mask, rows, cols, rowBytes, maskRowBytes,
                      threshold);
}

template <class Sample>
void CountChannelFast(const Sample* plane, const uint8_t* mask, int16_t channel, int32_t rows,
                      int32_t cols, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  // An empty area returns before the channel is looked up, so neither its number nor its histogram
  // is checked.
  if (rows < 1 || cols < 1) return;
  Histogram& histogram = ChannelHistogram(channel);
  // Float rows start on whole samples.
  if constexpr (std::is_same_v<Sample, float>) rowBytes &= ~ptrdiff_t{3};
  // The bound is the largest 32-bit count. The product is formed in 64 bits, as 65536 rows of
  // 65536 columns would wrap to 0 in 32 bits; that area takes the 64-bit counters.
  constexpr int64_t kMostFor32Bits = int64_t{UINT32_MAX};
  if (int64_t{rows} * cols < kMostFor32Bits) {
    CountInto<uint32_t>(histogram, plane, mask, rows, cols, rowBytes, maskRowBytes, threshold);
  } else {
    CountInto<uint64_t>(histogram, plane, mask, rows, cols, rowBytes, maskRowBytes, threshold);
  }
}

template <class Sample>
void CountSixOverAlpha3(const Sample* a, const Sample* b, const Sample* c, const Sample* alpha,
                        const uint8_t* mask, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                        ptrdiff_t maskRowBytes, int16_t threshold) {
  // The order of the planes matters, since SixAxisValues receives them by position.
  const Sample* planes[] = {a, b, c};
  CountSix<Sample, 3, true>(planes, alpha, mask, rows, cols, srcRowBytes, maskRowBytes, threshold);
}
template <class Sample>
void CountSix3(const Sample* a, const Sample* b, const Sample* c, const uint8_t* mask, int32_t rows,
               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  const Sample* planes[] = {a, b, c};
  CountSix<Sample, 3, false>(planes, nullptr, mask, rows, cols, srcRowBytes, maskRowBytes,
                             threshold);
}
template <class Sample>
void CountSixOverAlpha2(const Sample* a, const Sample* b, const Sample* alpha, const uint8_t* mask,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                        int16_t threshold) {
  const Sample* planes[] = {a, b};
  CountSix<Sample, 2, true>(planes, alpha, mask, rows, cols, srcRowBytes, maskRowBytes, threshold);
}
template <class Sample>
void CountSix2(const Sample* a, const Sample* b, const uint8_t* mask, int32_t rows, int32_t cols,
               ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  const Sample* planes[] = {a, b};
  CountSix<Sample, 2, false>(planes, nullptr, mask, rows, cols, srcRowBytes, maskRowBytes,
                             threshold);
}
template <class Sample>
void CountSixOverAlpha1(const Sample* a, const Sample* alpha, const uint8_t* mask, int32_t rows,
                        int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                        int16_t threshold) {
  const Sample* planes[] = {a};
  CountSix<Sample, 1, true>(planes, alpha, mask, rows, cols, srcRowBytes, maskRowBytes, threshold);
}
template <class Sample>
void CountSix1(const Sample* a, const uint8_t* mask, int32_t rows, int32_t cols,
               ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold) {
  const Sample* planes[] = {a};
  CountSix<Sample, 1, false>(planes, nullptr, mask, rows, cols, srcRowBytes, maskRowBytes,
                             threshold);
}

// Each column is a line here: neighbours lie rowBytes apart, and successive lines one sample
// apart.
template <class Sample>
void CountBoundaryColumns(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  CountBoundaryLines(plane, cols, rows, ptrdiff_t{sizeof(Sample)}, rowBytes);
}
// Adds to the same histogram as the column pass. After both, a dark sample with four bright
// neighbours has counted four times.
template <class Sample>
void CountBoundaryRows(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  CountBoundaryLines(plane, rows, cols, rowBytes, ptrdiff_t{sizeof(Sample)});
}

// Float is instantiated only for luminosity and the fast channel count; the remaining templates
// get 8 and 16 bits through the macro below.
template void CountLuminosity(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                              int32_t, int32_t, ptrdiff_t, ptrdiff_t, int16_t);
template void CountLuminosity(const uint16_t*, const uint16_t*, const uint16_t*, const uint8_t*,
                              int32_t, int32_t, ptrdiff_t, ptrdiff_t, int16_t);
template void CountLuminosity(const float*, const float*, const float*, const uint8_t*, int32_t,
                              int32_t, ptrdiff_t, ptrdiff_t, int16_t);
template void CountChannelFast(const uint8_t*, const uint8_t*, int16_t, int32_t, int32_t, ptrdiff_t,
                               ptrdiff_t, int16_t);
template void CountChannelFast(const uint16_t*, const uint8_t*, int16_t, int32_t, int32_t,
                               ptrdiff_t, ptrdiff_t, int16_t);
template void CountChannelFast(const float*, const uint8_t*, int16_t, int32_t, int32_t, ptrdiff_t,
                               ptrdiff_t, int16_t);

// A template left out of these lists cannot be linked from other sources, as its body is visible
// only here.
#define GVF_HISTOGRAM_DEPTH(Sample)                                                                \
  template void CountLuminosityOverAlpha(const Sample*, const Sample*, const Sample*,              \
                                         const Sample*, const uint8_t*, int32_t, int32_t,          \
                                         ptrdiff_t, ptrdiff_t, int16_t);                           \
  template void CountSixOverAlpha3(const Sample*, const Sample*, const Sample*, const Sample*,     \
                                   const uint8_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t,         \
                                   int16_t);                                                       \
  template void CountSix3(const Sample*, const Sample*, const Sample*, const uint8_t*, int32_t,    \
                          int32_t, ptrdiff_t, ptrdiff_t, int16_t);                                 \
  template void CountSixOverAlpha2(const Sample*, const Sample*, const Sample*, const uint8_t*,    \
                                   int32_t, int32_t, ptrdiff_t, ptrdiff_t, int16_t);               \
  template void CountSix2(const Sample*, const Sample*, const uint8_t*, int32_t, int32_t,          \
                          ptrdiff_t, ptrdiff_t, int16_t);                                          \
  template void CountSixOverAlpha1(const Sample*, const Sample*, const uint8_t*, int32_t, int32_t, \
                                   ptrdiff_t, ptrdiff_t, int16_t);                                 \
  template void CountSix1(const Sample*, const uint8_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t,   \
                          int16_t);                                                                \
  template void CountBoundaryColumns(const Sample*, int32_t, int32_t, ptrdiff_t);                  \
  template void CountBoundaryRows(const Sample*, int32_t, int32_t, ptrdiff_t);
GVF_HISTOGRAM_DEPTH(uint8_t)
GVF_HISTOGRAM_DEPTH(uint16_t)
#undef GVF_HISTOGRAM_DEPTH

}  // namespace gvf::kernels
