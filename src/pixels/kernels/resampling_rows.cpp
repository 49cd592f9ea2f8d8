/*
 * Scales planes of samples by nearest picks, box averages, weighted sums of neighbouring samples
 * and whole-number blocks. Callers pass tables that give an output row or column its source index,
 * phase or sample count; the templates walk these tables, and the functions at the end bind them
 * to sample types. The weighted forms also read the weights from CurrentWeights(), which must
 * therefore be in place before the call. Along rows, WeightedRowsH chooses between a stepped, a
 * turned and a plain route, which share the same tap sums and differ in how they walk the samples.
 */
#include "pixels/kernels/resampling_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/saturate.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/kernels/weighted_taps.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/planes/turned_planes.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::kernels {
namespace {

// Nearest sampling.

template <class Sample>
void NearestResample(const Sample* src, Sample* dst, int32_t rows, int32_t cols, int32_t srcTop,
                     int32_t srcLeft, const uint32_t* rowIndex, const uint32_t* colIndex,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  // The index tables count from the source plane's origin, while src points at the sample (srcTop,
  // srcLeft), so both are subtracted from the indexes.
  if (rows < 1 || cols < 1) return;
  // A flag of its own, because any uint32_t may be a real row index and none can stand for "no row
  // yet".
  bool havePrevious = false;
  uint32_t previous = 0;
  for (int32_t y = 0; y < rows; ++y) {
    Sample* out = RowOf(dst, y, dstRowBytes);
    // When enlarging, neighbouring output rows often share a source row; the finished row above is
    // then copied instead of being picked again.
    if (havePrevious && rowIndex[y] == previous) {
      routines::CopyBytes(RowOf(dst, y - 1, dstRowBytes), out, size_t(cols) * sizeof(Sample));
      continue;
    }
    const Sample* in = RowOf(src, IndexFrom(rowIndex[y], srcTop), srcRowBytes);
    for (int32_t x = 0; x < cols; ++x) out[x] = in[IndexFrom(colIndex[x], srcLeft)];
    previous = rowIndex[y];
    havePrevious = true;
  }
}

// Box averages.

constexpr int32_t kExactCounts = 8;
constexpr int32_t kReciprocalShift = 24;

// floor(2^24 / n): the sums scale by it in 32-bit arithmetic, wrapping as unsigned words do.
constexpr uint32_t Reciprocal(uint32_t n) { return (uint32_t{1} << kReciprocalShift) / n; }
// Since the reciprocal is rounded down, a sum that just reaches the next value can come out one
// lower than true division. For n = 3 and sum = 2, (2 + 1) * 5592405 is 2^24 - 1 and gives 0,
// where (2 + 1) / 3 gives 1.
constexpr uint8_t ReciprocalAverage(uint32_t sum, uint32_t n) {
  return static_cast<uint8_t>(((sum + n / 2) * Reciprocal(n)) >> kReciprocalShift);
}

// How each depth averages n samples.
template <class Sample>
struct BoxAverage;

// Along rows, up to 8 samples are divided exactly and more go through the reciprocal; down columns
// the reciprocal is used for every count. The two directions can thus differ by one for the same
// samples, and must not be merged if results are to stay the same.
template <>
struct BoxAverage<uint8_t> {
  using Sum = uint32_t;
  static uint8_t Along(Sum sum, uint32_t n) {
    if (n <= kExactCounts) return static_cast<uint8_t>((sum + n / 2) / n);
    return ReciprocalAverage(sum, n);
  }
  static uint8_t Across(Sum sum, uint32_t n) { return ReciprocalAverage(sum, n); }
};

// Exact division rounded to nearest, the same in both directions.
template <>
struct BoxAverage<uint16_t> {
  using Sum = uint32_t;
  static uint16_t Along(Sum sum, uint32_t n) { return static_cast<uint16_t>((sum + n / 2) / n); }
  static uint16_t Across(Sum sum, uint32_t n) { return Along(sum, n); }
};

// Sums in double. Down columns the reciprocal is first narrowed to float, so the last bits can
// differ from those along rows.
template <>
struct BoxAverage<float> {
  using Sum = double;
  static float Along(Sum sum, uint32_t n) { return static_cast<float>(sum * (1.0 / n)); }
  static float Across(Sum sum, uint32_t n) {
    const float reciprocal = static_cast<float>(1.0 / n);
    return static_cast<float>(sum * reciprocal);
  }
};

// Each output takes the next counts[x] samples of the row, so a source row must hold as many
// samples as the counts add up to. With counts 2, 0, 3 the first output averages samples 0..1, the
// second is left untouched and the third averages samples 2..4.
template <class Sample>
void BoxReduceH(const Sample* src, Sample* dst, int32_t rows, int32_t cols, const uint32_t* counts,
                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (cols < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowOf(src, y, srcRowBytes);
    Sample* out = RowOf(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const uint32_t n = counts[x];
      // A count of 0 writes nothing and uses up no source, and it keeps the division by n valid.
      if (n == 0) continue;
      typename BoxAverage<Sample>::Sum sum = 0;
      for (uint32_t i = 0; i < n; ++i) sum += in[i];
      in += n;
      out[x] = BoxAverage<Sample>::Along(sum, n);
    }
  }
}

// The same walk down the plane: `in` moves on by counts[y] source rows after each output row, and
// an output row with count 0 keeps its old contents.
template <class Sample>
void BoxReduceV(const Sample* src, Sample* dst, int32_t rows, int32_t width, const uint32_t* counts,
                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (width < 1) return;
  const Sample* in = src;
  for (int32_t y = 0; y < rows; ++y) {
    const uint32_t n = counts[y];
    if (n == 0) continue;
    Sample* out = RowOf(dst, y, dstRowBytes);
    for (int32_t x = 0; x < width; ++x) {
      typename BoxAverage<Sample>::Sum sum = 0;
      for (uint32_t i = 0; i < n; ++i) sum += RowOf(in, i, srcRowBytes)[x];
      out[x] = BoxAverage<Sample>::Across(sum, n);
    }
    in = RowOf(in, n, srcRowBytes);
  }
}

// Weighted sums.

template <class Sample, int kTaps>
static void WeightedRowV(const Sample* taps, Sample* out, int32_t width, ptrdiff_t step,
                         const int16_t* weights, int32_t count) {
  // The row is passed as __restrict, which promises that the output does not overlap the source
  // taps.
  Vectorized(
      [=](Sample* __restrict row) {
        for (int32_t x = 0; x < width; ++x) {
          row[x] =
              WeightedSum<Sample>::Finish(SumOfTaps<Sample, kTaps>(taps + x, step, weights, count));
        }
      },
      out);
}

// Output row y is the weighted sum of `taps` source rows around rowIndex[y], with the weights its
// phase selects. kTaps is the tap count as a constant, or 0 when only weights.taps knows it.
template <class Sample, int kTaps>
void WeightedRowsV(const Sample* src, Sample* dst, int32_t rows, int32_t width,
                   const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes, const KernelWeights& weights) {
  const int32_t taps = weights.taps;
  const ptrdiff_t step = AlignedStride<Sample>(srcRowBytes) / ptrdiff_t{sizeof(Sample)};
  // Moves to the first tap once for all rows: with 4 taps, index i reads rows i - 1 to i + 2, with
  // 2 taps rows i and i + 1. The source must be readable that far past the indexes in use.
  const Sample* origin = RowOf(src, 1 - taps / 2, srcRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    WeightedRowV<Sample, kTaps>(RowOf(origin, IndexFrom(rowIndex[y], 0), srcRowBytes),
                                RowOf(dst, y, dstRowBytes), width, step, weights.Row(phases[y]),
                                taps);
  }
}

// Many rows resample faster down columns, where one output's taps for many rows lie side by side:
// groups of rows are turned so that their columns become rows, resampled as columns are, and
// turned back. The sums are those of the rows taken one by one.
constexpr int32_t kFewestTurnedRows = 8;
// Rows turned at a time, and the stride of both buffers even when the last group is smaller.
constexpr int32_t kTurnedLanes = 32;
template <class Sample, int kTaps>
void TurnedRowsH(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                 const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, const KernelWeights& weights) {
  const int32_t taps = weights.taps;
  // Needs at least one column; WeightedResampleH returns early for none. The table need not be
  // sorted, so both ends are searched for.
  ptrdiff_t low = IndexFrom(colIndex[0], 0);
  ptrdiff_t high = low;
  for (int32_t x = 1; x < cols; ++x) {
    low = std::min(low, IndexFrom(colIndex[x], 0));
    high = std::max(high, IndexFrom(colIndex[x], 0));
  }
  // Every tap of every output, from the first tap of the lowest index to the last of the highest.
  const auto span = static_cast<int32_t>(high - low + taps);
  // The indexes rebased on the lowest one. Indexes 5, 6, 8 with 4 taps use samples 4..10, a span
  // of 7, and become 0, 1, 3.
  std::vector<uint32_t> index(static_cast<size_t>(cols));
  for (int32_t x = 0; x < cols; ++x) {
    index[x] = static_cast<uint32_t>(IndexFrom(colIndex[x], 0) - low);
  }
  // A row more before the turned samples, since the columns form reads from the row before its
  // index, as the rows form reads from the sample before it.
  std::vector<Sample> in(static_cast<size_t>(span + 1) * kTurnedLanes);
  // One turned row per output column; both buffers are reused for each group of rows.
  std::vector<Sample> out(static_cast<size_t>(cols) * kTurnedLanes);
  const ptrdiff_t laneBytes = ptrdiff_t{kTurnedLanes} * ptrdiff_t{sizeof(Sample)};
  const ptrdiff_t step = AlignedStride<Sample>(srcRowBytes) / ptrdiff_t{sizeof(Sample)};
  const ptrdiff_t dstStep = AlignedStride<Sample>(dstRowBytes) / ptrdiff_t{sizeof(Sample)};
  for (int32_t top = 0; top < rows; top += kTurnedLanes) {
    const int32_t lanes = std::min(kTurnedLanes, rows - top);
    // Sample c of the span in source row top + r lands in row c + 1, lane r, of `in`. Row 1 thus
    // holds the first tap of the lowest index.
    routines::TurnPlane(RowOf(src, top, srcRowBytes) + 1 - taps / 2 + low, step, lanes, span,
                        in.data() + kTurnedLanes, ptrdiff_t{kTurnedLanes});
    // WeightedRowsV steps back taps / 2 - 1 rows from the pointer it gets, so starting at row taps
    // / 2 makes index 0 begin at row 1. With 4 taps it gets row 2 and goes back one. Columns take
    // the place of rows here, so the column phases serve as row phases.
    WeightedRowsV<Sample, kTaps>(in.data() + ptrdiff_t{taps / 2} * kTurnedLanes, out.data(), cols,
                                 lanes, index.data(), phases, laneBytes, laneBytes, weights);
    routines::TurnPlane<Sample>(out.data(), kTurnedLanes, cols, lanes, RowOf(dst, top, dstRowBytes),
                                dstStep);
  }
}

// The columns [first, end) of one row, one by one.
template <class Sample, int kTaps>
void PlainColumnsH(const Sample* origin, Sample* out, int32_t first, int32_t end,
                   const uint32_t* colIndex, const uint8_t* phases, const KernelWeights& weights) {
  // `origin` already includes the shift to the first tap, so the index alone finds an output's
  // taps.
  for (int32_t x = first; x < end; ++x) {
    const auto acc = SumOfTaps<Sample, kTaps>(origin + IndexFrom(colIndex[x], 0), 1,
                                              weights.Row(phases[x]), weights.taps);
    out[x] = WeightedSum<Sample>::Finish(acc);
  }
}

// Columns [first, end) whose indexes climb by `step` every `period` columns while each column keeps
// the phase of the one a period before it, as the columns of a scaling by a ratio of small whole
// numbers do. The columns of one place in the period then take their taps `step` samples apart
// with the same weights, so their sums vectorise along the row as they stand.
struct SteppedColumns {
  // The run is half open. The default, with a count of 0, means that none was found.
  int32_t first = 0;
  int32_t end = 0;
  int32_t period = 0;
  int32_t step = 0;

