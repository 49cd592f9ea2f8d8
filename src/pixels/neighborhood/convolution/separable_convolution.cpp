/*
 * Convolves planes with the stored integer kernel, in one direction or in both. Each pass ends in
 * ConvolveBand, which applies a per-sample form to every output; rows and columns differ only in
 * the distance between taps. At 8 bits a symmetric kernel takes a folded loop chosen by radius,
 * while the other depths use the general form. SetSeparableKernel must have stored a kernel before
 * a pass that reads the parameters, and the two-pass form also needs scratch buffer 0.
 */
#include "pixels/neighborhood/convolution/separable_convolution.h"

#include <algorithm>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/vectorized.h"

namespace gvf {
namespace {

// Half of 256, added before the shift so that it rounds to nearest: 64 * 255 + 128 = 16448, and
// 16448 >> 8 is 64.
constexpr uint32_t kWeightHalf = 128;
constexpr int kWeightBits = 8;
constexpr float kWeightUnit = 1.0f / 256;
// Symmetric 8-bit kernels up to this radius run loops unrolled for their radius.
constexpr int32_t kUnrolledRadius = 6;

// The samples of one output along the pass: p(k) is the sample k steps from the output's own.
template <class Sample>
struct Taps {
  const Sample* at;
  ptrdiff_t step;

  Sample operator()(ptrdiff_t k) const { return at[k * step]; }
};

// The general form, for every depth.
template <class Sample>
Sample Convolve(Taps<Sample> p, const int32_t* w, int32_t r) {
  if constexpr (std::is_same_v<Sample, float>) {
    float sum = 0;
    for (int32_t i = 0; i <= 2 * r; ++i) sum += static_cast<float>(w[i]) * p(i - r);
    return sum * kWeightUnit;
  } else {
    uint32_t sum = kWeightHalf;
    for (int32_t i = 0; i <= 2 * r; ++i) sum += static_cast<uint32_t>(w[i]) * p(i - r);
    return static_cast<Sample>(sum >> kWeightBits);
  }
}

// The symmetric form: half the multiplications, the same value.
template <int32_t kRadius>
uint8_t ConvolveSymmetric(Taps<uint8_t> p, const int32_t* w, int32_t r) {
  // A radius given as template argument fixes the loop's length at compile time; 0 falls back to
  // the r passed in.
  const int32_t radius = kRadius > 0 ? kRadius : r;
  uint32_t sum = kWeightHalf + static_cast<uint32_t>(w[radius]) * p(0);
  for (int32_t i = 0; i < radius; ++i) {
    // Both samples at distance radius - i share w[i], and the weights past the centre are not
    // read, so the result is right only for a symmetric kernel.
    sum += static_cast<uint32_t>(w[i]) * (uint32_t{p(i - radius)} + p(radius - i));
  }
  return static_cast<uint8_t>(sum >> kWeightBits);
}

// Every output of the band, with p stepping `along` between the taps.
template <class Sample, class Form>
void ConvolveBand(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes, ptrdiff_t along, Form form) {
  Vectorized([=] {
    const auto source = RowsOf(src, srcRowBytes);
    const auto destination = RowsOf(dst, dstRowBytes);
    for (int32_t y = 0; y < rows; ++y) {
      const Sample* in = source[y];
      Sample* out = destination[y];
      // `in + x` lies under the output and the taps reach r steps to both sides of it, so src
      // needs that margin in the direction of the pass.
      for (int32_t x = 0; x < cols; ++x) out[x] = form(Taps<Sample>{in + x, along});
    }
  });
}

template <int32_t kRadius>
void ConvolveSymmetricBand(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t along,
                           const int32_t* w, int32_t r) {
  ConvolveBand(src, dst, rows, cols, srcRowBytes, dstRowBytes, along,
               [w, r](Taps<uint8_t> p) { return ConvolveSymmetric<kRadius>(p, w, r); });
}

using SymmetricBand = decltype(&ConvolveSymmetricBand<0>);

template <size_t... kRadii>
constexpr std::array<SymmetricBand, sizeof...(kRadii)> SymmetricBands(
    std::index_sequence<kRadii...>) {
  return {ConvolveSymmetricBand<static_cast<int32_t>(kRadii)>...};
}

// Index 0 is the loop for any radius; 1 to 6 are unrolled for theirs.
constexpr auto kSymmetricBands = SymmetricBands(std::make_index_sequence<kUnrolledRadius + 1>());

template <class Sample>
void ConvolveAlong(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t along) {
  const KernelParameters& kernel = KernelParams();
  const int32_t r = kernel.kernelRadius;
  const int32_t* w = kernel.weights.data();
  if constexpr (std::is_same_v<Sample, uint8_t>) {
    // Only 8 bits look at the symmetry flag. The other depths multiply by each weight, even at
    // radius 0, where a weight of 256 gives (256 * s + 128) >> 8 = s.
    ConvolveAlong8(src, dst, rows, cols, srcRowBytes, dstRowBytes, along,
                   {w, static_cast<size_t>(2 * r + 1)}, kernel.kernelSymmetric);
  } else {
    if (rows < 1 || cols < 1) return;
    ConvolveBand(src, dst, rows, cols, srcRowBytes, dstRowBytes, along,
                 [w, r](Taps<Sample> p) { return Convolve(p, w, r); });
  }
}

bool IsSymmetric(const int32_t* weights, int32_t r) {
  for (int32_t i = 0; i < r; ++i) {
    if (weights[i] != weights[2 * r - i]) return false;
  }
  return true;
}

}  // namespace

void ConvolveAlong8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t along,
                    std::span<const int32_t> weights, bool symmetric) {
  if (rows < 1 || cols < 1) return;
  // The count is odd, so halving it drops the centre: 7 weights give radius 3.
  const auto r = static_cast<int32_t>(weights.size() / 2);
  const int32_t* w = weights.data();
  // The single weight is not read here, so its value has no effect on the copy.
  if (r == 0) return kPixelRoutines.copyPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes);
  if (symmetric) {
    // Radius 0 has returned above, so entry 0 serves only radii beyond 6.
    const auto band = kSymmetricBands[r <= kUnrolledRadius ? r : 0];
    return band(src, dst, rows, cols, srcRowBytes, dstRowBytes, along, w, r);
  }
  ConvolveBand(src, dst, rows, cols, srcRowBytes, dstRowBytes, along,
               [w, r](Taps<uint8_t> p) { return Convolve(p, w, r); });
}

