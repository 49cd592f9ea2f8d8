/*
 * Filters planes of samples by their windows, with thin 8-bit, 16-bit and float entry points over
 * shared templates. The blur and sparse entries read their settings from KernelParams(), which
 * must be filled before the call, and the table or kernel whose address sits in p3 must live until
 * the call returns. Their windows are read straight from the source with no edge handling, so the
 * caller supplies readable samples around the block. The contrast rows instead take their settings
 * and scratch as arguments and stay inside the source rows.
 */
#include "pixels/neighborhood/selective/window_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

// From this radius on, 16-bit windows are counted in a histogram rather than summed.
constexpr int32_t kHistogramRadius16 = 50;
// Columns worked before the sparse sum is built afresh from the kernel. This bounds both the
// scratch row and the distance over which float rounding error can build up.
constexpr int32_t kSparseChunk = 512;

template <class Sample>
void CopyBlock(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes) {
  // The width goes over in bytes: 100 columns of 16-bit samples are passed as 200.
  kPixelRoutines.copyPlane(src, dst, rows, cols * static_cast<int32_t>(sizeof(Sample)), srcRowBytes,
                           dstRowBytes);
}

// The weighted mean A / W, truncated and clamped.
template <class Sample>
Sample WeightedMean(double weighted, double weights) {
  // The total weight must not be 0. The centre is part of its own window, so its weight for
  // difference 0 keeps the total positive even when no neighbour counts.
  const double mean = weighted / weights;
  if constexpr (std::is_same_v<Sample, float>) {
    return static_cast<float>(mean);
  } else {
    return static_cast<Sample>(
        std::clamp<double>(std::trunc(mean), 0, SampleTraits<Sample>::kFull));
  }
}

// The window of each output summed sample by sample, each weighed by `weight(centre, value)`.
template <class Sample, class Weight>
void SelectiveBlurDirect(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t r, Weight weight) {
  // Windows reach r samples past the block on every side, and later windows reread rows whose
  // output is already written, so dst must not overlap src.
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const Sample centre = source[y][x];
      double weighted = 0;
      double weights = 0;
      for (int32_t dy = -r; dy <= r; ++dy) {
        const Sample* row = source[y + dy];
        for (int32_t dx = -r; dx <= r; ++dx) {
          const Sample v = row[x + dx];
          const double w = weight(centre, v);
          weighted += v * w;
          weights += w;
        }
      }
      destination[y][x] = WeightedMean<Sample>(weighted, weights);
    }
  }
}

// The window counted in a histogram that slides along each row; `values` bins.
template <class Sample>
void SelectiveBlurCounted(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t r,
                          const float* weightOfDifference, int32_t values) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  std::vector<uint32_t> counts(values);
  // 8-bit samples fit their 256 bins unchanged. A 16-bit sample above 32768 is counted as 32768,
  // which keeps centre - v within the weight table.
  const auto bin = [values](Sample v) { return std::min<int32_t>(v, values - 1); };
  for (int32_t y = 0; y < rows; ++y) {
    std::fill(counts.begin(), counts.end(), 0);
    for (int32_t dy = -r; dy <= r; ++dy) {
      for (int32_t dx = -r; dx <= r; ++dx) ++counts[bin(source[y + dy][dx])];
    }
    // The exit sits between writing the output and sliding the window, because a slide after the
    // last column would read one column beyond the margin of r.
    for (int32_t x = 0;; ++x) {
      const int32_t centre = bin(source[y][x]);
      double weighted = 0;
      double weights = 0;
      for (int32_t v = 0; v < values; ++v) {
        if (counts[v] == 0) continue;
        // The pointer aims at the middle of its table, so a negative index is valid. Three
        // neighbours of 110 around a centre of 100 add 3 * weightOfDifference[-10] to the weights.
        const double w = static_cast<double>(counts[v]) * weightOfDifference[centre - v];
        weighted += v * w;
        weights += w;
      }
      destination[y][x] = WeightedMean<Sample>(weighted, weights);
      if (x + 1 == cols) break;
      for (int32_t dy = -r; dy <= r; ++dy) {
        // Column x - r leaves and column x + r + 1 enters, so a slide touches 2 * (2r + 1) samples
        // rather than the whole window. Both must go through the same bin function as the first
        // fill, or a count would be taken from a bin that never received it.
        --counts[bin(source[y + dy][x - r])];
        ++counts[bin(source[y + dy][x + r + 1])];
      }
    }
  }
}