  int32_t Count() const { return end - first; }
};

// These limits bound the search below; the step limit must also agree with the constants that
// WeightedRowsH instantiates.
constexpr int32_t kLongestPeriod = 8;
constexpr int32_t kLongestStep = 4;
// Columns left before a stepped run, for tables whose first columns are held at the edge.
constexpr int32_t kMostLeadingColumns = 4;
// Rows of fewer stepped columns go the other ways.
constexpr int32_t kFewestSteppedColumns = 64;

// Tries each period and starting column and keeps the longest run; on a tie the shorter period,
// tried first, wins. Indexes 0 0 1 1 2 2 with phases 0 1 0 1 0 1 give period 2 and step 1 over all
// six columns.
SteppedColumns FindSteppedColumns(int32_t cols, const uint32_t* colIndex, const uint8_t* phases) {
  SteppedColumns best;
  for (int32_t period = 1; period <= kLongestPeriod; ++period) {
    for (int32_t first = 0; first <= kMostLeadingColumns && first + period < cols; ++first) {
      // Taken in 64 bits, so that a falling index gives a negative step, which is rejected, and
      // does not wrap to a large one.
      const int64_t step = int64_t{colIndex[first + period]} - colIndex[first];
      if (step < 1 || step > kLongestStep) continue;
      int32_t x = first;
      // Both the index distance and the phase must repeat. If the phase differs at once, the run
      // is just one period long, at most 8 columns, which is below what WeightedRowsH accepts.
      while (x + period < cols && int64_t{colIndex[x + period]} - colIndex[x] == step &&
             phases[x + period] == phases[x]) {
        ++x;
      }
      // Every column of [first, x + period) is a period and a step on from the one before it.
      const SteppedColumns run{first, x + period, period, static_cast<int32_t>(step)};
      if (run.Count() > best.Count()) best = run;
      // Nothing can beat a run that covers the whole row.
      if (best.first == 0 && best.end == cols) return best;
    }
  }
  return best;
}

// count sums of taps `kStep` samples apart with one row of weights.
template <class Sample, int kTaps, int kStep>
void SteppedRowH(const Sample* taps, Sample* out, int32_t count, const int16_t* weights,
                 int32_t tapCount) {
  // As kStep is a constant, the distance between neighbouring outputs' taps is known at compile
  // time, which helps the loop vectorise.
  Vectorized(
      [=](Sample* __restrict row) {
        for (int32_t k = 0; k < count; ++k) {
          row[k] = WeightedSum<Sample>::Finish(
              SumOfTaps<Sample, kTaps>(taps + ptrdiff_t{k} * kStep, 1, weights, tapCount));
        }
      },
      out);
}

// Takes the columns of a run one place in the period at a time, so that a single weight row serves
// a whole inner loop. Columns outside the run are done one by one.
template <class Sample, int kTaps, int kStep>
void SteppedRowsH(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                  const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes, const KernelWeights& weights,
                  const SteppedColumns& stepped) {
  const int32_t period = stepped.period;
  // One place of the period at a time, when there are more than one.
  std::vector<Sample> place(period > 1 ? static_cast<size_t>(stepped.Count() / period + 1)
                                       : size_t{0});
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* origin = RowOf(src, y, srcRowBytes) + 1 - weights.taps / 2;
    Sample* out = RowOf(dst, y, dstRowBytes);
    // Columns before the run, which do not follow its pattern.
    PlainColumnsH<Sample, kTaps>(origin, out, 0, stepped.first, colIndex, phases, weights);
    for (int32_t x = stepped.first; x < stepped.first + period; ++x) {
      // Columns x, x + period and so on below the end, rounded up. For a run of 7 columns and a
      // period of 3 the counts are 3, 2 and 2, and the buffer of 7 / 3 + 1 = 3 samples holds the
      // largest.
      const int32_t count = (stepped.end - x + period - 1) / period;
      const Sample* taps = origin + IndexFrom(colIndex[x], 0);
      const int16_t* row = weights.Row(phases[x]);
      // With a period of 1 the outputs already lie side by side and can be written in place.
      if (period == 1) {
        SteppedRowH<Sample, kTaps, kStep>(taps, out + x, count, row, weights.taps);
        continue;
      }
      SteppedRowH<Sample, kTaps, kStep>(taps, place.data(), count, row, weights.taps);
      // Spreads the sums, computed side by side, to their columns `period` apart.
      for (int32_t k = 0; k < count; ++k) out[x + k * period] = place[k];
    }
    PlainColumnsH<Sample, kTaps>(origin, out, stepped.end, cols, colIndex, phases, weights);
  }
}

