/*
 * Resamples 8-bit channels by first working out, for one axis, which source samples and weights
 * make up each destination sample, and then applying that table to blocks of lines. Weighted
 * scaling runs one pass along rows and one along columns, with an intermediate channel between
 * them whose size decides which pass goes first. Nearest scaling of whole channels skips the
 * tables and maps coordinates directly. Tables for enlargement point into shared phase weights,
 * while those for reduction carry their own weights behind the runs, so a table's block must
 * outlive its use.
 */
#include "pixels/transform/channel/channel_resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/math/rounding.h"
#include "foundation/math/saturate.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/vectorized.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {
namespace {

// Samples read beyond the source span on both sides of the axis, for the weighted kinds.
constexpr int32_t kMargin = 8;
// Progress is reported after every this many lines.
constexpr int32_t kProgressLines = 8;
// Columns read at once by the column pass, at the least.
constexpr int32_t kMinColumnChunk = 16;
// Destination samples that the column kernel sums at once.
constexpr int32_t kColumnBlock = 64;

constexpr int32_t kBilinearTaps = 2;
constexpr int32_t kBilinearPhaseCount = 32;
constexpr int32_t kCubicTaps = 4;
constexpr int32_t kCubicPhaseCount = 128;
// This is 1/128 and has to stay the reciprocal of kCubicPhaseCount, or the phases would no longer
// span exactly one sample.
constexpr double kCubicPhaseStep = 0.0078125;
// Below this, the perspective warp's divisor is taken as linear.
constexpr double kWarpDivisorFloor = 0.01;
// The reciprocal of kWarpDivisorFloor, so that both branches of WarpFraction meet at the floor: t
// / 0.01 equals t * 100.
constexpr double kWarpFallbackScale = 100;

using BilinearPhase = std::array<int16_t, kBilinearTaps>;

// Phase i gives i/32 of the weight to the second sample: phase 0 is {16384, 0} and phase 31 is
// {512, 15872}. Each pair sums to exactly one in 2.14, so a constant area stays constant.
constexpr std::array<BilinearPhase, kBilinearPhaseCount> kBilinearPhases = [] {
  std::array<BilinearPhase, kBilinearPhaseCount> phases{};
  for (int32_t i = 0; i < kBilinearPhaseCount; ++i) {
    phases[i] = {static_cast<int16_t>(kWeightOne - 512 * i), static_cast<int16_t>(512 * i)};
  }
  return phases;
}();

// Zero until BuildCubicPhaseTable has run. Cubic runs keep pointers into this array, so it must
// neither move nor change once it is filled.
std::array<CubicPhase, kCubicPhaseCount> cubicPhases;
bool cubicPhasesBuilt = false;

// --- Run tables

struct AxisSpan {
  int32_t sourceStart;
  int32_t sourceCount;
  int32_t destinationCount;
  double perspective;

