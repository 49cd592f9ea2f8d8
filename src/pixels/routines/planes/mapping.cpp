/*
 * Passes each sample through a function of its value alone: an inversion, a byte table or a 16-bit
 * curve. Except for MapPixelBytes3, which works in place, the plane functions hand a small
 * callable to the shared row loops, and the byte runs are planes of one row.
 */
#include "pixels/routines/planes/mapping.h"

#include "pixels/routines/row_loops.h"
#include "pixels/routines/tables/fine_table.h"

namespace gvf::routines {

void InvertBytes(const uint8_t* src, uint8_t* dst, int32_t count) {
  InvertPlane(src, dst, 1, count, count, count);
}

template <class Sample>
void InvertPlaneOf(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  using Traits = SampleTraits<Sample>;
  TransformPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes, [](Sample value) {
    // Subtracting in the wider type and narrowing afterwards turns an 8-bit 10 into 245.
    return static_cast<Sample>(typename Traits::Wide{Traits::kFull} - value);
  });
}
template decltype(InvertPlaneOf<uint8_t>) InvertPlaneOf<uint8_t>;
template decltype(InvertPlaneOf<uint16_t>) InvertPlaneOf<uint16_t>;
template decltype(InvertPlaneOf<float>) InvertPlaneOf<float>;

void MapBytes(const uint8_t* src, uint8_t* dst, int32_t count, const uint8_t table[256]) {
  MapPlane(src, dst, 1, count, count, count, table);
}

void MapPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const uint8_t table[256]) {
  // Vectors cannot look bytes up; the strided loop is the unrolled one.
  TransformStrided<uint8_t, uint8_t>(src, dst, rows, cols, srcRowBytes, dstRowBytes, 1, 1,
                                     [table](uint8_t value) { return table[value]; });
}

void MapPixelBytes3(uint8_t* pixels, int32_t rows, int32_t cols, const uint8_t table[256],
                    ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* pixel = RowAt(pixels, y, rowBytes);
    for (int32_t x = 0; x < cols; ++x, pixel += 4) {
      // The fourth byte of each pixel is left as it is.
      for (int i = 0; i < 3; ++i) pixel[i] = table[pixel[i]];
    }
  }
}

void ApplyCurve16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const uint16_t table[257]) {
  TransformPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes, [table](uint16_t value) {
    // Entries lie 257 input steps apart, so the index runs from 0 to 255 and index + 1 stays
    // within the table. The highest input, 65535, is 255 * 257 exactly: its remainder is 0, so
    // table[256] is read for the rise but adds nothing.
    const int32_t index = value / 257;
    // Signed, since a falling curve gives a negative rise. The product below stays within 256 *
    // 65535 and fits in 32 bits.
    const int32_t rise = table[index + 1] - table[index];
    return static_cast<uint16_t>(table[index] + (value % 257 * rise + 127) / 255);
  });
}

void ApplyCurve16Fine(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const uint16_t table[4097]) {
  TransformPlane(src, dst, rows, cols, srcRowBytes, dstRowBytes,
                 [table](uint16_t value) { return LookUpSample(table, value); });
}

}  // namespace gvf::routines