// A long stepped run is preferred whatever the number of rows, since it needs no turning.
// Otherwise 8 rows or more are turned, and fewer are done plainly, as turning a nearly empty group
// would not pay.
template <class Sample, int kTaps>
void WeightedRowsH(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                   const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes, const KernelWeights& weights) {
  const SteppedColumns stepped = FindSteppedColumns(cols, colIndex, phases);
  if (stepped.Count() >= kFewestSteppedColumns) {
    const auto run = [&]<int kStep>() {
      SteppedRowsH<Sample, kTaps, kStep>(src, dst, rows, cols, colIndex, phases, srcRowBytes,
                                         dstRowBytes, weights, stepped);
    };
    // FindSteppedColumns keeps the step within 1..4, so these four constants cover every case.
    return WithConstant<kLongestStep, 1, 2, 3>(stepped.step, run);
  }
  // All rows or none: a last group smaller than 32 is turned as well, and the plain loop below
  // then has nothing left.
  const int32_t turned = rows < kFewestTurnedRows ? 0 : rows;
  if (turned > 0) {
    TurnedRowsH<Sample, kTaps>(src, dst, turned, cols, colIndex, phases, srcRowBytes, dstRowBytes,
                               weights);
  }
  for (int32_t y = turned; y < rows; ++y) {
    PlainColumnsH<Sample, kTaps>(RowOf(src, y, srcRowBytes) + 1 - weights.taps / 2,
                                 RowOf(dst, y, dstRowBytes), 0, cols, colIndex, phases, weights);
  }
}

