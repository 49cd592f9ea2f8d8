/*
 * Computes each output from a square of source samples around it: medians, a spread measure, a
 * mean and neighbour indices. The 3x3 median, deviation and mean carry two columns along the row
 * and work out just the right-hand one per step, while the wider median keeps a histogram that one
 * column leaves and another enters. FlattestWindowRow leaves indices in its destination, and
 * PickNeighbourRow expects such indices there and overwrites them with samples. The source needs
 * readable samples beyond the band on every side: one row and column, or the radius in p1 for the
 * histogram.
 */
#include "pixels/neighborhood/median/median_rows.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/math/wide.h"
#include "pixels/neighborhood/kernel_parameters.h"

namespace gvf {
namespace {

// --- 3x3 median: sort each column once, then select among three sorted columns.

struct SortedColumn {
  int32_t low;
  int32_t middle;
  int32_t high;

  static SortedColumn Of(int32_t a, int32_t b, int32_t c) {
    const int32_t low = std::min(a, b);
    const int32_t high = std::max(a, b);
    // Clamping c between the other two yields the middle value: for 7, 2, 9 the pair is 2 and 7,
    // and 9 clamps to 7.
    return {std::min(low, c), std::clamp(c, low, high), std::max(high, c)};
  }
};

// The median of nine is the median of: the largest of the lows, the median of the middles, and the
// smallest of the highs.
int32_t MedianOfColumns(const SortedColumn& a, const SortedColumn& b, const SortedColumn& c) {
  // For columns (1, 5, 9), (2, 3, 4) and (6, 7, 8) the largest low is 6, the median of the middles
  // is 5 and the smallest high is 4; the median of those three is 5.
  const int32_t lows = std::max({a.low, b.low, c.low});
  const int32_t highs = std::min({a.high, b.high, c.high});
  return SortedColumn::Of(lows, SortedColumn::Of(a.middle, b.middle, c.middle).middle, highs)
      .middle;
}

// --- Histogram median

template <class Sample>
struct MedianHistogram;

template <>
struct MedianHistogram<uint8_t> {
  static constexpr int kCoarseBits = 4;
  static constexpr int32_t kValues = 256;
};

template <>
struct MedianHistogram<uint16_t> {
  static constexpr int kCoarseBits = 7;
  static constexpr int32_t kValues = kFull16 + 1;
};

template <class Sample>
class Histogram {
  using Shape = MedianHistogram<Sample>;
  // The extra bin is needed for 16 bits, where the top value 32768 >> 7 is 256 and the shift alone
  // would give bins 0..255. With 8 bits the last bin stays empty.
  static constexpr int32_t kCoarseCount = (Shape::kValues >> Shape::kCoarseBits) + 1;

 public:
  Histogram() : fine_(Shape::kValues), coarse_(kCoarseCount) {}

  void Clear() {
    std::fill(fine_.begin(), fine_.end(), 0);
    std::fill(coarse_.begin(), coarse_.end(), 0);
  }
  void Add(Sample sample) {
    const int32_t value = Pinned(sample);
    ++fine_[value];
    ++coarse_[value >> Shape::kCoarseBits];
  }
  void Remove(Sample sample) {
    // Pinning as in Add makes both touch the same counters. Remove only what was added before: the
    // counts are unsigned and would wrap below zero.
    const int32_t value = Pinned(sample);
    --fine_[value];
    --coarse_[value >> Shape::kCoarseBits];
  }

  // The smallest value v for which more than `k` counted samples are at most v.
  Sample Select(int32_t k) const {
    // Whole coarse bins are skipped while rank k lies beyond them. k must be below the number of
    // counted samples, or the walk leaves the tables. The casts keep the subtraction signed, as an
    // unsigned result could never be negative and the loop would not stop.
    int32_t bin = 0;
    while (k - static_cast<int32_t>(coarse_[bin]) >= 0) k -= coarse_[bin++];
    // k is now the rank within this bin. For samples 3, 20, 20 and k = 1, bin 0 takes one off, bin
    // 1 starts at 16, the empty values 16..19 are passed over, and 20 is returned.
    int32_t value = bin << Shape::kCoarseBits;
    while (k - static_cast<int32_t>(fine_[value]) >= 0) k -= fine_[value++];
    return static_cast<Sample>(value);
  }

 private:
  // Files may hold 16-bit samples above full scale.
  static int32_t Pinned(Sample value) { return std::min<int32_t>(value, Shape::kValues - 1); }

