/*
 * Filters 8-bit tiled masks and turns histograms into lookup tables for colour-range membership.
 * The channel operations read an area piece by piece into scratch memory, run a plain row or block
 * loop there and write the piece back. The median and the blur build a separate result and assign
 * it to the mask at the end, because their neighbourhoods still need unfiltered samples; the
 * boundary and table operations write straight into the mask. For colour ranges,
 * MakeColourLevelTables has to fill the six tables before ColourMembership looks pixels up in
 * them.
 */
#include "web/zoned/mask_filters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/math/rounding.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "pixels/routines/routine_table.h"
#include "web/zoned/mask_bands.h"

namespace gvf {
namespace {

constexpr uint8_t kMaxLevel = 255;
constexpr int32_t kLevels = 256;

// --- Rank

// The rows between progress reports of the rank filter.
constexpr int32_t kRankReportRows = 8;

// A window's counts and the smallest value with at least `target` of them below it, which moves
// little as the window slides, so that it is followed rather than sought.
class SlidingRank {
 public:
  explicit SlidingRank(uint32_t target) : target_(target) {}

  // Forgets the window but keeps the target, so that one object serves row after row.
  void Clear() {
    counts_.fill(0);
    value_ = 0;
    below_ = 0;
  }
  // Between calls below_ is the sum of counts_ under value_. A sample equal to value_ is not below
  // it, hence the strict comparison here and in Remove.
  void Add(uint8_t v) {
    ++counts_[v];
    if (v < value_) ++below_;
  }
  // The sample must have been added before: the counts are unsigned and would wrap below zero.
  void Remove(uint8_t v) {
    --counts_[v];
    if (v < value_) --below_;
  }
  // Over a window of 255s the rank would be 256; it stays a sample.
  uint8_t Rank() {
    while (value_ > 0 && below_ - counts_[value_ - 1] >= target_) below_ -= counts_[--value_];
    while (below_ < target_ && value_ < kLevels) below_ += counts_[value_++];
    // The first loop steps down while the target would still be met without the level just below;
    // the second steps up until it is met. With 10, 20 .. 90 in the window and a target of 4, the
    // value settles at 41, which has 10, 20, 30 and 40 below it.
    return static_cast<uint8_t>(std::min<int32_t>(value_, kMaxLevel));
  }

