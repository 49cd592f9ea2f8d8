#include "pixels/neighborhood/box/box_rows.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>
#include <vector>

#include "pixels/routines/invariant_division.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf {
namespace {

// Columns of running sums that one pass keeps side by side; wider planes go in pieces.
constexpr int32_t kColumnStore = 2048;

constexpr int32_t kReciprocalBits = 23;

// From this radius on, (2r + 1)^2 full 16-bit samples no longer fit 32 bits.
constexpr int32_t kWideSquareRadius = 181;

// How a window of n samples becomes its mean, by depth.
template <class Sample>
struct BoxMean;

template <>
struct BoxMean<uint8_t> {
  using Sum = uint32_t;
  using RowSum = uint32_t;

  explicit BoxMean(uint32_t n) : seed(n >> 1), reciprocal((uint32_t{1} << kReciprocalBits) / n) {}
  uint8_t operator()(uint32_t sum) const { return (sum * reciprocal) >> kReciprocalBits; }

  uint32_t seed;
  uint32_t reciprocal;
};

// The 8-bit windows whose rounded-down reciprocal would lose a level divide exactly instead, by a
// reciprocal of more bits rounded up: sum * (floor(2^41 / n) + 1) >> 41 is floor(sum / n) for every
// sum below 2^41 / n, and the sums of windows of up to 92,681 samples, below 256 n, are.
constexpr int32_t kExactReciprocalBits = 41;

struct ExactBoxMean8 {
  using Sum = uint32_t;
  using RowSum = uint32_t;

  explicit ExactBoxMean8(uint32_t n)
      : seed(n >> 1), reciprocal((uint64_t{1} << kExactReciprocalBits) / n + 1) {}
  uint8_t operator()(uint32_t sum) const {
    return static_cast<uint8_t>(sum * reciprocal >> kExactReciprocalBits);
  }

  uint32_t seed;
  uint64_t reciprocal;
};

template <>
struct BoxMean<uint16_t> {
  using Sum = uint32_t;
  using RowSum = uint32_t;

  explicit BoxMean(uint32_t n) : seed(n >> 1), divisor(ComputeDivisionMagic(n)) {}
  uint16_t operator()(uint32_t sum) const { return divisor.Divide(sum); }

  uint32_t seed;
  DivisionMagic divisor;
};

template <>
struct BoxMean<float> {
  using Sum = float;
  using RowSum = double;  // Along a row the sum stays in double precision.

  explicit BoxMean(uint32_t n) : reciprocal(static_cast<float>(1.0 / n)) {}
  float operator()(double sum) const { return static_cast<float>(reciprocal * sum); }

  float seed = 0;
  float reciprocal;
};

// The square box of a wide radius: sums in 64 bits and an exact quotient.
struct WideBoxMean {
  using Sum = uint64_t;

  explicit WideBoxMean(uint64_t n) : seed(n >> 1), n(n) {}
  uint16_t operator()(uint64_t sum) const { return static_cast<uint16_t>(sum / n); }

  uint64_t seed;
  uint64_t n;
};

// The float square box multiplies its window sum by 1 / A in double precision; the others divide
// as the rows do.
struct FloatSquareMean {
  using Sum = float;

  explicit FloatSquareMean(uint32_t n) : reciprocal(1.0 / n) {}
  float operator()(double sum) const { return static_cast<float>(sum * reciprocal); }

  float seed = 0;
  double reciprocal;
};

// Runs `run` with the mean of a window of n samples of the depth; for 8 bits, with the exact
// quotient where the reciprocal would not return every flat window's level.
template <class Sample, class Run>
void WithBoxMean(uint32_t n, Run run) {
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    if (!TruncatedReciprocalKeepsLevels(n, kReciprocalBits)) return run(ExactBoxMean8(n));
  }
  run(BoxMean<Sample>(n));
}