  // Wide enough for the windows of any radius.
  std::vector<uint32_t> fine_;
  std::vector<uint32_t> coarse_;
};

// --- Local statistics over 3x3 windows

// Sums over the three rows of one column.
struct ColumnSums {
  int32_t sum;
  int32_t squares;
};

ColumnSums ColumnAt(SampleRows<const uint8_t> source, int32_t y, int32_t x) {
  ColumnSums column = {0, 0};
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const int32_t v = source[y + dy][x];
    column.sum += v;
    column.squares += v * v;
  }
  return column;
}

// Calls `finish` for each position with the sums of its window, which slide along the row.
template <class Finish>
void Slide3x3(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, Finish finish) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    ColumnSums left = ColumnAt(source, y, -1);
    ColumnSums mid = ColumnAt(source, y, 0);
    for (int32_t x = 0; x < cols; ++x) {
      const ColumnSums right = ColumnAt(source, y, x + 1);
      destination[y][x] =
          finish(left.sum + mid.sum + right.sum, left.squares + mid.squares + right.squares);
      // The order matters: moving right into mid first would lose the column that has to become
      // left.
      left = mid;
      mid = right;
    }
  }
}

constexpr std::array<uint8_t, 9> kFlatnessOrder = {4, 5, 3, 1, 7, 6, 2, 8, 0};
constexpr int32_t kDeviationDivisor = 21;
constexpr uint32_t kNinth24 = 1864135;  // 2^24 / 9, rounded down.

}  // namespace

void Median3x3Row(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* up = source[y - 1];
    const uint8_t* mid = source[y];
    const uint8_t* down = source[y + 1];
    const auto column = [&](int32_t x) { return SortedColumn::Of(up[x], mid[x], down[x]); };
    SortedColumn left = column(-1);
    SortedColumn centre = column(0);
    for (int32_t x = 0; x < cols; ++x) {
      const SortedColumn right = column(x + 1);
      destination[y][x] = static_cast<uint8_t>(MedianOfColumns(left, centre, right));
      left = centre;
      centre = right;
    }
  }
}

template <class Sample>
void HistogramMedianRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  // The column loop below writes before it tests for the end, so an empty band must leave here.
  if (rows < 1 || cols < 1) return;
  const auto r = static_cast<int32_t>(KernelParams().p1);
  const int32_t side = 2 * r + 1;
  // A zero-based rank: radius 1 gives 9 >> 1 = 4, the fifth smallest, and radius 0 gives 0, the
  // sample itself.
  const int32_t k = (side * side) >> 1;
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  Histogram<Sample> counts;
  for (int32_t y = 0; y < rows; ++y) {
    // The histogram still holds the last window of the previous row, so each row starts again with
    // a full window around column 0.
    counts.Clear();
    for (int32_t dy = -r; dy <= r; ++dy) {
      for (int32_t dx = -r; dx <= r; ++dx) counts.Add(source[y + dy][dx]);
    }
    for (int32_t x = 0;; ++x) {
      destination[y][x] = counts.Select(k);
      // Leaving before the slide keeps the last step from reading column cols + r, one past the
      // margin.
      if (x + 1 == cols) break;
      for (int32_t dy = -r; dy <= r; ++dy) {
        counts.Remove(source[y + dy][x - r]);
        counts.Add(source[y + dy][x + r + 1]);
      }
    }
  }
}

void LocalDeviationRow(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Slide3x3(src, dst, rows, cols, srcRowBytes, dstRowBytes, [](int32_t sum, int32_t squares) {
    // Nine times the sum of squares is never less than the squared sum, so the cast loses no sign.
    // Four samples of 255 among zeros give the largest spread, 1300500 / 21 = 61928, whose root
    // 248 fits a byte.
    const int32_t spread = (9 * squares - sum * sum) / kDeviationDivisor;
    return static_cast<uint8_t>(LongSquareRoot(static_cast<uint32_t>(spread)));
  });
}

void Mean3x3Row(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes) {
  Slide3x3(src, dst, rows, cols, srcRowBytes, dstRowBytes, [](int32_t sum, int32_t) {
    // The product needs unsigned 32 bits: a window full of 255 gives 2299 * 1864135 = 4285646365,
    // just below 2^32, and shifts down to 255.
    return static_cast<uint8_t>((static_cast<uint32_t>(sum + 4) * kNinth24) >> 24);
  });
}

void FlattestWindowRow(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const auto at = [&](uint8_t index) {
        return source[y + NeighbourRow(index)][x + NeighbourColumn(index)];
      };
      uint8_t best = kFlatnessOrder[0];
      for (const uint8_t index : kFlatnessOrder) {
        // The strict comparison keeps the earlier index among equals, so the order of the table is
        // the tie rule.
        if (at(index) < at(best)) best = index;
      }
      destination[y][x] = best;
    }
  }
}

void PickNeighbourRow(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      // The destination is input as well as output, and its indices must lie in 0..8. Index 6, for
      // example, means row offset 1 and column offset -1.
      const uint8_t index = destination[y][x];
      destination[y][x] = source[y + NeighbourRow(index)][x + NeighbourColumn(index)];
    }
  }
}

// The template body is visible in this source file alone, so callers elsewhere link against these
// two instantiations.
template RowKernel<uint8_t> HistogramMedianRow<uint8_t>;
template RowKernel<uint16_t> HistogramMedianRow<uint16_t>;

}  // namespace gvf