 private:
  // 32-bit, since windows of radius 128 and more hold 2^16 samples.
  std::array<uint32_t, kLevels> counts_ = {};
  uint32_t target_;
  // Ranges over 0..256. At 256 it is one past the last count, so both loops test it before they
  // index.
  int32_t value_ = 0;
  uint32_t below_ = 0;
};

// One row of outputs from the `side` rows of `window`, which carries side - 1 extra columns.
void RankRow(const uint8_t* window, uint8_t* out, int32_t cols, int32_t side, ptrdiff_t rowBytes,
             SlidingRank& rank) {
  const auto forColumn = [&](int32_t x, auto&& apply) {
    for (int32_t y = 0; y < side; ++y) apply(window[y * rowBytes + x]);
  };
  // The caller passes the same object for each row, and the previous row's last window is still in
  // it.
  rank.Clear();
  // Fills the first window whole; the later ones differ from their predecessor by two columns.
  for (int32_t x = 0; x < side; ++x) forColumn(x, [&](uint8_t v) { rank.Add(v); });
  // Written without a test, so a row needs at least one output column.
  out[0] = rank.Rank();
  for (int32_t x = 1; x < cols; ++x) {
    // With a side of 3, output 1 drops column 0 and takes in column 3. That is 2 * side updates
    // instead of side * side, and the rank is asked for after both, when the window is complete
    // again.
    forColumn(x - 1, [&](uint8_t v) { rank.Remove(v); });
    forColumn(x + side - 1, [&](uint8_t v) { rank.Add(v); });
    out[x] = rank.Rank();
  }
}

// --- Blur

constexpr double kKernelScale = 1024.0;
// The integer form of kKernelScale. The two must stay equal, since weights are scaled by one and
// ConvolveBlock divides by the other.
constexpr int32_t kKernelSum = 1024;
constexpr double kKernelReach = 5.0;
// Limits a kernel to 2 * 250 + 1 = 501 taps.
constexpr int32_t kMaxKernelHalfWidth = 250;
constexpr double kLog2E = 1.44269504088896340736;

// e^(-(x / r)^2 / 2), as a power of 2.
double Gaussian(double x, double radius) {
  const double q = x / radius;
  return std::exp2(q * q * -0.5 * kLog2E);
}

// The mean of the Gaussian over the pixel k from the centre, by its two edges.
double PixelWeight(int32_t k, double radius) {
  // The centre pixel spans the peak, so its mean is taken between the peak's 1 and one edge.
  // Averaging its two equal edges would miss the peak.
  if (k == 0) return (1.0 + Gaussian(0.5, radius)) / 2.0;
  return (Gaussian(k - 0.5, radius) + Gaussian(k + 0.5, radius)) / 2.0;
}

// Each output is the kernel's weighted sum of the taps `tapStep` bytes apart from its own
// position, over the kernel's sum.
void ConvolveBlock(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t tapStep,
                   const std::vector<int32_t>& kernel) {
  for (int32_t y = 0; y < rows; ++y) {
    // Points at the first tap of the row's first output, not at its centre: the caller's block
    // begins half a kernel before the band.
    const uint8_t* in = src + y * srcRowBytes;
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      // With non-negative weights that sum to 1024 this reaches at most 255 * 1024 = 261120, far
      // inside 32 bits.
      int32_t sum = 0;
      for (size_t j = 0; j < kernel.size(); ++j) {
        sum += kernel[j] * in[x + static_cast<ptrdiff_t>(j) * tapStep];
      }
      // The division truncates, yet a flat area keeps its level: 173 * 1024 / 1024 is 173.
      out[x] = static_cast<uint8_t>(std::clamp(sum / kKernelSum, 0, int32_t{kMaxLevel}));
    }
  }
}

// The blur that needs no more than two band buffers: `area` of `source` convolved with the 1024
// kernel along rows into a channel, then down its columns into `result`.
void BlurByKernel1024(const TiledChannel& source, const GRect& area,
                      const std::vector<int32_t>& kernel, TiledChannel& result,
                      LProgressScope& progress) {
  const auto h = static_cast<int32_t>(kernel.size() / 2);
  const GaussianBandPlan plan = PlanGaussianBands(area, h);
  StScratchBuffer in(plan.bufferBytes);
  StScratchBuffer out(plan.bufferBytes);
  // The second pass needs h rows above and below the area, so the first pass covers them too. Rows
  // beyond the source are left out, because clamping in the second pass repeats the outermost
  // convolved row, which equals convolving the repeated source row.
  const GRect rows =
      GRect(area.left, area.top - h, area.right, area.bottom + h).Intersect(source.GetBounds());
  // Progress counts output pixels of both passes; the first pass has the extra rows.
  const double total = static_cast<double>(rows.Area()) + static_cast<double>(area.Area());
  double done = 0;
  const auto advance = [&](const GRect& band) {
    done += static_cast<double>(band.Area());
    progress.SetProgress(done / total);
  };

  TiledChannel across(rows, 0);
  for (const GRect& band : RectTileIterator(rows, plan.across.x, plan.across.y)) {
    // The margin lies along the taps alone, here left and right, in the second pass above and
    // below.
    const GRect read(band.left - h, band.top, band.right + h, band.bottom);
    source.ReadPlane(read, in.Data(), read.Width(), EdgeMode::kClamp);
    ConvolveBlock(in.Data(), out.Data(), band.Height(), band.Width(), read.Width(), band.Width(), 1,
                  kernel);
    across.WritePlane(band, out.Data(), band.Width());
    advance(band);
  }
  for (const GRect& band : RectTileIterator(area, plan.down.x, plan.down.y)) {
    const GRect read(band.left, band.top - h, band.right, band.bottom + h);
    across.ReadPlane(read, in.Data(), read.Width(), EdgeMode::kClamp);
    // A tap step of one row of the block turns the same loop into a vertical convolution.
    ConvolveBlock(in.Data(), out.Data(), band.Height(), band.Width(), read.Width(), band.Width(),
                  read.Width(), kernel);
    result.WritePlane(band, out.Data(), band.Width());
    advance(band);
  }
}

// --- Boundary

constexpr uint8_t kHalfLevel = 128;
constexpr int32_t kNoBoundaryMean = 64;

// Along a line, raises each value below half that the next one reaches, counting it first.
void RaiseBeforeHalf(uint8_t* line, int32_t length, ptrdiff_t step,
                     std::array<uint64_t, kLevels>& counts) {
  // The last sample has no successor to compare with, and a line of one sample is left alone.
  for (int32_t i = 0; i + 1 < length; ++i) {
    uint8_t& v = line[i * step];
    // A raised value does not spread backwards, as the walk has already passed the sample before
    // it. In 10, 10, 200 only the second 10 becomes 138.
    if (v < kHalfLevel && line[(i + 1) * step] >= kHalfLevel) {
      ++counts[v];
      // At most 127 + 128 = 255, so the sum fits. The raised value is now at half or more and
      // cannot be counted again by a later walk.
      v = static_cast<uint8_t>(v + kHalfLevel);
    }
  }
}

// Both ways along `lines` lines of `length`.
void RaiseBlock(uint8_t* block, int32_t lines, int32_t length, ptrdiff_t lineStep, ptrdiff_t step,
                std::array<uint64_t, kLevels>& counts) {
  for (int32_t i = 0; i < lines; ++i) {
    uint8_t* line = block + i * lineStep;
    RaiseBeforeHalf(line, length, step, counts);
    // Starts at the last sample and steps backwards, which catches values that follow a high one.
    RaiseBeforeHalf(line + (length - 1) * step, length, -step, counts);
  }
}

// --- Level tables

constexpr int32_t kChannelRampLength = 255;
constexpr int32_t kDifferenceRampLength = 128;

// The halved difference of two samples, 0..255.
constexpr int32_t HalfDifference(int32_t a, int32_t b) { return (a - b + kLevels) / 2; }

}  // namespace