// Runs `Rows` with the tap count as a constant where it is a common one.
template <template <class, int> class Rows, class Sample, class... Args>
void WithTapCount(int32_t taps, Args... args) {
  // Constant counts let the tap loops unroll; 0 in the default case leaves the count to
  // weights.taps at run time.
  switch (taps) {
    case 2:
      return Rows<Sample, 2>::Run(args...);
    case 4:
      return Rows<Sample, 4>::Run(args...);
    case 6:
      return Rows<Sample, 6>::Run(args...);
    case 8:
      return Rows<Sample, 8>::Run(args...);
    default:
      return Rows<Sample, 0>::Run(args...);
  }
}

// A struct around the function, since a function template cannot be passed as a template argument
// to WithTapCount.
template <class Sample, int kTaps>
struct HorizontalRows {
  template <class... Args>
  static void Run(Args... args) {
    WeightedRowsH<Sample, kTaps>(args...);
  }
};

template <class Sample, int kTaps>
struct VerticalRows {
  template <class... Args>
  static void Run(Args... args) {
    WeightedRowsV<Sample, kTaps>(args...);
  }
};

template <class Sample>
void WeightedResampleH(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                       const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                       ptrdiff_t dstRowBytes) {
  // Also guards TurnedRowsH, which reads the first index without a check.
  if (rows < 1 || cols < 1) return;
  const KernelWeights& weights = CurrentWeights();
  if (weights.taps == 0) {
    // Without weights the 8-bit kernel copies the sample after the index; the wider ones write 0.
    for (int32_t y = 0; y < rows; ++y) {
      // The same shift as 1 - taps / 2 with taps at 0, so the sample after the index is the one
      // copied.
      const Sample* in = RowOf(src, y, srcRowBytes) + 1;
      Sample* out = RowOf(dst, y, dstRowBytes);
      for (int32_t x = 0; x < cols; ++x) {
        out[x] = std::is_same_v<Sample, uint8_t> ? in[IndexFrom(colIndex[x], 0)] : Sample{0};
      }
    }
    return;
  }
  WithTapCount<HorizontalRows, Sample>(weights.taps, src, dst, rows, cols, colIndex, phases,
                                       srcRowBytes, dstRowBytes, weights);
}