template <class Sum, class Sample>
constexpr Sum Difference(Sample entering, Sample leaving) {
  if constexpr (std::is_same_v<Sample, float>) {
    return entering - leaving;
  } else {
    return static_cast<Sum>(Sum{entering} - Sum{leaving});
  }
}

template <class Sample, class Mean>
void RowBoxRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes, int32_t n, const Mean mean) {
  Vectorized([=] {
    using RowSum = typename Mean::RowSum;
    const auto source = RowsOf(src, srcRowBytes);
    const auto destination = RowsOf(dst, dstRowBytes);
    for (int32_t y = 0; y < rows; ++y) {
      const Sample* in = source[y];
      Sample* out = destination[y];
      RowSum sum = mean.seed;
      for (int32_t i = 0; i < n; ++i) sum += in[i];
      for (int32_t x = 0; x + 1 < cols; ++x) {
        out[x] = mean(sum);
        sum += Difference<RowSum>(in[x + n], in[x]);
      }
      out[cols - 1] = mean(sum);
    }
  });
}

// 8-bit rows with windows up to this long sum each output's window afresh, many outputs at once,
// in chunks whose sums stay in the fastest memory: a long window is cut into blocks of powers of
// two, each the sum of two of half its width. The sums are those of the running sum, which carries
// a chain from each output to the next.
constexpr int32_t kLongestSummedWindow = 256;
constexpr int32_t kSummedChunk = 2048;
// Up to this long, the samples themselves are added one after another.
constexpr int32_t kLongestDirectWindow = 4;
// Windows whose blocks would take more passes than this are summed a stride of outputs at a time
// instead: each window is the one a stride before it, moved by the blocks of a stride that enter
// and leave it, so that only blocks up to a stride are built and the chain from one output to the
// next links outputs a whole vector apart.
constexpr int32_t kStride = 16;
constexpr int32_t kMostBlockPasses = 6;

// The passes over a chunk that the blocks of an n-sample window take: one for each doubling up to
// its highest bit and one for each bit that is set.
constexpr int32_t BlockPasses(uint32_t n) { return std::bit_width(n) - 1 + std::popcount(n); }

// Holds the seed and the sum of kLongestSummedWindow samples.
using ShortWindowSum = uint16_t;
static_assert((kLongestSummedWindow / 2 + kLongestSummedWindow * 255) <=
              std::numeric_limits<ShortWindowSum>::max());

// BoxMean<uint8_t> of a window of up to kLongestSummedWindow samples, on 16-bit lanes, twice as
// many to a vector. With the reciprocal split as hi * 2^16 + lo, (sum * reciprocal) >> 23 is
// (sum * hi + (sum * lo >> 16)) >> 7: the same quotient, whose 16-bit intermediate is
// floor(sum * reciprocal / 2^16), at most 255.5 * 2^7 for every sum of such a window.
struct ShortBoxMean {
  using Sum = ShortWindowSum;

  explicit ShortBoxMean(uint32_t n) : ShortBoxMean(BoxMean<uint8_t>(n)) {}
  explicit ShortBoxMean(const BoxMean<uint8_t>& mean)
      : seed(static_cast<ShortWindowSum>(mean.seed)),
        high(static_cast<uint16_t>(mean.reciprocal >> kHalfBits)),
        low(static_cast<uint16_t>(mean.reciprocal)) {}
  uint8_t operator()(ShortWindowSum sum) const {
    const auto scaled =
        static_cast<uint16_t>(static_cast<uint16_t>(sum * high) +
                              static_cast<uint16_t>((uint32_t{sum} * low) >> kHalfBits));
    return static_cast<uint8_t>(scaled >> (kReciprocalBits - kHalfBits));
  }

  static constexpr int32_t kHalfBits = 16;
  ShortWindowSum seed;
  uint16_t high;
  uint16_t low;
};

// So short a window never needs the exact quotient that WithBoxMean would choose.
static_assert([] {
  for (uint32_t n = 1; n <= kLongestSummedWindow; ++n) {
    if (!TruncatedReciprocalKeepsLevels(n, kReciprocalBits)) return false;
  }
  return true;
}());