void MedianChannel(TiledChannel& mask, const GRect& bounds, int16_t r, LProgressScope* progress) {
  if (r < 0) return;
  // Kept apart from the mask, since the margins of later bands reread rows that were already
  // filtered.
  TiledChannel result(bounds, 0);
  if (!bounds.IsEmpty()) {
    const int32_t side = 2 * r + 1;
    // Multiplied in 64 bits: from a side of 46341 the square no longer fits a signed 32-bit
    // integer.
    SlidingRank rank(static_cast<uint32_t>(int64_t{side} * side / 2));
    // Two planes are planned for because the block holds the input with its margins and, behind
    // it, the output.
    const BandLayout layout = PlanBands(bounds, r, 2);
    const size_t outBytes = static_cast<size_t>(bounds.Width()) * layout.rowsPerBand;
    StScratchBuffer scratch(layout.PlaneBytes() + outBytes);
    uint8_t* block = scratch.Data();
    uint8_t* out = block + layout.PlaneBytes();
    const int32_t cols = bounds.Width();
    int32_t rowsDone = 0;
    for (int32_t i = 0; i < layout.BandCount(); ++i) {
      const GRect band = layout.Band(i);
      mask.ReadPlane(band.GrownBy(r), block, layout.rowBytes);
      for (int32_t y = 0; y < band.Height(); ++y) {
        // Because the read is grown by r, row y of the block is the top row of the window for
        // output row y, and column 0 its left edge.
        RankRow(block + y * layout.rowBytes, out + y * cols, cols, side, layout.rowBytes, rank);
        if (++rowsDone % kRankReportRows == 0) {
          ReportProgress(progress, static_cast<double>(rowsDone) / bounds.Height());
        }
      }
      result.WritePlane(band, out, cols);
    }
  }
  // Empty bounds arrive here too and replace the mask with an empty channel.
  mask = result;
  ReportProgress(progress, 1.0);
}

std::vector<int32_t> MakeGaussianKernel1024(double radius) {
  // Written as a negation so that NaN also gives the single weight.
  if (!(radius > 0.0)) return {kKernelSum};
  int32_t h = std::min(RoundToInt32(radius * kKernelReach), kMaxKernelHalfWidth);
  std::vector<double> real(static_cast<size_t>(2 * h + 1));
  // Both halves are set from one value, so the kernel is symmetric by construction.
  for (int32_t k = 0; k <= h; ++k) real[h - k] = real[h + k] = PixelWeight(k, radius);
  double sum = 0.0;
  for (const double w : real) sum += w;
  std::vector<int32_t> weights(real.size());
  int32_t total = 0;
  for (size_t i = 0; i < real.size(); ++i) {
    // For a radius of 1 the eleven means sum to about 2.565, and the centre's 0.941 becomes 376,
    // its neighbours' 0.604 becomes 241.
    weights[i] = std::min(RoundToInt32(real[i] * kKernelScale / sum), kKernelSum);
    total += weights[i];
  }
  // Rounding can leave the total off 1024. The centre absorbs the difference, which restores the
  // sum without disturbing the symmetry.
  weights[h] += kKernelSum - total;
  int32_t first = 0;
  // Looking at the left end is enough thanks to the symmetry. Advancing first and shrinking h
  // together keeps the centre at first + h; the centre weight itself stays.
  while (h > 0 && weights[first] == 0) {
    ++first;
    --h;
  }
  return {weights.begin() + first, weights.begin() + first + 2 * h + 1};
}