template <class Sample>
void WeightedResampleV(const Sample* src, Sample* dst, int32_t rows, int32_t width,
                       const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                       ptrdiff_t dstRowBytes) {
  if (rows < 1 || width < 1) return;
  const KernelWeights& weights = CurrentWeights();
  if (weights.taps == 0) {  // as along rows: the 8-bit kernel copies, the wider ones write 0
    // The row after the index, again 1 - taps / 2 for 0 taps.
    const Sample* origin = RowOf(src, 1, srcRowBytes);
    for (int32_t y = 0; y < rows; ++y) {
      Sample* out = RowOf(dst, y, dstRowBytes);
      // Decided at compile time: `width` is a byte count for the copy only when a sample is one
      // byte.
      if constexpr (std::is_same_v<Sample, uint8_t>) {
        routines::CopyBytes(RowOf(origin, IndexFrom(rowIndex[y], 0), srcRowBytes), out,
                            size_t(width));
      } else {
        std::fill_n(out, width, Sample{0});
      }
    }
    return;
  }
  WithTapCount<VerticalRows, Sample>(weights.taps, src, dst, rows, width, rowIndex, phases,
                                     srcRowBytes, dstRowBytes, weights);
}

// Block kernels.

template <class Sum>
Sum SumOfBlock(const uint8_t* block, ptrdiff_t rowBytes, ptrdiff_t sampleBytes, int32_t fx,
               int32_t fy) {
  // Accumulates in the caller's type, so with uint8_t the sum wraps at 256, while the 32-bit types
  // keep it whole.
  Sum sum = 0;
  for (int32_t j = 0; j < fy; ++j) {
    for (int32_t i = 0; i < fx; ++i) sum += block[j * rowBytes + i * sampleBytes];
  }
  return sum;
}

