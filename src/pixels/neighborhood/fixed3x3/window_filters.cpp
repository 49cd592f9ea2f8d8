/*
 * Filters a band of samples by looking at the neighbours of each one: fixed 3x3 weightings, Sobel
 * edge magnitudes, contour marking and weighted sums over a list of taps. The 3x3 kernels hand a
 * functor to Filter3x3, which slides a Window over three source rows at a time, while the contour
 * tracer and the sparse convolution run loops of their own. Maps, levels and taps come through
 * KernelParams(), which must be set before the call. Source samples are still read after output
 * has been written, so source and destination must not overlap.
 */
#include "pixels/neighborhood/fixed3x3/window_filters.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/wide.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {
namespace {

// The nine samples around column x of the middle row.
template <class Sample>
struct Window {
  // Each pointer stands at column 0 of its row, so x - 1 and x + 1 reach into the margin at the
  // two ends.
  const Sample* up;
  const Sample* mid;
  const Sample* down;
  int32_t x;

  int32_t c() const { return mid[x]; }
  int32_t n() const { return up[x]; }
  int32_t s() const { return down[x]; }
  int32_t w() const { return mid[x - 1]; }
  int32_t e() const { return mid[x + 1]; }
  int32_t nw() const { return up[x - 1]; }
  int32_t ne() const { return up[x + 1]; }
  int32_t sw() const { return down[x - 1]; }
  int32_t se() const { return down[x + 1]; }
  int32_t Cross() const { return n() + s() + w() + e(); }
  int32_t Diagonals() const { return nw() + ne() + sw() + se(); }
};

template <class Sample>
constexpr Sample ClampSample(int32_t value) {
  return static_cast<Sample>(std::clamp<int32_t>(value, 0, SampleTraits<Sample>::kFull));
}

// The weights add up to 8, so adding 4 before the shift rounds to nearest and a flat area keeps
// its level: (8v + 4) >> 3 = v. No weight is negative, so no clamp is needed.
struct Blur {
  template <class Sample>
  static Sample Apply(const Window<Sample>& v) {
    return static_cast<Sample>((v.Cross() + 4 * v.c() + 4) >> 3);
  }
};

struct BlurMore {
  template <class Sample>
  static Sample Apply(const Window<Sample>& v) {
    return static_cast<Sample>(static_cast<uint32_t>(v.Diagonals() + 2 * (v.Cross() + v.c()) + 7) /
                               14);
  }
};

struct Sharpen {
  template <class Sample>
  static Sample Apply(const Window<Sample>& v) {
    // With 100 among four neighbours of 90, (800 - 360 + 2) >> 2 = 110. A dark sample among bright
    // ones makes the sum negative, so the clamp has to come before the narrowing.
    return ClampSample<Sample>((8 * v.c() - v.Cross() + 2) >> 2);
  }
};

struct SharpenMore {
  template <class Sample>
  static Sample Apply(const Window<Sample>& v) {
    // The weights leave 12 - 8 = 4 for the shift to divide out; 100 among 90s gives (1200 - 720 +
    // 2) >> 2 = 120.
    return ClampSample<Sample>((12 * v.c() - (v.Cross() + v.Diagonals()) + 2) >> 2);
  }
};

template <class Sample>
struct SobelGradient {
  int32_t gx;
  int32_t gy;

  explicit SobelGradient(const Window<Sample>& v)
      : gx(2 * (v.e() - v.w()) + (v.ne() + v.se()) - (v.nw() + v.sw())),
        gy(2 * (v.s() - v.n()) + (v.sw() + v.se()) - (v.nw() + v.ne())) {}
};

// The magnitude from the ratio of the smaller gradient to the larger, through the hypotenuse table.
struct EdgeMagnitude8 {
  const uint8_t* map;
  // Entry r holds sqrt(1 + (r / 256)^2) with 14 fraction bits, for r from 0 to 256 inclusive.
  const uint16_t* hypotenuse;

  uint8_t operator()(const Window<uint8_t>& v) const {
    const SobelGradient<uint8_t> g(v);
    const int32_t a = std::abs(g.gx);
    const int32_t b = std::abs(g.gy);
    const int32_t hi = std::max(a, b);
    const int32_t lo = std::min(a, b);
    // A flat window would divide by zero below.
    if (hi == 0) return map[0];
    // For gradients 30 and 40 the ratio is 30 * 256 / 40 = 192, its entry is 1.25 * 16384 = 20480,
    // and (20480 * 40) >> 14 gives 50.
    const int32_t m = (hypotenuse[(lo * 256) / hi] * hi) >> 14;
    return map[std::min(m, kFull8)];
  }
};

constexpr int kMapStepBits = 3;

struct EdgeMagnitude16 {
  const uint16_t* map;

