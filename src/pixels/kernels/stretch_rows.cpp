// The stretching rows: forward and mirrored rows sampled at 32.32 positions, and the perspective
// rows that divide as they walk.

#include <algorithm>
#include <cmath>

#include "foundation/math/saturate.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/kernels/resampling_rows.h"
#include "pixels/kernels/weighted_taps.h"
#include "pixels/routines/planes/copy_fill.h"

namespace gvf::kernels {
namespace {

// Shown wherever a stretched position falls left of index -2, so a source row needs at least three
// readable samples before its index 0.
constexpr int32_t kBackgroundIndex = -3;
constexpr int32_t kRightMargin = 2;
constexpr double kTwoTo32 = 4294967296.0;
constexpr int64_t kHalfPosition = int64_t{1} << 31;
// Keeps the top 32 - 25 = 7 bits of a position's fraction, which gives phases 0 to 127.
constexpr int kPhaseShift = 25;

// Picks the fill routine by sample size. StretchRow passes a count of 0 when one of its outer runs
// is empty.
template <class Sample>
void FillRun(Sample* dst, int32_t count, Sample value) {
  if constexpr (sizeof(Sample) == 1) {
    routines::FillBytes(dst, size_t(count), value);
  } else if constexpr (sizeof(Sample) == 2) {
    routines::FillRun16(dst, count, value);
  } else {
    routines::FillRunFloat(dst, count, value);
  }
}

// One source row with its margins, sampled at 32.32 positions; kTaps is the tap count when it is
// known in advance, and -1 for nearest sampling.
template <class Sample, int kTaps>
struct StretchSampler {
  const Sample* row;
  int32_t width;
  // Read only when taps are summed; nearest sampling does not touch it.
  const KernelWeights* weights;

  // The position is a signed 32.32 number held unsigned. Shifting the signed value rounds down, so
  // -0.25 gives index -1 and not 0.
  static int32_t Index(uint64_t position) { return static_cast<int32_t>(int64_t(position) >> 32); }

  // Anywhere, margins included.
  Sample At(uint64_t position) const {
    const int32_t x = Index(position);
    // Past the margins the result is one fixed sample whatever the fraction, so no taps are summed
    // there.
    if (x < -2) return row[kBackgroundIndex];
    if (x > width + kRightMargin) return row[width + kRightMargin];
    return Inside(position);
  }

  // Where -2 <= x <= W + 2.
  Sample Inside(uint64_t position) const {
    const int32_t x = Index(position);
    if constexpr (kTaps < 0) {
      // StretchRowsWith has already added half a sample to the start, so the rounded-down index is
      // the nearest sample.
      return row[x];
    } else {
      const int32_t taps = kTaps > 0 ? kTaps : weights->taps;
      // A fraction of 0.5 is 0x80000000 in the low half, and shifted down by 25 it becomes phase
      // 64.
      const auto phase = static_cast<int32_t>(static_cast<uint32_t>(position) >> kPhaseShift);
      // Places the taps around the position: 4 taps cover x - 1 to x + 2, 2 taps x and x + 1, 3
      // taps x - 1 to x + 1. At x = W + 2 four taps therefore read as far as W + 4, and the source
      // margins must reach that far.
      const Sample* first = row + x + 1 - (taps + 1) / 2;
      return WeightedSum<Sample>::Finish(
          SumOfTaps<Sample, kTaps>(first, 1, weights->Row(phase), taps));
    }
  }
};

// A forward row is a run of background, a run inside the row and a run of its right edge; the
// outer runs are filled. A mirrored row is walked sample by sample.
template <class Sample, int kTaps>
void StretchRow(const StretchSampler<Sample, kTaps>& sampler, Sample* out, int32_t count,
                uint64_t position, uint64_t step) {
  using Row = StretchSampler<Sample, kTaps>;
  // The step is unsigned so that adding it wraps in a defined way; its sign bit marks a mirrored
  // row, whose positions run from right to left.
  if (static_cast<int64_t>(step) < 0) {
    for (int32_t x = 0; x < count; ++x, position += step) out[x] = sampler.At(position);
    return;
  }
  int32_t x = 0;
  while (x < count && Row::Index(position) < -2) ++x, position += step;
  FillRun(out, x, sampler.row[kBackgroundIndex]);
  // Positions move rightwards here, so this loop starts at -2 or later and stops past the right
  // margin. That is the range Inside requires, and it spares the two comparisons At makes.
  for (; x < count && Row::Index(position) <= sampler.width + kRightMargin; ++x, position += step) {
    out[x] = sampler.Inside(position);
  }
  FillRun(out + x, count - x, sampler.row[sampler.width + kRightMargin]);
}

template <class Sample, int kTaps>
void StretchRowsWith(const Sample* src, Sample* dst, int32_t rows, int32_t srcWidth,
                     int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const KernelWeights& weights = CurrentWeights();
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowOf(src, y, srcRowBytes);
    Sample* out = RowOf(dst, y, dstRowBytes);
    const int32_t length = lengths[y];
    // An empty row has no scale, and the division below would be by zero, so it shows background
    // only.
    if (length == 0) {
      FillRun(out, dstWidth, in[kBackgroundIndex]);
      continue;
    }
    // Offsets and lengths count 1/256 of a destination sample, and q is the source distance of one
    // such unit. With srcWidth 100 and length 51200 (200 samples), q is 2^32 / 512 and the step is
    // 2^31, half a source sample. An offset of 2560 starts at -5 and reaches source sample 0 at x
    // = 10. A negative length makes the step negative and mirrors the row.
    const double q = srcWidth * kTwoTo32 / length;
    const auto step = static_cast<uint64_t>(SaturateCast<int64_t>(256 * q));
    const double shift = offsets[y] * q;
    const uint64_t position =
        kTaps < 0 ? static_cast<uint64_t>(kHalfPosition - SaturateCast<int64_t>(shift))
                  : static_cast<uint64_t>(SaturateCast<int64_t>(-shift));
    StretchRow(StretchSampler<Sample, kTaps>{in, srcWidth, &weights}, out, dstWidth, position,
               step);
  }
}

template <class Sample>
void StretchRows(const Sample* src, Sample* dst, int32_t rows, int32_t srcWidth, int32_t dstWidth,
                 const int32_t* offsets, const int32_t* lengths, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, uint8_t nearest) {
  // Returns before a zero or negative width can reach the fills as a count.
  if (dstWidth < 1) return;
  constexpr int kNearest = -1;
  const auto run = [&]<int kTaps>() {
    StretchRowsWith<Sample, kTaps>(src, dst, rows, srcWidth, dstWidth, offsets, lengths,
                                   srcRowBytes, dstRowBytes);
  };
  if (nearest) return run.template operator()<kNearest>();
  // Counts of 2 and 4 get loops of constant length; with 0 the sampler reads the count from the
  // weights.
  WithConstant<0, 2, 4>(CurrentWeights().taps, run);
}

}  // namespace

void StretchRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t srcWidth,
                  int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest) {
  StretchRows(src, dst, rows, srcWidth, dstWidth, offsets, lengths, srcRowBytes, dstRowBytes,
              nearest);
}

void StretchRows16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t srcWidth,
                   int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest) {
  StretchRows(src, dst, rows, srcWidth, dstWidth, offsets, lengths, srcRowBytes, dstRowBytes,
              nearest);
}

void StretchRowsFloat(const float* src, float* dst, int32_t rows, int32_t srcWidth,
                      int32_t dstWidth, const int32_t* offsets, const int32_t* lengths,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t nearest) {
  StretchRows(src, dst, rows, srcWidth, dstWidth, offsets, lengths, srcRowBytes, dstRowBytes,
              nearest);
}

// Joins the halves into a signed 64-bit number with 5 fraction bits: low 48 and high 0 give 1.5. A
// negative value is negated unsigned, since the magnitude of the lowest int64_t does not fit in
// int64_t.
double WideFixedAsDouble(uint32_t low, int32_t high) {
  constexpr double kFractionScale = 32.0;
  const int64_t value = static_cast<int64_t>((uint64_t(uint32_t(high)) << 32) | low);
  if (value >= 0) return static_cast<double>(value) / kFractionScale;
  return -(static_cast<double>(uint64_t{0} - static_cast<uint64_t>(value)) / kFractionScale);
}

void PerspectiveRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t srcWidth,
                      int32_t cols, const int64_t* walk, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, uint8_t nearest) {
  // Serves both as the index of the background sample and as the position at or below which it is
  // shown.
  constexpr int32_t kBackground = -2;
  constexpr double kDenominatorScale = 0.00048828125;  // 1 / 2048
  constexpr double kPhases = kWeightPhases;
  const auto asDouble = [](int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return WideFixedAsDouble(static_cast<uint32_t>(bits), static_cast<int32_t>(bits >> 32));
  };
  if (cols < 1) return;
  const KernelWeights& weights = CurrentWeights();
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = src + y * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    // Four numbers a row: numerator step, numerator start, denominator step, denominator start.
    const int64_t* row = walk + 4 * ptrdiff_t{y};
    const double numeratorStep = asDouble(row[0]);
    const double denominatorStep = asDouble(row[2]);
    double numerator = asDouble(row[1]);
    double denominator = asDouble(row[3]);
    for (int32_t x = 0; x < cols; ++x) {
      // The denominator has 11 more fraction bits than the numerator. Raw values 3200 and 65536
      // read as 100 and 2048, so e is 1 and the position 100.
      const double e = denominator * kDenominatorScale;
      // The 0 only avoids a division by zero; the next test sends e == 0 to the background.
      const double position = e == 0 ? 0 : numerator / e;
      if (e == 0 || position <= kBackground) {
        out[x] = in[kBackground];
      } else if (position >= srcWidth + 1) {
        out[x] = in[srcWidth + 1];
      } else if (nearest) {
        out[x] = in[SaturateCast<int32_t>(position + 0.5)];
      } else {
        const int32_t i = SaturateCast<int32_t>(position);
        const int32_t phase = SaturateCast<int32_t>(kPhases * position) & (kWeightPhases - 1);
        out[x] = WeightedSum<uint8_t>::Finish(
            SumOfTaps<uint8_t, 0>(in + i, 1, weights.Row(phase), weights.taps));
      }
      // Numerator and denominator advance separately because their quotient does not change evenly
      // along a row. They advance for background and edge samples too, which keeps later positions
      // right.
      numerator += numeratorStep;
      denominator += denominatorStep;
    }
  }
}

}  // namespace gvf::kernels
