/*
 * Combines a plane with its blurred copy, sample by sample, for high-pass and unsharp results, and
 * moves the difference of two planes through a signed 16-bit plane. High-pass, offset and
 * two-plane unsharp go through one row loop that overwrites the blurred plane, so the caller loses
 * the blur; the three-plane form writes to a separate target. The unsharp steps read amount and
 * threshold from the shared kernel parameters once per call, so those must be set beforehand.
 * Integer results are clamped to the depth's range, float results are not.
 */
#include "pixels/neighborhood/combine/combine_rows.h"

#include <algorithm>

#include "pixels/neighborhood/kernel_parameters.h"

namespace gvf {
namespace {

// Fraction bits of the 16-bit amount. The factor 4096 in Unsharp<uint16_t> is 1 << 12 and has to
// change along with this.
constexpr int kAmountBits = 12;
constexpr int32_t kAmountHalf = 1 << (kAmountBits - 1);

// v less t toward 0, or 0 within the threshold.
template <class Value>
constexpr Value Shape(Value v, Value t) {
  // Subtracting the threshold avoids a jump at its edge: with t = 3, a v of 3 gives 0, 4 gives 1
  // and -5 gives -2.
  return v > t ? v - t : v < -t ? v + t : Value{0};
}

template <class Sample>
constexpr Sample Clamped(int32_t value) {
  // Clamping comes before the narrowing cast, which would otherwise wrap: -3 would turn into 253
  // in 8 bits.
  return static_cast<Sample>(std::clamp<int32_t>(value, 0, SampleTraits<Sample>::kFull));
}

// The unsharp step of one depth: the source less the shaped difference (blurred - source).
template <class Sample>
struct Unsharp;

// Without a table from the parameters, one is built from their amount and threshold.
template <>
struct Unsharp<uint8_t> {
  Unsharp() {
    const KernelParameters& parameters = KernelParams();
    if (parameters.sharpenTable) {
      table = *parameters.sharpenTable;
    } else {
      BuildSharpenTable(static_cast<int32_t>(parameters.p2), static_cast<int32_t>(parameters.p3),
                        table);
    }
  }
  uint8_t operator()(uint8_t base, uint8_t source, uint8_t blurred) const {
    // blurred - source can be negative, so kFull8 shifts the lowest difference to index 0. The
    // table already holds amount and threshold.
    return Clamped<uint8_t>(base - table[blurred - source + kFull8]);
  }
  SharpenTable table;
};

template <>
struct Unsharp<uint16_t> {
  // The amount is a percentage, so 150 becomes 6144; the product is taken in 64 bits before the
  // division. The threshold is given in 8-bit levels and scaled so that 255 becomes 32768 and 3
  // becomes 386.
  Unsharp()
      : amount(static_cast<int32_t>(int64_t{KernelParams().p2} * 4096 / 100)),
        threshold((static_cast<int32_t>(KernelParams().p3) * 257 + 1) >> 1) {}
  uint16_t operator()(uint16_t base, uint16_t source, uint16_t blurred) const {
    // Adding half before the shift rounds to nearest, halves upward: at amount 6144 a difference
    // of 3 gives 5 and -3 gives -4. The threshold then applies to the scaled difference, not the
    // raw one.
    const int32_t scaled = ((blurred - source) * amount + kAmountHalf) >> kAmountBits;
    return Clamped<uint16_t>(base - Shape(scaled, threshold));
  }
  int32_t amount;
  int32_t threshold;
};

template <>
struct Unsharp<float> {
  Unsharp()
      : amount(static_cast<float>(KernelParams().p2 * 0.01)),
        threshold(static_cast<float>(KernelParams().p3 / 255.0)) {}
  float operator()(float base, float source, float blurred) const {
    const float scaled = (blurred - source) * amount;
    // No clamp here, so overshoot below 0 or above full scale stays in the plane.
    return static_cast<float>(double{base} - Shape(scaled, threshold));
  }
  float amount;
  float threshold;
};

// apply takes the source sample first and the blurred one second; swapping them flips the sign of
// each difference. Strides are in bytes, not samples.
template <class Sample, class Apply>
GVF_VECTORIZED void TwoPlanes(const Sample* source, Sample* blurred, int32_t rows, int32_t cols,
                              ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes, Apply apply) {
  const auto in = RowsOf(source, sourceRowBytes);
  const auto out = RowsOf(blurred, blurredRowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* s = in[y];
    Sample* b = out[y];
    for (int32_t x = 0; x < cols; ++x) b[x] = apply(s[x], b[x]);
  }
}

}  // namespace

template <class Sample>
void HighPassRows(const Sample* source, Sample* blurred, int32_t rows, int32_t cols,
                  ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes) {
  TwoPlanes(source, blurred, rows, cols, sourceRowBytes, blurredRowBytes,
            [](Sample s, Sample b) -> Sample {
              if constexpr (std::is_same_v<Sample, float>) {
                return s - b + SampleTraits<float>::kHalf;
              } else {
                // Equal samples give kHalf, and differences too large for either side of it
                // saturate.
                return Clamped<Sample>(s - b + SampleTraits<Sample>::kHalf);
              }
            });
}

void OffsetDifferenceRows8(const uint8_t* source, uint8_t* blurred, int32_t rows, int32_t cols,
                           ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes, int32_t offset) {
  TwoPlanes(source, blurred, rows, cols, sourceRowBytes, blurredRowBytes,
            [offset](uint8_t s, uint8_t b) { return Clamped<uint8_t>(s - b + offset); });
}

template <class Sample>
void UnsharpRows(const Sample* source, Sample* blurred, int32_t rows, int32_t cols,
                 ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes) {
  // Returning first keeps an empty area from reading the parameters or building a table.
  if (rows < 1 || cols < 1) return;
  // The capture is built once, before the row loop. The source sample serves as the base too.
  TwoPlanes(source, blurred, rows, cols, sourceRowBytes, blurredRowBytes,
            [unsharp = Unsharp<Sample>()](Sample s, Sample b) { return unsharp(s, s, b); });
}

template <class Sample>
void UnsharpRowsThreePlane(const Sample* source, const Sample* blurred, Sample* target,
                           int32_t rows, int32_t cols, ptrdiff_t sourceRowBytes,
                           ptrdiff_t blurredRowBytes, ptrdiff_t targetRowBytes) {
  if (rows < 1 || cols < 1) return;
  const Unsharp<Sample> unsharp;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* s = RowAt(source, y, sourceRowBytes);
    const Sample* b = RowAt(blurred, y, blurredRowBytes);
    Sample* t = RowAt(target, y, targetRowBytes);
    // The target is both base and output, so the sharpening lands on what it already holds: at 100
    // percent and threshold 0, target 1000, source 500 and blurred 400 give 1100.
    for (int32_t x = 0; x < cols; ++x) t[x] = unsharp(t[x], s[x], b[x]);
  }
}