  uint16_t operator()(const Window<uint16_t>& v) const {
    const SobelGradient<uint16_t> g(v);
    // One gradient can reach 4 * 32768 = 131072, whose square is 2^34, so the sum is formed in 64
    // bits.
    const uint64_t squares =
        static_cast<uint64_t>(int64_t{g.gx} * g.gx) + static_cast<uint64_t>(int64_t{g.gy} * g.gy);
    const auto m = static_cast<int32_t>(std::min<uint32_t>(WideSquareRoot(squares), kFull16));
    const int32_t i = m >> kMapStepBits;
    const int32_t f = m & ((1 << kMapStepBits) - 1);
    // This return also keeps the top magnitude, 32768, from reading past entry 4096.
    if (f == 0) return map[i];
    // Interpolates with rounding: m = 20 gives i = 2 and f = 4, and between entries of 16 and 24
    // the result is 16 + ((8 * 4 + 4) >> 3) = 20.
    return static_cast<uint16_t>(map[i] + (((map[i + 1] - map[i]) * f + 4) >> kMapStepBits));
  }
};

// Reads rows -1 to rows and columns -1 to cols of the source, so the caller must supply that
// margin; writes stay inside rows by cols.
template <class Sample, class Apply>
GVF_VECTORIZED void Filter3x3(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                              ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, Apply apply) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* up = source[y - 1];
    const Sample* mid = source[y];
    const Sample* down = source[y + 1];
    Sample* out = destination[y];
    for (int32_t x = 0; x < cols; ++x) out[x] = apply(Window<Sample>{up, mid, down, x});
  }
}

template <class Op, class Sample>
void Run3x3(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
            ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  Filter3x3(src, dst, rows, cols, srcRowBytes, dstRowBytes,
            [](const Window<Sample>& v) { return Op::Apply(v); });
}

// The mark of a contour step where `isEdge` holds.
template <class IsEdge>
void MarkContour(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t mark, IsEdge isEdge) {
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      if (isEdge(Window<uint8_t>{source[y - 1], source[y], source[y + 1], x})) {
        destination[y][x] = mark;
      }
    }
  }
}

// --- Sparse convolution

constexpr int32_t kLargestShift = 23;

// Turns each tap's row and column into one offset for a stride counted in samples: dy = -1, dx = 2
// at a stride of 100 gives -98. The work is skipped while the stride stays the same, so taps
// replaced between runs of equal stride keep the sampleOffset they came with.
void CacheTapOffsets(SparseConvolutionKernel& kernel, ptrdiff_t stride) {
  if (kernel.cachedStride == stride) return;
  for (auto& tap : kernel.taps) tap.sampleOffset = tap.dy * stride + tap.dx;
  kernel.cachedStride = stride;
}

// How the weighted sum of the taps becomes a sample, by depth.
template <class Sample>
struct SparseFinish;

// Commands keep the scale at 1 or more; a scale of 0 divides by 1 rather than fault.
int32_t ScaleOf(const SparseConvolutionKernel& kernel) {
  return kernel.scale != 0 ? kernel.scale : 1;
}

template <>
struct SparseFinish<uint8_t> {
  using Sum = int64_t;  // Wide enough for any taps.

  explicit SparseFinish(const SparseConvolutionKernel& kernel)
      : scale(ScaleOf(kernel)), bias(scale / 2), offset(kernel.offset) {
    int32_t positive = 0;
    int32_t negative = 0;
    for (const auto& tap : kernel.taps)
      (tap.weight > 0 ? positive : negative) += std::abs(tap.weight);
    const int32_t largest = std::max(positive, negative) * kFull8;
    // Takes the largest shift up to 23 that keeps the widest possible sum within 32 bits. Positive
    // taps adding up to 25 give 25 * 255 = 6375 and a shift of 18; with a scale of 25 the
    // reciprocal is then 262144 / 25 = 10485.
    shift = kLargestShift;
    while (shift > 0 && ((largest << shift) >> shift) != largest) --shift;
    reciprocal = (1 << shift) / scale;
  }

  // The reciprocal of a large scale keeps too few bits; such scales divide exactly.
  uint8_t operator()(int64_t sum) const {
    // Compared with the reciprocal's value, not with a count of bits. Truncation leaves the
    // reciprocal short by less than 1, so from 256 up a quotient of at most 255 loses less than
    // one level.
    constexpr int32_t kFewestReciprocalBits = 256;
    const int64_t quotient = reciprocal < kFewestReciprocalBits
                                 ? FloorDivide(sum + bias, scale)
                                 : ((sum + bias) * reciprocal) >> shift;
    return static_cast<uint8_t>(std::clamp<int64_t>(quotient + offset, 0, kFull8));
  }

  // C++ division truncates toward zero, so a remainder with differing signs takes one more off: -4
  // / 3 gives -1, corrected to -2. The right shift of a negative product rounds down in the same
  // way.
  static int64_t FloorDivide(int64_t dividend, int64_t divisor) {
    const int64_t quotient = dividend / divisor;
    return quotient - ((dividend % divisor != 0) && ((dividend < 0) != (divisor < 0)));
  }

  int32_t scale;
  int32_t bias;
  int32_t offset;
  int32_t shift = 0;
  int32_t reciprocal = 0;
};

template <>
struct SparseFinish<uint16_t> {
  using Sum = int64_t;