  // Needs a source count above zero; BuildResampleRuns turns empty axes away before it is called.
  double Ratio() const {
    return static_cast<double>(destinationCount) / static_cast<double>(sourceCount);
  }
  // The warped centre of destination sample i, as a fraction of the axis.
  double Centre(int32_t i) const {
    return WarpFraction(perspective, (i + 0.5) / static_cast<double>(destinationCount));
  }
};

// Picks the source sample whose centre lies nearest to the warped destination centre. With 6
// samples reduced to 2, the centres 0.25 and 0.75 give the samples 1 and 4. The zero count and
// null weights tell the kernels to copy.
void BuildNearestRuns(const AxisSpan& axis, ResampleRun* runs) {
  const int32_t m = axis.sourceCount;
  for (int32_t i = 0; i < axis.destinationCount; ++i) {
    const int32_t start = RoundToInt32(m * axis.Centre(i) - 0.5);
    runs[i] = {std::max(std::min(start, m - 1), 0), 0, nullptr};
  }
}

// Splits each source position into a whole sample and a fraction counted in phases. Enlarging 100
// samples to 200 by the bilinear table, sample 10 lies at 100 * 0.0525 - 0.5 = 4.75, which is 152
// phases: start 4, phase 24, weights {4096, 12288}.
template <size_t Taps, size_t Count>
void FillPhaseRuns(const AxisSpan& axis, const std::array<std::array<int16_t, Taps>, Count>& table,
                   int32_t offset, ResampleRun* runs) {
  const auto phases = static_cast<int64_t>(Count);
  const int64_t last = int64_t{axis.sourceCount} * phases;
  for (int32_t i = 0; i < axis.destinationCount; ++i) {
    const int64_t scaled = RoundToInt32((axis.sourceCount * axis.Centre(i) - 0.5) * phases);
    // Positions before the first sample's centre fall back to phase 0 of sample 0. At the upper
    // limit a run starts one past the last sample, which the margin of the passes covers.
    const int64_t position = std::max<int64_t>(std::min(scaled, last), 0);
    runs[i] = {static_cast<int32_t>(position / phases + offset), static_cast<int32_t>(Taps),
               table[static_cast<size_t>(position % phases)].data()};
  }
}

// The cubic offset of -1 makes the four taps cover the sample before the position, the two around
// it and the one after. The table is built first because the runs point straight into it.
void BuildPhaseRuns(int32_t kind, const AxisSpan& axis, ResampleRun* runs) {
  if (kind == kResampleBilinear) {
    FillPhaseRuns(axis, kBilinearPhases, 0, runs);
  } else {
    BuildCubicPhaseTable();
    FillPhaseRuns(axis, cubicPhases, -1, runs);
  }
}

// Each destination sample sums the source samples under a cubic kernel widened to twice the
// reduction, normalised to one.
void BuildReductionRuns(const AxisSpan& axis, ResampleRun* runs) {
  const int32_t m = axis.sourceCount;
  const int32_t n = axis.destinationCount;
  const double ratio = axis.Ratio();
  // The kernel reaches two samples to either side, stretched by the reduction: going from 16
  // samples to 8 gives a support of 4.
  const double support = 2.0 * m / n;
  const int32_t sourceEnd = axis.sourceStart + m;
  // The weights follow the last run in the same block, in the space that ResampleRunsSize adds for
  // reductions.
  auto* weights = reinterpret_cast<int16_t*>(runs + n);
  for (int32_t i = 0; i < n; ++i) {
    const double centre = axis.sourceStart + m * axis.Centre(i) - 0.5;
    // The range is half open and cut to the source, so these runs never read the margin. For 16
    // samples to 8 from start 0, sample 4 has the centre 8.5 and takes the samples 5 to 12.
    const int32_t lo =
        std::max(SaturateCast<int32_t>(std::trunc(centre - support + 0.5)), axis.sourceStart);
    const int32_t hi =
        std::min(SaturateCast<int32_t>(std::trunc(centre + support + 0.5)), sourceEnd);
    double sum = 0;
    for (int32_t x = lo; x < hi; ++x) sum += CubicKernel((x + 0.5 - centre) * ratio);
    // An empty range sums to zero and must not be divided by. The kernel is evaluated a second
    // time below because the norm is known only after the whole sum.
    const double norm = sum == 0 ? kWeightOne : kWeightOne / sum;
    for (int32_t x = lo; x < hi; ++x) {
      // Weights are rounded one by one, so their total may miss kWeightOne by a few units.
      weights[x - lo] =
          static_cast<int16_t>(std::trunc(CubicKernel((x + 0.5 - centre) * ratio) * norm + 0.5));
    }
    // An empty range must not move the weight pointer backwards; the resulting count of 0 reads as
    // a plain copy in the kernels.
    const int32_t count = std::max(hi - lo, 0);
    runs[i] = {lo - axis.sourceStart, count, weights};
    weights += count;
  }
}

// Has to agree with the choice made in BuildResampleRuns, since the space for weights is reserved
// on this answer. 200 samples to 190 is 0.95 and keeps the phases, while 200 to 100 is 0.5 and
// reduces. The source count must not be zero.
bool IsReduction(int32_t kind, int32_t sourceCount, int32_t destinationCount) {
  return kind != kResampleNearest &&
         static_cast<double>(destinationCount) / static_cast<double>(sourceCount) < kReductionRatio;
}

// A run table in a scratch block, for the span of one pass.
class RunTable {
 public:
  RunTable(int32_t kind, int32_t sourceStart, int32_t sourceEnd, int32_t destinationStart,
           int32_t destinationEnd, double perspective)
      : block_(ResampleRunsSize(sourceEnd - sourceStart, destinationEnd - destinationStart, kind)) {
    BuildResampleRuns(kind, sourceStart, sourceEnd, destinationStart, destinationEnd, perspective,
                      block_.As<ResampleRun>());
  }
  // The weights of reduction runs lie in the same block, so neither the runs nor their weights may
  // be used after the table is gone.
  const ResampleRun* Runs() const { return block_.As<ResampleRun>(); }