void SummedRowBoxRows(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t n) {
  const ShortBoxMean mean(n);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = src + y * srcRowBytes;
    Vectorized(
        [=](uint8_t* __restrict out) {
          // sums[x] gathers the window of output x; blocks[x] is the sum of `width` samples from x.
          ShortWindowSum sums[kSummedChunk];
          ShortWindowSum blocks[kSummedChunk + kLongestSummedWindow];
          for (int32_t first = 0; first < cols; first += kSummedChunk) {
            const int32_t count = std::min(kSummedChunk, cols - first);
            const uint8_t* window = in + first;
            for (int32_t x = 0; x < count; ++x) sums[x] = static_cast<ShortWindowSum>(mean.seed);
            if (n <= kLongestDirectWindow) {
              for (int32_t t = 0; t < n; ++t) {
                for (int32_t x = 0; x < count; ++x) sums[x] += window[x + t];
              }
            } else if (BlockPasses(n) > kMostBlockPasses) {
              const int32_t reach = count + n - 1;
              for (int32_t x = 0; x + 1 < reach; ++x) blocks[x] = window[x] + window[x + 1];
              for (int32_t width = 2; width < kStride; width *= 2) {
                const int32_t doubled = reach - 2 * width + 1;
                for (int32_t x = 0; x < doubled; ++x) blocks[x] += blocks[x + width];
              }
              for (int32_t i = 0; i < n; ++i) sums[0] += window[i];
              for (int32_t x = 1; x < std::min(kStride, count); ++x) {
                sums[x] = sums[x - 1] + window[x - 1 + n] - window[x - 1];
              }
              for (int32_t x = 0; x + kStride < count; ++x) {
                sums[x + kStride] = sums[x] + blocks[x + n] - blocks[x];
              }
            } else {
              const int32_t reach = count + n - 1;
              if ((n & 1) != 0) {
                for (int32_t x = 0; x < count; ++x) sums[x] += window[x];
              }
              int32_t gathered = n & 1;
              for (int32_t x = 0; x + 1 < reach; ++x) blocks[x] = window[x] + window[x + 1];
              for (int32_t width = 2;; width *= 2) {
                if ((n & width) != 0) {
                  for (int32_t x = 0; x < count; ++x) sums[x] += blocks[x + gathered];
                  gathered += width;
                }
                if (2 * width > n) break;
                const int32_t doubled = reach - 2 * width + 1;
                for (int32_t x = 0; x < doubled; ++x) blocks[x] += blocks[x + width];
              }
            }
            for (int32_t x = 0; x < count; ++x) out[first + x] = mean(sums[x]);
          }
        },
        dst + y * dstRowBytes);
  }
}

template <class Sum, class Sample>
void MoveColumnSums(Sum* sums, const Sample* entering, const Sample* leaving, int32_t count) {
  Vectorized(
      [=](Sum* __restrict moved) {
        for (int32_t x = 0; x < count; ++x) moved[x] += Difference<Sum>(entering[x], leaving[x]);
      },
      sums);
}

template <class Sample, class Mean, class Sum>
void FinishColumnSums(const Sum* sums, Sample* out, int32_t count, const Mean& mean) {
  Vectorized(
      [=](Sample* __restrict finished) {
        for (int32_t x = 0; x < count; ++x) finished[x] = mean(sums[x]);
      },
      out);
}

// FinishColumnSums, then MoveColumnSums, in one walk over the sums.
template <class Sample, class Mean, class Sum>
void FinishAndMoveColumnSums(Sum* sums, Sample* out, const Sample* entering, const Sample* leaving,
                             int32_t count, const Mean& mean) {
  Vectorized(
      [=](Sample* __restrict finished, Sum* __restrict moved) {
        for (int32_t x = 0; x < count; ++x) {
          finished[x] = mean(moved[x]);
          moved[x] += Difference<Sum>(entering[x], leaving[x]);
        }
      },
      out, sums);
}