  // The offset goes from 8-bit levels to 0..32768 with rounding: 255 gives (65535 + 1) >> 1 =
  // 32768, and 128 gives 16448.
  explicit SparseFinish(const SparseConvolutionKernel& kernel)
      : scale(ScaleOf(kernel)), bias(scale / 2), offset((kernel.offset * 257 + 1) >> 1) {}

  uint16_t operator()(int64_t sum) const {
    return static_cast<uint16_t>(std::clamp<int64_t>((sum + bias) / scale + offset, 0, kFull16));
  }

  int32_t scale;
  int32_t bias;
  int32_t offset;
};

template <>
struct SparseFinish<float> {
  using Sum = float;

  // The scale is not read here, so each floatWeight must already include the division.
  explicit SparseFinish(const SparseConvolutionKernel& kernel)
      : offset(kernel.offset * (1.0f / 255)) {}

  float operator()(float sum) const { return sum + offset; }

  float offset;
};

template <class Sample>
auto TapWeight(const SparseConvolutionKernel::Tap& tap) {
  if constexpr (std::is_same_v<Sample, float>) {
    return tap.floatWeight;
  } else {
    return int64_t{tap.weight};
  }
}

}  // namespace

template <class Sample>
void BlurRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
             ptrdiff_t dstRowBytes) {
  Run3x3<Blur>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample>
void BlurMoreRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes) {
  Run3x3<BlurMore>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample>
void SharpenRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes) {
  Run3x3<Sharpen>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample>
void SharpenMoreRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Run3x3<SharpenMore>(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void EdgeMagnitudeRow8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  Filter3x3(
      src, dst, rows, cols, srcRowBytes, dstRowBytes,
      EdgeMagnitude8{ParameterAddress<const uint8_t>(KernelParams().p1), HypotenuseTable().data()});
}

void EdgeMagnitudeRow16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  Filter3x3(src, dst, rows, cols, srcRowBytes, dstRowBytes,
            EdgeMagnitude16{ParameterAddress<const uint16_t>(KernelParams().p2)});
}

void TraceContourRow(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const uint8_t* map = ParameterAddress<const uint8_t>(parameters.p3);
  // The fill must come first, because the passes below write nothing but their marks.
  kPixelRoutines.fillPlane(dst, rows, cols, dstRowBytes, map[0]);
  // The sign is tested before the mask, since -1 & 0xFF would become level 255.
  if (parameters.p1 >= 0) {
    const int32_t upper = parameters.p1 & 0xFF;
    MarkContour(src, dst, rows, cols, srcRowBytes, dstRowBytes, map[255],
                [upper](const Window<uint8_t>& v) {
                  // Just the four side neighbours count, so a sample that touches a lower one by
                  // its corner alone stays unmarked. A level of 0 marks nothing, as no neighbour
                  // lies below it.
                  return v.c() >= upper &&
                         !(v.n() >= upper && v.s() >= upper && v.w() >= upper && v.e() >= upper);
                });
  }
  if (parameters.p2 >= 0) {
    const int32_t lower = parameters.p2 & 0xFF;
    MarkContour(src, dst, rows, cols, srcRowBytes, dstRowBytes, map[255],
                [lower](const Window<uint8_t>& v) {
                  return v.c() <= lower &&
                         (v.n() > lower || v.s() > lower || v.w() > lower || v.e() > lower);
                });
  }
}

template <class Sample>
void SparseConvolutionRow(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  auto& kernel = *ParameterAddress<SparseConvolutionKernel>(KernelParams().p1);
  if (rows < 1 || cols < 1 || kernel.taps.empty()) return;
  // The loop reads sampleOffset, so this has to run first. The stride is converted from bytes to
  // samples because the offsets index Sample pointers.
  CacheTapOffsets(kernel, StepInSamples<Sample>(srcRowBytes));
  const SparseFinish<Sample> finish(kernel);
  const auto source = RowsOf(src, srcRowBytes);
  const auto destination = RowsOf(dst, dstRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = source[y];
    Sample* out = destination[y];
    for (int32_t x = 0; x < cols; ++x) {
      typename SparseFinish<Sample>::Sum sum = 0;
      for (const auto& tap : kernel.taps) sum += TapWeight<Sample>(tap) * in[x + tap.sampleOffset];
      out[x] = finish(sum);
    }
  }
}

// The templates are defined in this source file, so each depth used elsewhere has to be
// instantiated here.
#define GVF_WINDOW_FILTERS(Sample)                \
  template RowKernel<Sample> BlurRow<Sample>;     \
  template RowKernel<Sample> BlurMoreRow<Sample>; \
  template RowKernel<Sample> SharpenRow<Sample>;  \
  template RowKernel<Sample> SharpenMoreRow<Sample>;
GVF_WINDOW_FILTERS(uint8_t)
GVF_WINDOW_FILTERS(uint16_t)
#undef GVF_WINDOW_FILTERS

template RowKernel<uint8_t> SparseConvolutionRow<uint8_t>;
template RowKernel<uint16_t> SparseConvolutionRow<uint16_t>;
template RowKernel<float> SparseConvolutionRow<float>;

}  // namespace gvf
