/*
 * Two loops change a destination plane in place under the control of a second plane: one subtracts
 * with a floor of 0, the other applies a levels stretch. Row steps are in bytes and separate for
 * the two planes.
 */
#include "pixels/kernels/mask_arithmetic.h"

#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::kernels {

void SubtractMask8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t invert) {
  // XOR with 255 equals 255 - s for a byte, so one loop serves both cases.
  const uint8_t flip = invert ? kFull8 : 0;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* s = src + y * srcRowBytes;
    uint8_t* d = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      // Computed as int so that 10 - 30 stays -20 and becomes 0 instead of wrapping.
      const int32_t difference = d[x] - (s[x] ^ flip);
      d[x] = difference < 1 ? 0 : difference;
    }
  }
}

void StretchOutsideMask8(const uint8_t* mask, uint8_t* dst, int32_t rows, int32_t cols,
                         ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes, uint8_t low, uint8_t high) {
  // Also keeps the divisor high - low at 1 or more.
  if (high <= low) return;
  const uint8_t* division = DivisionTable();
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* m = mask + y * maskRowBytes;
    uint8_t* d = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      if (m[x] >= 128) continue;
      if (d[x] >= high) {
        d[x] = kFull8;
      } else if (d[x] <= low) {
        d[x] = 0;
      } else {
        d[x] = Divide255(d[x] - low, high - low, division);
      }
    }
  }
}

}  // namespace gvf::kernels