 private:
  StScratchBuffer block_;
};

// --- Kernels

// One destination line from one source line; `line` points at the sample of the source start.
void ResampleLine(const uint8_t* line, const ResampleRun* runs, int32_t count, uint8_t* out) {
  for (int32_t i = 0; i < count; ++i) {
    const ResampleRun& run = runs[i];
    // The start can be -1, so `line` must have readable samples in front of it; the row pass
    // provides them through its margin.
    const uint8_t* first = line + run.start;
    if (run.count == 0) {
      out[i] = *first;
      continue;
    }
    // One weight of 16384 times 255 is about 4.2 million, which leaves ample room in 32 bits for
    // normalised weights.
    int32_t sum = 0;
    for (int32_t k = 0; k < run.count; ++k) sum += run.weights[k] * first[k];
    out[i] = WeightedSample(sum);
  }
}

// One destination row of `width` samples summed down `taps` source rows from `first`.
void WeightedColumnRow(const uint8_t* first, ptrdiff_t rowBytes, const int16_t* weights,
                       int32_t taps, uint8_t* out, int32_t width) {
  Vectorized(
      [=](uint8_t* __restrict result) {
        // Sums are kept for up to 64 columns while the taps run in the outer loop, so memory is
        // walked along rows instead of down columns. A width of 150 is done as 64, 64 and 22.
        for (int32_t x0 = 0; x0 < width; x0 += kColumnBlock) {
          const int32_t n = std::min(kColumnBlock, width - x0);
          int32_t sums[kColumnBlock] = {};
          for (int32_t k = 0; k < taps; ++k) {
            const int32_t weight = weights[k];
            const uint8_t* row = first + k * rowBytes + x0;
            for (int32_t x = 0; x < n; ++x) sums[x] += weight * row[x];
          }
          for (int32_t x = 0; x < n; ++x) result[x0 + x] = WeightedSample(sums[x]);
        }
      },
      out);
}

// --- Reading

// Outside the channel its edge pixels repeat; a channel without pixels reads as 0.
EdgeMode ClampedRead(const TiledChannel& channel) {
  return channel.IsEmpty() ? EdgeMode::kFill : EdgeMode::kClamp;
}

void ReportLines(LProgressScope& progress, int32_t first, int32_t count, int32_t lines) {
  for (int32_t line = first; line < first + count; ++line) {
    if (line % kProgressLines == 0) progress.SetProgress((line + 1) / static_cast<double>(lines));
  }
}

// As many lines as fit a scratch block, but never fewer than `least` even if they exceed it. The
// lower bound is itself limited to `lines` because std::clamp needs ordered bounds: with a least
// of 16 and 5 lines the answer is 5.
int32_t LinesPerBlock(int64_t bytesPerLine, int32_t least, int32_t lines) {
  const int64_t fit = kScratchBlockSize / std::max<int64_t>(bytesPerLine, 1);
  return static_cast<int32_t>(std::clamp<int64_t>(fit, std::min(least, lines), lines));
}

}  // namespace

// Keeps 0 and 1 in place and bends the fractions between them. Factor 2 takes 0.5 to 0.5 / 1.5,
// about 0.333; factor 0.5 is handled as factor 2 seen from the other end and gives about 0.667.
double WarpFraction(double factor, double t) {
  const bool mirrored = factor < 1;
  const double g = mirrored ? 1 / factor : factor;
  if (mirrored) t = 1 - t;
  const double u = g - (g - 1) * t;
  // For t within 0 to 1 the divisor is at least 1, so the floor matters only beyond the axis: with
  // factor 2 it is reached at t = 1.99.
  double warped = u <= kWarpDivisorFloor ? t * kWarpFallbackScale : t / u;
  if (mirrored) warped = 1 - warped;
  return warped;
}