void GetKernelLimits(uint16_t& maxTaps, uint32_t& weightSum) {
  maxTaps = kMaxKernelTaps;
  weightSum = kKernelWeightSum;
}

void SetSeparableKernel(const int32_t* weights, int32_t r) {
  KernelParameters& kernel = KernelParams();
  const int32_t taps = 2 * r + 1;
  // Compares just the first 2r + 1 weights; those behind them may be left over from a longer
  // kernel, which is why readers must stop at kernelRadius.
  if (r == kernel.kernelRadius && std::equal(weights, weights + taps, kernel.weights.begin())) {
    return;
  }
  kernel.kernelRadius = r;
  std::copy(weights, weights + taps, kernel.weights.begin());
  // The flag is computed only when a different kernel is stored. Code that edits the weights in
  // place keeps the old flag, and a wrong `true` would make the 8-bit loops ignore the second half
  // of the weights.
  kernel.kernelSymmetric = r < 1 || IsSymmetric(weights, r);
}

template <class Sample>
void ConvolveRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes) {
  ConvolveAlong(src, dst, rows, cols, srcRowBytes, dstRowBytes, 1);
}

template <class Sample>
void ConvolveColumns(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ConvolveAlong(src, dst, rows, cols, srcRowBytes, dstRowBytes, StepInSamples<Sample>(srcRowBytes));
}

template <class Sample>
void ConvolveSeparable(const FilterKernelTable& kernels, const Sample* src, Sample* dst,
                       int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  if (rows < 1 || cols < 1) return;
  const KernelParameters& parameters = KernelParams();
  const int32_t r = parameters.kernelRadius;
  // Must hold rows + 2r rows at the source's step: the rows pass starts r rows above the piece and
  // ends r rows below it, so that the columns pass finds its margin already filtered.
  auto* scratch = static_cast<Sample*>(parameters.scratch[0]);
  ConvolveRowsOf<Sample>(kernels)(SampleAt(src, srcRowBytes, -r, 0), scratch, rows + 2 * r, cols,
                                  srcRowBytes, srcRowBytes);
  TestAbortBetweenSteps();
  // The first output lies r rows into the scratch. This pass reads the scratch alone, so the
  // source is no longer needed once the rows pass is done.
  ConvolveColumnsOf<Sample>(kernels)(SampleAt(scratch, srcRowBytes, r, 0), dst, rows, cols,
                                     srcRowBytes, dstRowBytes);
}

// The header declares both passes through RowKernel, so the definitions above must keep that
// function type. Their bodies are visible only here, so a further depth needs its own line in this
// list.
template RowKernel<uint8_t> ConvolveRows<uint8_t>;
template RowKernel<uint16_t> ConvolveRows<uint16_t>;
template RowKernel<float> ConvolveRows<float>;
template RowKernel<uint8_t> ConvolveColumns<uint8_t>;
template RowKernel<uint16_t> ConvolveColumns<uint16_t>;
template RowKernel<float> ConvolveColumns<float>;
template void ConvolveSeparable<uint8_t>(const FilterKernelTable&, const uint8_t*, uint8_t*,
                                         int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void ConvolveSeparable<uint16_t>(const FilterKernelTable&, const uint16_t*, uint16_t*,
                                          int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void ConvolveSeparable<float>(const FilterKernelTable&, const float*, float*, int32_t,
                                       int32_t, ptrdiff_t, ptrdiff_t);

}  // namespace gvf