// Sets each of `cols` sums to the seed plus the n samples of its column from the first row of
// `rows`. Float sums are gathered in double precision and rounded once, so that a column of equal
// samples sums to the nearest float of their total rather than carrying a rounding from every row;
// moving them adds the difference of the entering and the leaving sample, which keeps them so.
template <class Sample, class Sum>
void FormColumnSums(SampleRows<const Sample> rows, int32_t n, int32_t cols, Sum seed, Sum* sums) {
  if constexpr (std::is_same_v<Sample, float>) {
    std::vector<double> totals(cols, seed);
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t x = 0; x < cols; ++x) totals[x] += rows[i][x];
    }
    std::copy(totals.begin(), totals.end(), sums);
  } else {
    std::fill_n(sums, cols, seed);
    for (int32_t i = 0; i < n; ++i) {
      Vectorized(
          [=](Sum* __restrict gathered) {
            for (int32_t x = 0; x < cols; ++x) gathered[x] += rows[i][x];
          },
          sums);
    }
  }
}

template <class Sample, class Mean, class Sum>
void ColumnBoxChunk(SampleRows<const Sample> source, SampleRows<Sample> destination, int32_t rows,
                    int32_t cols, int32_t n, const Mean& mean, Sum* sums) {
  FormColumnSums(source, n, cols, static_cast<Sum>(mean.seed), sums);
  for (int32_t y = 0; y + 1 < rows; ++y) {
    FinishAndMoveColumnSums(sums, destination[y], source[y + n], source[y], cols, mean);
  }
  FinishColumnSums(sums, destination[rows - 1], cols, mean);
}

// windows[x] becomes the seed and the n column sums from x. The first is gathered; each of the
// others is the one before it moved by the sum that enters and the one that leaves, and these
// differences are taken first, side by side, so that only the adding is a chain.
template <class Sum>
void SlideWindowSums(const Sum* sums, Sum* windows, int32_t n, int32_t cols, Sum seed) {
  Vectorized(
      [=](Sum* __restrict moves) {
        for (int32_t x = 1; x < cols; ++x) moves[x] = sums[x - 1 + n] - sums[x - 1];
      },
      windows);
  // Two chains, from the first window and from the one halfway, run side by side.
  Vectorized(
      [=](Sum* __restrict slid) {
        const int32_t half = cols / 2;
        Sum first = seed;
        Sum second = seed;
        for (int32_t x = 0; x < n; ++x) first += sums[x];
        for (int32_t x = 0; x < n; ++x) second += sums[half + x];
        slid[0] = first;
        slid[half] = second;
        for (int32_t x = 1; x < half; ++x) {
          slid[x] = first += slid[x];
          slid[half + x] = second += slid[half + x];
        }
        if (cols > 1 && cols % 2 == 1) slid[cols - 1] = second + slid[cols - 1];
      },
      windows);
}

// `windows` holds cols sums for the integer depths, which slide their window sums apart from
// taking the means; the float sums slide in double precision as they go.
template <class Sample, class Mean>
void SquareBoxChunk(SampleRows<const Sample> source, SampleRows<Sample> destination, int32_t rows,
                    int32_t cols, int32_t r, const Mean& mean, typename Mean::Sum* sums,
                    typename Mean::Sum* windows) {
  using Sum = typename Mean::Sum;
  const int32_t d = 2 * r + 1;
  const int32_t width = cols + 2 * r;
  FormColumnSums(source.From(-r, -r), d, width, Sum{}, sums);
  for (int32_t y = 0; y < rows; ++y) {
    Sample* out = destination[y];
    if constexpr (std::is_same_v<Sample, float>) {
      double sum = mean.seed;
      for (int32_t x = 0; x < d; ++x) sum += sums[x];
      for (int32_t x = 0;; ++x) {
        out[x] = mean(sum);
        if (x + 1 == cols) break;
        sum += sums[x + d] - sums[x];
      }
    } else {
      SlideWindowSums(sums, windows, d, cols, static_cast<Sum>(mean.seed));
      FinishColumnSums(windows, out, cols, mean);
    }
    if (y + 1 == rows) break;
    MoveColumnSums(sums, source[y + r + 1] - r, source[y - r] - r, width);
  }
}