// Calls finish(x, y, block) for the top-left sample of every destination sample's block.
template <class Finish>
void ForEachBlock(const uint8_t* src, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t srcSampleBytes, int32_t fx, int32_t fy, Finish finish) {
  // With no rows, no columns or a factor below 1, `finish` is not called at all. The callers that
  // divide by fx * fy rely on this and make no check of their own.
  if (rows < 1 || cols < 1 || fx < 1 || fy < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    // Blocks do not overlap: the source must hold rows * fy rows of cols * fx samples.
    const uint8_t* blockRow = src + ptrdiff_t{y} * fy * srcRowBytes;
    for (int32_t x = 0; x < cols; ++x) finish(x, y, blockRow + ptrdiff_t{x} * fx * srcSampleBytes);
  }
}

}  // namespace

void NearestResample8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t srcTop,
                      int32_t srcLeft, const uint32_t* rowIndex, const uint32_t* colIndex,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  NearestResample(src, dst, rows, cols, srcTop, srcLeft, rowIndex, colIndex, srcRowBytes,
                  dstRowBytes);
}

void NearestResample16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                       int32_t srcTop, int32_t srcLeft, const uint32_t* rowIndex,
                       const uint32_t* colIndex, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  NearestResample(src, dst, rows, cols, srcTop, srcLeft, rowIndex, colIndex, srcRowBytes,
                  dstRowBytes);
}