void BuildCubicPhaseTable() {
  if (cubicPhasesBuilt) return;
  double p = 0;
  for (CubicPhase& phase : cubicPhases) {
    // The arguments are the distances of the samples -1, 0, 1 and 2 from the position p. The step
    // is a power of two, so adding it up repeatedly gathers no error.
    phase = {CubicWeight14(-1 - p), CubicWeight14(-p), CubicWeight14(1 - p), CubicWeight14(2 - p)};
    p += kCubicPhaseStep;
  }
  cubicPhasesBuilt = true;
}

const CubicPhase* GetCubicPhaseTable() {
  BuildCubicPhaseTable();
  return cubicPhases.data();
}

size_t ResampleRunsSize(int32_t sourceCount, int32_t destinationCount, int32_t kind) {
  if (destinationCount <= 0) return 0;
  size_t size = sizeof(ResampleRun) * static_cast<size_t>(destinationCount);
  if (sourceCount > 0 && IsReduction(kind, sourceCount, destinationCount)) {
    // A run spans about 4 * source / destination samples of two bytes each, and the 3 extra bytes
    // cover the rounding of its ends. For 200 to 100 that is 19 bytes, enough for nine weights.
    const double perRun = 8.0 * sourceCount / destinationCount + 3;
    size += static_cast<size_t>(perRun * destinationCount);
  }
  return size;
}

void BuildResampleRuns(int32_t kind, int32_t sourceStart, int32_t sourceEnd,
                       int32_t destinationStart, int32_t destinationEnd, double perspective,
                       ResampleRun* runs) {
  const AxisSpan axis{sourceStart, sourceEnd - sourceStart, destinationEnd - destinationStart,
                      perspective};
  // An empty axis leaves the runs unwritten and would otherwise lead to a division by zero.
  if (axis.destinationCount <= 0 || axis.sourceCount <= 0) return;
  if (kind == kResampleNearest) {
    BuildNearestRuns(axis, runs);
  } else if (axis.Ratio() >= kReductionRatio) {
    BuildPhaseRuns(kind, axis, runs);
  } else {
    BuildReductionRuns(axis, runs);
  }
}

void ResampleRowsPass(const TiledChannel& source, const GRect& sourceRect,
                      TiledChannel& destination, const GRect& destinationRect, int32_t kind,
                      double perspective, LProgressScope& progress) {
  const int32_t width = destinationRect.Width();
  const int32_t rows = destinationRect.Height();
  if (width > 0 && rows > 0 && sourceRect.Width() > 0) {
    const RunTable table(kind, sourceRect.left, sourceRect.right, destinationRect.left,
                         destinationRect.right, perspective);
    // Phase runs can start before the rectangle or end after it. The margin holds the channel's
    // real pixels where it has them, and repeated edge pixels beyond its bounds.
    const int32_t margin = kind == kResampleNearest ? 0 : kMargin;
    const int32_t lineBytes = sourceRect.Width() + 2 * margin;
    // Counts input and output bytes together, so both buffers of a band share one block's budget
    // where at least one row fits.
    const int32_t band = LinesPerBlock(int64_t{lineBytes} + width, 1, rows);
    const StScratchBuffer in(static_cast<size_t>(lineBytes) * band);
    const StScratchBuffer out(static_cast<size_t>(width) * band);
    for (int32_t y = 0; y < rows; y += band) {
      const int32_t n = std::min(band, rows - y);
      const GRect read(sourceRect.left - margin, sourceRect.top + y, sourceRect.right + margin,
                       sourceRect.top + y + n);
      source.ReadPlane(read, in.Data(), lineBytes, ClampedRead(source));
      for (int32_t r = 0; r < n; ++r) {
        // Skipping the margin puts run start 0 on the rectangle's left edge.
        ResampleLine(in.Data() + ptrdiff_t{r} * lineBytes + margin, table.Runs(), width,
                     out.Data() + ptrdiff_t{r} * width);
      }
      destination.WritePlane(GRect(destinationRect.left, destinationRect.top + y,
                                   destinationRect.right, destinationRect.top + y + n),
                             out.Data(), width);
      ReportLines(progress, y, n, rows);
    }
  }
  progress.SetProgress(1.0);
}

