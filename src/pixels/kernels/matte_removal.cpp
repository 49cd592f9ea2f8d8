/*
 * Recovers, in place, colours that were blended with a matte, by stretching each sample's distance
 * from the matte by full / alpha. The single template walks row by row and, within a row, plane by
 * plane against the same alpha row; the instantiations at the end supply the six forms the header
 * names.
 */
#include "pixels/kernels/matte_removal.h"

#include <algorithm>

#include "pixels/kernels/range_division.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {

template <class Sample, int Channels>
void RemoveMatteColor(Sample* const* planes, const Sample* alpha, const Sample* matte, int32_t rows,
                      int32_t cols, ptrdiff_t colourRowBytes, ptrdiff_t alphaRowBytes) {
  constexpr int32_t kFull = SampleTraits<Sample>::kFull;
  const RangeDivision<Sample> divide;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* a = RowAt(alpha, y, alphaRowBytes);
    for (int k = 0; k < Channels; ++k) {
      Sample* c = RowAt(planes[k], y, colourRowBytes);
      const int32_t m = matte[k];
      for (int32_t x = 0; x < cols; ++x) {
        // Besides leaving these samples alone, the test keeps an alpha of 0 from reaching the
        // division.
        if (a[x] == 0 || a[x] == kFull || c[x] == m) continue;
        if (c[x] > m) {
          // Both branches divide a positive distance and then clamp. With 8 bits, matte 100,
          // sample 150 and alpha 128, 50 * 255 / 128 is about 100, giving 200; at alpha 50 the
          // result would pass 255 and is held there.
          c[x] = std::min(kFull, m + divide(c[x] - m, a[x]));
        } else {
          c[x] = std::max(0, m - divide(m - c[x], a[x]));
        }
      }
    }
  }
}

// The header only declares the template, so a channel count not instantiated here fails to link.
template void RemoveMatteColor<uint8_t, 1>(uint8_t* const*, const uint8_t*, const uint8_t*, int32_t,
                                           int32_t, ptrdiff_t, ptrdiff_t);
template void RemoveMatteColor<uint8_t, 3>(uint8_t* const*, const uint8_t*, const uint8_t*, int32_t,
                                           int32_t, ptrdiff_t, ptrdiff_t);
template void RemoveMatteColor<uint8_t, 4>(uint8_t* const*, const uint8_t*, const uint8_t*, int32_t,
                                           int32_t, ptrdiff_t, ptrdiff_t);
template void RemoveMatteColor<uint16_t, 1>(uint16_t* const*, const uint16_t*, const uint16_t*,
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void RemoveMatteColor<uint16_t, 3>(uint16_t* const*, const uint16_t*, const uint16_t*,
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void RemoveMatteColor<uint16_t, 4>(uint16_t* const*, const uint16_t*, const uint16_t*,
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);

}  // namespace gvf::kernels