// Runs `chunk` over pieces of at most `piece` columns, left to right.
template <class Chunk>
void InPieces(int32_t cols, int32_t piece, Chunk chunk) {
  for (int32_t first = 0; first < cols; first += piece) chunk(first, std::min(piece, cols - first));
}

// Pieces that keep cols + 2r within the store; a radius that leaves no room gets one piece.
int32_t SquarePiece(int32_t cols, int32_t r) {
  return 2 * r < kColumnStore ? kColumnStore - 2 * r : cols;
}

}  // namespace

template <class Sample>
void RowBox(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
            ptrdiff_t dstRowBytes, int32_t n) {
  if (rows < 1 || cols < 1 || n < 1) return;
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    if (n <= kLongestSummedWindow) {
      return SummedRowBoxRows(src, dst, rows, cols, srcRowBytes, dstRowBytes, n);
    }
  }
  WithBoxMean<Sample>(n, [&](const auto& mean) {
    RowBoxRows(src, dst, rows, cols, srcRowBytes, dstRowBytes, n, mean);
  });
}

template <class Sample>
void ColumnBox(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int32_t n) {
  if (rows < 1 || cols < 1 || n < 1) return;
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  const auto run = [&](const auto& mean) {
    std::vector<typename std::decay_t<decltype(mean)>::Sum> sums(std::min(cols, kColumnStore));
    InPieces(cols, kColumnStore, [&](int32_t first, int32_t count) {
      ColumnBoxChunk<Sample>(source.From(0, first), destination.From(0, first), rows, count, n,
                             mean, sums.data());
    });
  };
  // Short 8-bit windows keep narrower sums, twice as many to a vector: each is the sum of a whole
  // window, which fits, and only the differences that move it wrap.
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    if (n <= kLongestSummedWindow) return run(ShortBoxMean(n));
  }
  WithBoxMean<Sample>(n, run);
}

template <class Sample>
void BoxPass2D(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, int32_t r) {
  if (rows < 1 || cols < 1 || r < 0) return;
  const int32_t piece = SquarePiece(cols, r);
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  const auto area = static_cast<uint32_t>(2 * r + 1) * static_cast<uint32_t>(2 * r + 1);
  const auto run = [&](const auto& mean) {
    using Sum = typename std::decay_t<decltype(mean)>::Sum;
    std::vector<Sum> sums(std::min(cols, piece) + 2 * r);
    std::vector<Sum> windows(std::is_same_v<Sample, float> ? 0 : std::min(cols, piece));
    InPieces(cols, piece, [&](int32_t first, int32_t count) {
      SquareBoxChunk<Sample>(source.From(0, first), destination.From(0, first), rows, count, r,
                             mean, sums.data(), windows.data());
    });
  };
  if constexpr (std::is_same_v<Sample, float>) {
    run(FloatSquareMean(area));
  } else {
    if constexpr (std::is_same_v<Sample, uint16_t>) {
      if (r >= kWideSquareRadius) return run(WideBoxMean(uint64_t{area}));
    }
    WithBoxMean<Sample>(area, run);
  }
}

template WindowKernel<uint8_t> RowBox<uint8_t>;
template WindowKernel<uint16_t> RowBox<uint16_t>;
template WindowKernel<float> RowBox<float>;
template WindowKernel<uint8_t> ColumnBox<uint8_t>;
template WindowKernel<uint16_t> ColumnBox<uint16_t>;
template WindowKernel<float> ColumnBox<float>;
template WindowKernel<uint8_t> BoxPass2D<uint8_t>;
template WindowKernel<uint16_t> BoxPass2D<uint16_t>;
template WindowKernel<float> BoxPass2D<float>;

}  // namespace gvf