// --- Sparse kernel

template <class Sample>
struct SparseSums {
  using Sum = std::conditional_t<std::is_same_v<Sample, float>, double, int64_t>;
  using Change = std::conditional_t<std::is_same_v<Sample, float>, float, int64_t>;
};

// Integer sums arrive with half the divisor already added, so the truncating division here rounds
// to nearest.
template <class Sample>
Sample FinishSparse(typename SparseSums<Sample>::Sum sum, uint32_t divisor) {
  if constexpr (std::is_same_v<Sample, float>) {
    return static_cast<float>(sum * (1.0 / divisor));
  } else if constexpr (std::is_same_v<Sample, uint8_t>) {
    return static_cast<uint8_t>(std::clamp<int64_t>(sum / int64_t{divisor}, 0, kFull8));
  } else {
    return static_cast<uint16_t>(sum / int64_t{divisor});
  }
}

// One chunk of columns of one output row. `window` is the top-left of the first output's window.
template <class Sample>
void SparseKernelRow(const SparseKernel& kernel, SampleRows<const Sample> window, Sample* out,
                     int32_t cols, typename SparseSums<Sample>::Change* changes) {
  using Sum = typename SparseSums<Sample>::Sum;
  // The rounding half is added once and stays in the sum as it moves along the chunk. With a
  // divisor of 24 it is 12: a plain sum of 35 gives 47 / 24 = 1, and 36 gives 48 / 24 = 2.
  Sum sum = std::is_same_v<Sample, float> ? Sum{0} : static_cast<Sum>(kernel.divisor / 2);
  for (int32_t i = 0; i < kernel.rows; ++i) {
    const uint8_t* weights = RowAt(kernel.weights, i, kernel.weightRowBytes);
    for (uint32_t j = kernel.spans[i].first; j < kernel.spans[i].second; ++j) {
      sum += static_cast<Sum>(weights[j]) * window[i][j];
    }
  }
  std::fill_n(changes, cols, 0);
  // The steps of all kernel rows form one stream, so a row without changes still needs its count
  // of 0 to keep the following rows aligned.
  const int16_t* step = kernel.steps.data();
  for (int32_t i = 0; i < kernel.rows; ++i) {
    const int16_t count = *step++;
    const Sample* row = window[i];
    for (int16_t k = 0; k < count; ++k, step += 2) {
      const int32_t o = step[0];
      const int32_t w = step[1];
      // Collects sum(x) - sum(x - 1). For weights 1, 1, 1 the steps are (0, -1) and (3, 1), which
      // give row[x + 2] - row[x - 1]: the sample that enters less the one that leaves.
      for (int32_t x = 1; x < cols; ++x) changes[x] += w * row[o + x - 1];
    }
  }
  out[0] = FinishSparse<Sample>(sum, kernel.divisor);
  for (int32_t x = 1; x < cols; ++x) {
    sum += changes[x];
    out[x] = FinishSparse<Sample>(sum, kernel.divisor);
  }
}

template <class Sample>
void SparseKernelRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const SparseKernel& kernel = *ParameterAddress<const SparseKernel>(KernelParams().p3);
  const auto corner = RowsOf(src, srcRowBytes).From(-(kernel.rows / 2), -(kernel.columns / 2));
  // Tested after the corner is found, since the copy starts there too, and before any division by
  // the divisor.
  if (kernel.rows < 1 || kernel.columns < 1 || kernel.divisor == 0) {
    return CopyBlock(corner.first, dst, rows, cols, srcRowBytes, dstRowBytes);
  }
  // One scratch row serves every chunk; SparseKernelRow clears the part it uses.
  std::vector<typename SparseSums<Sample>::Change> changes(std::min(cols, kSparseChunk));
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t first = 0; first < cols; first += kSparseChunk) {
      SparseKernelRow<Sample>(kernel, corner.From(y, first), destination[y] + first,
                              std::min(kSparseChunk, cols - first), changes.data());
    }
  }
}