// Moves each 4-byte value whole, without looking at what it holds.
void NearestResample32(const uint32_t* src, uint32_t* dst, int32_t rows, int32_t cols,
                       int32_t srcTop, int32_t srcLeft, const uint32_t* rowIndex,
                       const uint32_t* colIndex, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  NearestResample(src, dst, rows, cols, srcTop, srcLeft, rowIndex, colIndex, srcRowBytes,
                  dstRowBytes);
}

// Nearest sampling of packed bits, the high bit of a byte first. The bit offsets give the place of
// the first column within the first byte of each row.
void NearestResample1(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t srcTop,
                      int32_t srcLeft, int32_t srcBitOffset, int32_t dstBitOffset,
                      const uint32_t* rowIndex, const uint32_t* colIndex, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes) {
  if (cols < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = src + IndexFrom(rowIndex[y], srcTop) * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      // The low three bits of a position choose the bit and the rest the byte. With a destination
      // offset of 3, column 6 is position 9: byte 1, mask 0x40.
      const ptrdiff_t from = IndexFrom(colIndex[x], srcLeft) + srcBitOffset;
      const ptrdiff_t to = ptrdiff_t{dstBitOffset} + x;
      const auto bit = static_cast<uint8_t>(0x80 >> (to & 7));
      const bool set = (in[from >> 3] & (0x80 >> (from & 7))) != 0;
      // Changes one bit and keeps the others in the byte, so pixels to the left and right of the
      // area survive.
      out[to >> 3] = set ? out[to >> 3] | bit : out[to >> 3] & ~bit;
    }
  }
}

void BoxReduceH8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceH(src, dst, rows, cols, counts, srcRowBytes, dstRowBytes);
}

void BoxReduceH16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                  const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceH(src, dst, rows, cols, counts, srcRowBytes, dstRowBytes);
}

void BoxReduceHFloat(const float* src, float* dst, int32_t rows, int32_t cols,
                     const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceH(src, dst, rows, cols, counts, srcRowBytes, dstRowBytes);
}

void BoxReduceV8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t width,
                 const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceV(src, dst, rows, width, counts, srcRowBytes, dstRowBytes);
}

void BoxReduceV16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t width,
                  const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceV(src, dst, rows, width, counts, srcRowBytes, dstRowBytes);
}

void BoxReduceVFloat(const float* src, float* dst, int32_t rows, int32_t width,
                     const uint32_t* counts, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  BoxReduceV(src, dst, rows, width, counts, srcRowBytes, dstRowBytes);
}

// Averages blocks of fx by fy samples. The sample steps are in bytes, so one channel of
// interleaved pixels can be read or written.
void BoxReduceBlock8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t srcSampleBytes, ptrdiff_t dstRowBytes,
                     ptrdiff_t dstSampleBytes, int32_t fx, int32_t fy) {
  const auto area = static_cast<uint32_t>(fx * fy);
  ForEachBlock(src, rows, cols, srcRowBytes, srcSampleBytes, fx, fy,
               [&](int32_t x, int32_t y, const uint8_t* block) {
                 const auto sum = SumOfBlock<uint32_t>(block, srcRowBytes, srcSampleBytes, fx, fy);
                 // Rounded to nearest, halves up: a sum of 10 over 4 samples gives (10 + 2) / 4 =
                 // 3.
                 dst[y * dstRowBytes + x * dstSampleBytes] =
                     static_cast<uint8_t>((sum + area / 2) / area);
               });
}

void WeightedResampleH8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                        ptrdiff_t dstRowBytes) {
  WeightedResampleH(src, dst, rows, cols, colIndex, phases, srcRowBytes, dstRowBytes);
}

void WeightedResampleH16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                         const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                         ptrdiff_t dstRowBytes) {
  WeightedResampleH(src, dst, rows, cols, colIndex, phases, srcRowBytes, dstRowBytes);
}

void WeightedResampleHFloat(const float* src, float* dst, int32_t rows, int32_t cols,
                            const uint32_t* colIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes) {
  WeightedResampleH(src, dst, rows, cols, colIndex, phases, srcRowBytes, dstRowBytes);
}

