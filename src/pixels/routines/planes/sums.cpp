/*
 * Adds up planes row by row. The plain, mapped, strided and counting totals share one loop and
 * differ in the term that they add for a sample; the masked total has its own loop, since it
 * updates two results. The templates are defined here and not in the header, so each sample type
 * in use needs its explicit instantiation below.
 */
#include "pixels/routines/planes/sums.h"

#include <type_traits>

#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

// Adds term(row, x) over the plane, where x runs from 0 to cols - 1 and the term does the
// indexing. An empty plane gives 0, and a row step of 0 adds the same row again each time.
template <class Sum, class Sample, class Term>
Sum SumTerms(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes, Term term) {
  return Vectorized([=] {
    Sum sum = 0;
    for (int32_t y = 0; y < rows; ++y) {
      const Sample* row = RowAt(plane, y, rowBytes);
      for (ptrdiff_t x = 0; x < cols; ++x) sum += term(row, x);
    }
    return sum;
  });
}

}  // namespace

template <class Sample, class Sum>
Sum SumPlane(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  return SumTerms<Sum>(plane, rows, cols, rowBytes,
                       [](const Sample* row, ptrdiff_t x) { return row[x]; });
}
template decltype(SumPlane<uint8_t, uint32_t>) SumPlane<uint8_t, uint32_t>;
// 65537 samples of 65535 come to 2^32 - 1, the largest total that fits; one more wraps round.
template decltype(SumPlane<uint16_t, uint32_t>) SumPlane<uint16_t, uint32_t>;
template decltype(SumPlane<float, double>) SumPlane<float, double>;

uint32_t SumMappedPlane8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                         const uint8_t table[256]) {
  return SumTerms<uint32_t>(plane, rows, cols, rowBytes,
                            [table](const uint8_t* row, ptrdiff_t x) { return table[row[x]]; });
}

// Here `cols` counts the samples taken, not the columns that they span: 26 samples at a stride of
// 3 reach column 75.
uint32_t SumPlaneStrided8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t stride,
                          ptrdiff_t rowBytes) {
  if (stride == 1) return SumPlane8(plane, rows, cols, rowBytes);
  return SumTerms<uint32_t>(plane, rows, cols, rowBytes,
                            [stride](const uint8_t* row, ptrdiff_t x) { return row[x * stride]; });
}

template <class Sample>
uint32_t CountNonZero(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  // The comparison gives 0 or 1, so the sum of the terms is the count.
  return SumTerms<uint32_t>(plane, rows, cols, rowBytes,
                            [](const Sample* row, ptrdiff_t x) { return row[x] != 0; });
}
template decltype(CountNonZero<uint8_t>) CountNonZero<uint8_t>;
template decltype(CountNonZero<uint16_t>) CountNonZero<uint16_t>;

template <class Sample, class Sum>
void AccumulateMasked(const Sample* src, const Sample* mask, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, uint32_t& count, Sum& sum) {
  // Float totals build up in double and are rounded once at the end. In float, adding 1 to
  // 16777216 would change nothing.
  std::conditional_t<std::is_floating_point_v<Sum>, double, Sum> total = sum;
  // Both totals are kept in locals and stored after the loops, so no write to the caller's
  // variables can touch samples while they are being read.
  uint32_t samples = count;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* values = RowAt(src, y, srcRowBytes);
    const Sample* selected = RowAt(mask, y, maskRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      if (selected[x] == 0) continue;
      ++samples;
      total += values[x];
    }
  }
  count = samples;
  sum = static_cast<Sum>(total);
}
template decltype(AccumulateMasked<uint8_t, uint32_t>) AccumulateMasked<uint8_t, uint32_t>;
template decltype(AccumulateMasked<uint16_t, uint32_t>) AccumulateMasked<uint16_t, uint32_t>;
template decltype(AccumulateMasked<float, float>) AccumulateMasked<float, float>;

}  // namespace gvf::routines