// Leaves in out[k] the extreme of row[k - n..k], so the same entry is the left half window of k
// and the right half window of k - n. It writes cols + n entries and needs n < cols.
template <class Combine>
void RunningExtremes(const uint8_t* row, int32_t cols, int32_t n, uint8_t* out, Combine combine) {
  for (int32_t k = n; k < cols; ++k) {
    uint8_t extreme = row[k - n];
    for (int32_t i = k - n + 1; i <= k; ++i) extreme = combine(extreme, row[i]);
    out[k] = extreme;
  }
  // Positions without a full half window borrow the nearest full one: the first n take row[0..n],
  // the n past the end take the last n + 1 samples.
  std::fill_n(out, n, out[n]);
  std::fill_n(out + cols, n, out[cols - 1]);
}

}  // namespace

void SelectiveBlurRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const auto r = static_cast<int32_t>(parameters.p1);
  if (r == 0) return CopyBlock(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  // p2 is not read here; the threshold acts through the table at p3.
  SelectiveBlurCounted(src, dst, rows, cols, srcRowBytes, dstRowBytes, r,
                       ParameterAddress<const float>(parameters.p3), kFull8 + 1);
}

void SelectiveBlurRows16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const auto r = static_cast<int32_t>(parameters.p1);
  if (r == 0) return CopyBlock(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  const float* weightOfDifference = ParameterAddress<const float>(parameters.p3);
  // At radius 50 a direct sum would visit 101 * 101 = 10201 samples for each output.
  if (r >= kHistogramRadius16) {
    return SelectiveBlurCounted(src, dst, rows, cols, srcRowBytes, dstRowBytes, r,
                                weightOfDifference, kFull16 + 1);
  }
  SelectiveBlurDirect(src, dst, rows, cols, srcRowBytes, dstRowBytes, r,
                      [weightOfDifference](uint16_t centre, uint16_t v) {
                        // Both values are pinned before the subtraction because the table covers
                        // differences of -32768..32768.
                        return double{weightOfDifference[PinSample16(centre) - PinSample16(v)]};
                      });
}

void SelectiveBlurRowsF32(const float* src, float* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const auto r = static_cast<int32_t>(parameters.p1);
  if (r == 0) return CopyBlock(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  // Float samples span 0..1 for 8-bit levels 0..255, hence the 255. With p2 = 20 the weight falls
  // to 0 at a difference of 50 / 255, about 0.196.
  const double k = 1.0 / (2.5 * static_cast<double>(parameters.p2) / 255);
  SelectiveBlurDirect(src, dst, rows, cols, srcRowBytes, dstRowBytes, r,
                      [k](float centre, float v) {
                        const double w = 1.0 - std::abs(centre - v) * k;
                        return w > 0 ? w : 0.0;
                      });
}

void SparseKernelRows8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  SparseKernelRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void SparseKernelRows16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  SparseKernelRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void SparseKernelRowsF32(const float* src, float* dst, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  SparseKernelRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void HalfWindowContrastRows8(const uint8_t* first, const uint8_t* second, uint8_t* dst,
                             int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                             ptrdiff_t dstRowBytes, int32_t n, uint8_t* maxima, uint8_t* minima) {
  // With n >= cols no half window fits in a row, and dst is left as it was.
  if (rows < 1 || n < 0 || n >= cols) return;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* a = RowAt(first, y, srcRowBytes);
    const uint8_t* b = RowAt(second, y, srcRowBytes);
    uint8_t* out = RowAt(dst, y, dstRowBytes);
    RunningExtremes(a, cols, n, maxima, [](uint8_t p, uint8_t q) { return std::max(p, q); });
    RunningExtremes(b, cols, n, minima, [](uint8_t p, uint8_t q) { return std::min(p, q); });
    for (int32_t x = 0; x < cols; ++x) {
      // Entry x holds the half window that ends at x, entry x + n the one that starts there.
      for (const int32_t at : {x, x + n}) {
        // Near the row ends too, the borrowed window contains x, so neither difference is negative
        // and the cast loses nothing. A sample scores only if it stands above the minimum of
        // `second` and below the maximum of `first`.
        const auto m = static_cast<uint8_t>(std::min(b[x] - minima[at], maxima[at] - a[x]));
        out[x] = std::max(out[x], m);
      }
    }
  }
}

}  // namespace gvf