void ResampleColumnsPass(const TiledChannel& source, const GRect& sourceRect,
                         TiledChannel& destination, const GRect& destinationRect, int32_t kind,
                         double perspective, LProgressScope& progress) {
  const int32_t columns = destinationRect.Width();
  const int32_t height = destinationRect.Height();
  if (columns > 0 && height > 0 && sourceRect.Height() > 0) {
    const RunTable table(kind, sourceRect.top, sourceRect.bottom, destinationRect.top,
                         destinationRect.bottom, perspective);
    const int32_t margin = kind == kResampleNearest ? 0 : kMargin;
    const int32_t lines = sourceRect.Height() + 2 * margin;
    // Reading at least 16 columns at once, where there are that many, keeps very tall sources from
    // being fetched in narrow slivers.
    const int32_t chunk = LinesPerBlock(int64_t{lines} + height, kMinColumnChunk, columns);
    const StScratchBuffer in(static_cast<size_t>(lines) * chunk);
    const StScratchBuffer out(static_cast<size_t>(height) * chunk);
    for (int32_t x = 0; x < columns; x += chunk) {
      const int32_t n = std::min(chunk, columns - x);
      const GRect read(sourceRect.left + x, sourceRect.top - margin, sourceRect.left + x + n,
                       sourceRect.bottom + margin);
      source.ReadPlane(read, in.Data(), n, ClampedRead(source));
      // Rows are packed at the width of this chunk, not of the full one, so the last, narrower
      // chunk has a shorter stride throughout.
      const uint8_t* first = in.Data() + ptrdiff_t{margin} * n;
      for (int32_t y = 0; y < height; ++y) {
        const ResampleRun& run = table.Runs()[y];
        uint8_t* row = out.Data() + ptrdiff_t{y} * n;
        const uint8_t* start = first + ptrdiff_t{run.start} * n;
        if (run.count == 0) {
          std::memcpy(row, start, static_cast<size_t>(n));
        } else {
          WeightedColumnRow(start, n, run.weights, run.count, row, n);
        }
      }
      destination.WritePlane(GRect(destinationRect.left + x, destinationRect.top,
                                   destinationRect.left + x + n, destinationRect.bottom),
                             out.Data(), n);
      ReportLines(progress, x, n, columns);
    }
  }
  progress.SetProgress(1.0);
}

void ResampleChannelNearest(const TiledChannel& source, TiledChannel& destination,
                            LProgressScope& progress) {
  const GRect from = source.GetBounds();
  const GRect to = destination.GetBounds();
  const int32_t sw = from.Width(), sh = from.Height();
  const int32_t dw = to.Width(), dh = to.Height();
  if (sw > 0 && sh > 0 && dw > 0 && dh > 0) {
    const double columnStep = 1 / (static_cast<double>(dw) / sw);
    const double rowStep = 1 / (static_cast<double>(dh) / sh);
    const StScratchBuffer columnBlock(sizeof(int32_t) * static_cast<size_t>(dw));
    auto* columns = columnBlock.As<int32_t>();
    for (int32_t i = 0; i < dw; ++i) {
      // Coordinates scale about the origin, not about the rectangles' corners as in
      // BuildNearestRuns. From 50 columns to 100, both starting at 0, column 7 takes floor(3.5) =
      // 3. Results outside the source go to its nearest edge column.
      const int32_t column = FloorToInt32((to.left + i) * columnStep);
      columns[i] = std::clamp(SaturatedDifference(column, from.left), 0, sw - 1);
    }
    const StScratchBuffer line(static_cast<size_t>(sw));
    const StScratchBuffer out(static_cast<size_t>(dw));
    bool haveRow = false;
    int32_t lastRow = 0;
    for (int32_t j = 0; j < dh; ++j) {
      const int32_t row = FloorToInt32((to.top + j) * rowStep);
      // Enlargement asks for the same source row several times in a row, and the finished line is
      // then written again. The flag is needed because row 0 would match the initial value of
      // lastRow.
      if (!haveRow || row != lastRow) {
        source.ReadPlane(GRect(from.left, row, from.right, row + 1), line.Data(), sw,
                         EdgeMode::kClamp);
        for (int32_t i = 0; i < dw; ++i) out.Data()[i] = line.Data()[columns[i]];
        haveRow = true;
        lastRow = row;
      }
      destination.WritePlane(GRect(to.left, to.top + j, to.right, to.top + j + 1), out.Data(), dw);
      if (j % kProgressLines == 0) progress.SetProgress((j + 1) / static_cast<double>(dh));
    }
  }
  progress.SetProgress(1.0);
}