void BlurChannel(TiledChannel& mask, const GRect& bounds, double radius, LProgressScope* progress) {
  LProgressScope scope(progress);
  const GRect area = bounds.Intersect(mask.GetBounds());
  if (!area.IsEmpty()) {
    // Starts as a copy so that pixels outside the area keep their values.
    TiledChannel result = mask;
    // Radii of 0 or less, and NaN, copy on both roads.
    const float single =
        radius > 0.0 ? static_cast<float>(std::min(radius, double{FLT_MAX})) : 0.0f;
    try {
      GaussianBlurChannel(mask, single, area, result, scope);
    } catch (const std::bad_alloc&) {
      // The failed attempt may have written some tiles, so the fallback begins again from the
      // untouched mask.
      result = mask;
      BlurByKernel1024(mask, area, MakeGaussianKernel1024(radius), result, scope);
    } catch (const OutOfScratchMemoryException&) {
      result = mask;
      BlurByKernel1024(mask, area, MakeGaussianKernel1024(radius), result, scope);
    }
    // Until here the mask is unchanged, so an exception that leaves the fallback finds it as it
    // was.
    mask = result;
  }
  // Reached for an empty area as well, so the caller still sees completion.
  scope.SetProgress(1.0);
}

int32_t BoundaryMeanChannel(TiledChannel& mask, const GRect& rect) {
  const GRect area = rect.Intersect(mask.GetBounds());
  std::array<uint64_t, kLevels> counts = {};
  if (!area.IsEmpty()) {
    // Columns in strips of the full height, then rows in bands of the full width.
    const int32_t height = area.Height();
    // Whole columns stay together, so no neighbour is lost at a seam. An area taller than the
    // scratch block goes one column at a time.
    const int32_t stripWidth =
        std::clamp<int32_t>(static_cast<int32_t>(kScratchBlockSize / height), 1, area.Width());
    StScratchBuffer strip(static_cast<size_t>(stripWidth) * height);
    for (const GRect& piece : RectTileIterator(area, stripWidth, height)) {
      mask.ReadPlane(piece, strip.Data(), piece.Width());
      // The columns are the lines here: neighbouring lines are one byte apart and samples one row
      // apart.
      RaiseBlock(strip.Data(), piece.Width(), piece.Height(), 1, piece.Width(), counts);
      mask.WritePlane(piece, strip.Data(), piece.Width());
    }
    // Runs on the result of the column pass, so pixels raised there count as high. This is what
    // raises the diagonal neighbours at a corner.
    const BandLayout layout = PlanBands(area, 0, 1);
    StScratchBuffer band(layout.PlaneBytes());
    for (int32_t i = 0; i < layout.BandCount(); ++i) {
      const GRect piece = layout.Band(i);
      mask.ReadPlane(piece, band.Data(), layout.rowBytes);
      RaiseBlock(band.Data(), piece.Height(), piece.Width(), layout.rowBytes, 1, counts);
      mask.WritePlane(piece, band.Data(), layout.rowBytes);
    }
  }
  uint64_t count = 0;
  uint64_t sum = 0;
  for (int32_t v = 0; v < kLevels; ++v) {
    count += counts[v];
    sum += counts[v] * static_cast<uint64_t>(v);
  }
  if (count == 0) return kNoBoundaryMean;
  // Adding half the count rounds to nearest: 340 over 24 gives (340 + 12) / 24 = 14.
  return static_cast<int32_t>((sum + count / 2) / count);
}