void WeightedResampleV8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t width,
                        const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                        ptrdiff_t dstRowBytes) {
  WeightedResampleV(src, dst, rows, width, rowIndex, phases, srcRowBytes, dstRowBytes);
}

void WeightedResampleV16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t width,
                         const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                         ptrdiff_t dstRowBytes) {
  WeightedResampleV(src, dst, rows, width, rowIndex, phases, srcRowBytes, dstRowBytes);
}

void WeightedResampleVFloat(const float* src, float* dst, int32_t rows, int32_t width,
                            const uint32_t* rowIndex, const uint8_t* phases, ptrdiff_t srcRowBytes,
                            ptrdiff_t dstRowBytes) {
  WeightedResampleV(src, dst, rows, width, rowIndex, phases, srcRowBytes, dstRowBytes);
}

// Writes the plain sum of each block modulo 256, without averaging: four samples of 100 give 400,
// stored as 144. Blocks whose sum must not wrap need small sample values.
void BlockSum8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int32_t fx, int32_t fy) {
  ForEachBlock(src, rows, cols, srcRowBytes, 1, fx, fy,
               [&](int32_t x, int32_t y, const uint8_t* block) {
                 dst[y * dstRowBytes + x] = SumOfBlock<uint8_t>(block, srcRowBytes, 1, fx, fy);
               });
}

// The sum is kept in 32 bits and used unchecked as an index, so for arbitrary samples the table
// needs 255 * fx * fy + 1 entries, which is 1021 for blocks of 2 by 2.
void BlockSumLookup8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t fx, int32_t fy,
                     const uint8_t* table) {
  ForEachBlock(
      src, rows, cols, srcRowBytes, 1, fx, fy, [&](int32_t x, int32_t y, const uint8_t* block) {
        dst[y * dstRowBytes + x] = table[SumOfBlock<uint32_t>(block, srcRowBytes, 1, fx, fy)];
      });
}

// Averages just the covered samples of each block; `coverage` holds their number, one byte per
// output sample.
void CoverageAverage8(const uint8_t* src, uint8_t* dst, const uint8_t* coverage, int32_t rows,
                      int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                      ptrdiff_t coverageRowBytes, int32_t fx, int32_t fy) {
  const int32_t area = fx * fy;
  ForEachBlock(src, rows, cols, srcRowBytes, 1, fx, fy,
               [&](int32_t x, int32_t y, const uint8_t* block) {
                 const int32_t covered = coverage[y * coverageRowBytes + x];
                 // Nothing is covered: the output keeps its old value, and a division by 0 is
                 // avoided.
                 if (covered == 0) return;
                 int32_t sum = SumOfBlock<int32_t>(block, srcRowBytes, 1, fx, fy);
                 // The uncovered samples are expected to be full, so their share is taken off the
                 // sum. For samples 255, 255, 100, 50 with 2 covered, 660 - 510 = 150, and (150 +
                 // 1) / 2 = 75.
                 if (covered < area) sum -= kFull8 * (area - covered);
                 dst[y * dstRowBytes + x] = static_cast<uint8_t>((sum + covered / 2) / covered);
               });
}

// Enlarges each sample to fx by fy. Here rows and cols count source samples, so the destination
// must hold rows * fy rows of cols * fx bytes.
void BlockReplicate8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t fx, int32_t fy) {
  if (rows < 1 || cols < 1 || fx < 1 || fy < 1) return;
  const size_t rowLength = size_t(cols) * size_t(fx);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = src + y * srcRowBytes;
    uint8_t* first = dst + ptrdiff_t{y} * fy * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x)
      routines::FillBytes(first + ptrdiff_t{x} * fx, size_t(fx), in[x]);
    // The first row of each band is built sample by sample and the other fy - 1 are copies of it,
    // so it must be complete before this loop.
    for (int32_t j = 1; j < fy; ++j) routines::CopyBytes(first, first + j * dstRowBytes, rowLength);
  }
}

}  // namespace gvf::kernels