template <class Sample>
void DifferenceRows(const Sample* first, const Sample* second, int16_t* difference, int32_t rows,
                    int32_t cols, ptrdiff_t firstRowBytes, ptrdiff_t secondRowBytes,
                    ptrdiff_t differenceRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* a = RowAt(first, y, firstRowBytes);
    const Sample* b = RowAt(second, y, secondRowBytes);
    int16_t* out = RowAt(difference, y, differenceRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // The sign is second less first. 8-bit differences fit as they are; a 16-bit one of 32768 is
      // held at 32767, where a bare cast would wrap it negative.
      out[x] = static_cast<int16_t>(std::clamp<int32_t>(b[x] - a[x], INT16_MIN, INT16_MAX));
    }
  }
}

template <class Sample>
void AddDifferenceRows(const int16_t* difference, Sample* plane, int32_t rows, int32_t cols,
                       ptrdiff_t differenceRowBytes, ptrdiff_t planeRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    const int16_t* d = RowAt(difference, y, differenceRowBytes);
    Sample* out = RowAt(plane, y, planeRowBytes);
    // Adding a difference to the plane that was its first operand gives back the second, wherever
    // the difference was not clamped.
    for (int32_t x = 0; x < cols; ++x) out[x] = Clamped<Sample>(out[x] + d[x]);
  }
}

// The template bodies live in this source file, so other sources can link only to the depths
// instantiated here. The three-plane unsharp has no 8-bit instance, and the difference pair has no
// float one.
template void HighPassRows<uint8_t>(const uint8_t*, uint8_t*, int32_t, int32_t, ptrdiff_t,
                                    ptrdiff_t);
template void HighPassRows<uint16_t>(const uint16_t*, uint16_t*, int32_t, int32_t, ptrdiff_t,
                                     ptrdiff_t);
template void HighPassRows<float>(const float*, float*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void UnsharpRows<uint8_t>(const uint8_t*, uint8_t*, int32_t, int32_t, ptrdiff_t,
                                   ptrdiff_t);
template void UnsharpRows<uint16_t>(const uint16_t*, uint16_t*, int32_t, int32_t, ptrdiff_t,
                                    ptrdiff_t);
template void UnsharpRows<float>(const float*, float*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void UnsharpRowsThreePlane<uint16_t>(const uint16_t*, const uint16_t*, uint16_t*, int32_t,
                                              int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t);
template void UnsharpRowsThreePlane<float>(const float*, const float*, float*, int32_t, int32_t,
                                           ptrdiff_t, ptrdiff_t, ptrdiff_t);
template void DifferenceRows<uint8_t>(const uint8_t*, const uint8_t*, int16_t*, int32_t, int32_t,
                                      ptrdiff_t, ptrdiff_t, ptrdiff_t);
template void DifferenceRows<uint16_t>(const uint16_t*, const uint16_t*, int16_t*, int32_t, int32_t,
                                       ptrdiff_t, ptrdiff_t, ptrdiff_t);
template void AddDifferenceRows<uint8_t>(const int16_t*, uint8_t*, int32_t, int32_t, ptrdiff_t,
                                         ptrdiff_t);
template void AddDifferenceRows<uint16_t>(const int16_t*, uint16_t*, int32_t, int32_t, ptrdiff_t,
                                          ptrdiff_t);

}  // namespace gvf