void MapChannel(TiledChannel& mask, const GRect& rect, const LevelTable& table) {
  const GRect area = rect.Intersect(mask.GetBounds());
  if (area.IsEmpty()) return;
  const BandLayout layout = PlanBands(area, 0, 1);
  StScratchBuffer scratch(layout.PlaneBytes());
  for (int32_t i = 0; i < layout.BandCount(); ++i) {
    const GRect band = layout.Band(i);
    mask.ReadPlane(band, scratch.Data(), layout.rowBytes);
    // Source and destination are the same block, so the routine behind MapBlock has to work in
    // place.
    MapBlock(scratch.Data(), scratch.Data(), band.Height(), band.Width(), layout.rowBytes,
             layout.rowBytes, table);
    mask.WritePlane(band, scratch.Data(), layout.rowBytes);
  }
}

void MapBlock(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const LevelTable& table) {
  kPixelRoutines.mapPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes, table.data());
}

uint32_t HistogramTotal(const LevelHistogram& histogram) {
  uint32_t total = 0;
  for (const uint32_t count : histogram) total += count;
  return total;
}

void MakeLevelTable(const LevelHistogram& histogram, LevelTable& table, int32_t widening,
                    int32_t rampLength, double fraction, bool ramp) {
  const uint32_t total = HistogramTotal(histogram);
  if (total == 0) {
    table.fill(kFullMembership);
    return;
  }
  // The counts must exceed this limit, not just reach it. With a fraction of 0 the limit is 0 and
  // the searches skip just the empty levels at the ends.
  const int64_t limit = RoundToInt32(static_cast<double>(total) * fraction);
  // Where the counts from either end first pass the limit; a limit that they never pass (a
  // fraction of 1 or more) leaves the search at the far end.
  int32_t low = 0;
  for (int64_t count = histogram[0]; low < kMaxLevel && count <= limit;) count += histogram[++low];
  int32_t top = kMaxLevel;
  for (int64_t count = histogram[kMaxLevel]; top > 0 && count <= limit;) count += histogram[--top];
  // May fall below 0, as last may exceed 255; the loop then simply never reaches that edge.
  const int64_t first = int64_t{low} - widening;
  const int64_t last = int64_t{top} + widening;
  // The distance at which membership reaches 0. Without a ramp it is 1, so values outside the span
  // drop to 0 at once.
  const int64_t d = ramp ? int64_t{rampLength} + 1 : 1;
  for (int32_t v = 0; v < kLevels; ++v) {
    // The distance outside first..last, or 0 inside. With a span of 48..52 and d = 4, the value 47
    // is 1 away and gets 127 * 3 / 4 = 95.
    const int64_t x = std::max({first - v, v - last, int64_t{0}});
    table[v] = x < d ? static_cast<uint8_t>(kFullMembership * (d - x) / d) : 0;
  }
}

void MakeColourLevelTables(const std::array<LevelHistogram, kColourLevelTables>& histograms,
                           ColourLevelTables& tables, int32_t widening, double fraction,
                           bool ramp) {
  for (LevelTable& table : tables) table.fill(0);
  for (int32_t i = 0; i < kColourLevelTables; ++i) {
    const bool channel = i < kColourLevelTables / 2;
    // A halved difference moves one step for two of the real one, hence half the widening, rounded
    // towards 0: 5 becomes 2.
    MakeLevelTable(histograms[i], tables[i], channel ? widening : widening / 2,
                   channel ? kChannelRampLength : kDifferenceRampLength, fraction, ramp);
  }
}

void ColourMembership(const uint8_t* pixels, uint8_t* output, int32_t rows, int32_t cols,
                      ptrdiff_t pixelStride, ptrdiff_t outputStride,
                      const ColourLevelTables& tables) {
  constexpr ptrdiff_t kPixelBytes = 4;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* p = pixels + y * pixelStride;
    uint8_t* out = output + y * outputStride;
    for (int32_t x = 0; x < cols; ++x, p += kPixelBytes) {
      // Bytes 10, 50, 90 look up 90, 50 and 10 in the channel tables and 148, 148 and 88 in the
      // difference tables. The offset in HalfDifference keeps the index non-negative, and equal
      // channels land on 128. Taking the minimum means that one table with 0 excludes the pixel.
      const int32_t b0 = p[0];
      const int32_t b1 = p[1];
      const int32_t b2 = p[2];
      out[x] =
          std::min({tables[0][b2], tables[1][b1], tables[2][b0], tables[3][HalfDifference(b2, b1)],
                    tables[4][HalfDifference(b1, b0)], tables[5][HalfDifference(b0, b2)]});
    }
  }
}

}  // namespace gvf