void ResampleChannel(const TiledChannel& source, const GRect& sourceRect, TiledChannel& destination,
                     const GRect& destinationRect, int32_t kind, LProgressScope& progress) {
  if (kind == kResampleNearest) {
    ResampleChannelNearest(source, destination, progress);
    return;
  }
  const GRect& s = sourceRect;
  const GRect& d = destinationRect;
  // These are the pixels of the intermediate channel for either order. From 400 x 300 to 100 x
  // 200, rows first needs 300 * 100 = 30000 and columns first 200 * 400 = 80000. The products are
  // 64-bit because two int32 extents can overflow.
  const int64_t rowsFirstArea =
      d.left < d.right && s.top < s.bottom ? int64_t{s.Height()} * d.Width() : 0;
  const int64_t columnsFirstArea =
      s.left < s.right && d.top < d.bottom ? int64_t{d.Height()} * s.Width() : 0;
  constexpr double kNoPerspective = 1.0;
  if (rowsFirstArea <= columnsFirstArea) {
    // Already has the destination's columns but still the source's rows, as the passes pair the
    // untouched axis one to one. The second pass finds nothing outside it and repeats its edges
    // there.
    const GRect between(d.left, s.top, d.right, s.bottom);
    TiledChannel intermediate(between, 255);
    {
      // The braces end this scope before the second one opens on the same parent.
      LProgressScope first(&progress, 0.5);
      ResampleRowsPass(source, s, intermediate, between, kind, kNoPerspective, first);
    }
    LProgressScope second(&progress, 1.0);
    ResampleColumnsPass(intermediate, between, destination, d, kind, kNoPerspective, second);
  } else {
    const GRect between(s.left, d.top, s.right, d.bottom);
    TiledChannel intermediate(between, 255);
    {
      LProgressScope first(&progress, 0.5);
      ResampleColumnsPass(source, s, intermediate, between, kind, kNoPerspective, first);
    }
    LProgressScope second(&progress, 1.0);
    ResampleRowsPass(intermediate, between, destination, d, kind, kNoPerspective, second);
  }
}

void ResampleTile(const Teluvar::ImageTileArray& source, const GRect& sourceRect,
                  Teluvar::ImageTileArray& destination, const GRect& destinationRect, int32_t kind,
                  LProgressScope& progress) {
  const int count = destination.GetChannelCount();
  const int colors = destination.GetColorChannelCount();
  for (int i = 0; i < count; ++i) {
    // Indices past the colours stand for transparency: with three colours and four channels, i = 3
    // becomes kTransparencyIndex.
    const int index = i < colors ? i : kTransparencyIndex;
    LProgressScope child(&progress, static_cast<double>(i) / count);
    const TiledChannel from = source.GetChannel(index);
    TiledChannel to = destination.GetChannel(index);
    ResampleChannel(from, sourceRect, to, destinationRect, kind, child);
    destination.SetChannel(to, index);
  }
}

void ResampleChannelInPlace(TiledChannel& channel, const GRect& sourceRect,
                            const GRect& destinationRect, long kind, uint8_t fill,
                            LProgressScope& progress) {
  // The result is built apart because the old pixels are read until the last block, and the two
  // bounds may differ.
  TiledChannel result(destinationRect, fill);
  ResampleChannel(channel, sourceRect, result, destinationRect, static_cast<int32_t>(kind),
                  progress);
  channel = result;
}

}  // namespace gvf
