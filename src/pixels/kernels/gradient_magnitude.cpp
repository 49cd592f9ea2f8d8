/*
 * Replaces the destination with the strongest Sobel gradient found at each pixel. The public
 * templates clear it, then RaiseToGradient goes over each plane and only raises what is there, so
 * one plane or three share the same loop. Because the clearing comes before any reading, the
 * destination must not overlap a source plane.
 */
#include "pixels/kernels/gradient_magnitude.h"

#include <algorithm>
#include <cstdlib>

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::kernels {
namespace {

constexpr int32_t kMaxMagnitude = 255;

// Through the hypotenuse table: hi * sqrt(1 + (lo / hi)^2) without a root.
int32_t Magnitude(int32_t gx, int32_t gy, const std::array<uint16_t, 257>& hypotenuse) {
  const int32_t hi = std::max(std::abs(gx), std::abs(gy));
  const int32_t lo = std::min(std::abs(gx), std::abs(gy));
  if (hi == 0) return 0;
  // lo / hi lies in 0 to 1, so the index runs from 0 to 256, and the entries carry 14 fraction
  // bits. For gradients 30 and 40 the index is 30 * 256 / 40 = 192, the entry for 0.75 is 1.25 *
  // 16384 = 20480, and 20480 * 40 >> 14 gives 50.
  const int64_t length = (int64_t{hypotenuse[lo * 256 / hi]} * hi) >> 14;
  return static_cast<int32_t>(std::min<int64_t>(length, kMaxMagnitude));
}

// Squares in 64 bits: a 16-bit gradient reaches 4 * 32768.
int32_t Magnitude16(int32_t gx, int32_t gy) {
  const uint64_t sum = uint64_t(int64_t{gx} * gx) + uint64_t(int64_t{gy} * gy);
  return static_cast<int32_t>(std::min<uint32_t>(WideSquareRoot(sum), kMaxMagnitude));
}

template <class Sample>
void RaiseToGradient(const Sample* plane, Sample* dst, int32_t rows, int32_t cols,
                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto& hypotenuse = HypotenuseTable();
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* top = RowAt(plane, y - 1, srcRowBytes);
    const Sample* middle = RowAt(plane, y, srcRowBytes);
    const Sample* bottom = RowAt(plane, y + 1, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t gx = (top[x + 1] + 2 * middle[x + 1] + bottom[x + 1]) -
                         (top[x - 1] + 2 * middle[x - 1] + bottom[x - 1]);
      const int32_t gy =
          (bottom[x - 1] + 2 * bottom[x] + bottom[x + 1]) - (top[x - 1] + 2 * top[x] + top[x + 1]);
      const int32_t magnitude =
          sizeof(Sample) == 1 ? Magnitude(gx, gy, hypotenuse) : Magnitude16(gx, gy);
      // The magnitude is at most 255, so it fits either sample type when stored.
      out[x] = std::max<int32_t>(out[x], magnitude);
    }
  }
}

}  // namespace

template <class Sample>
void GradientMax(const Sample* plane, Sample* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  routines::FillPlaneOf<Sample>(dst, rows, cols, dstRowBytes, 0);
  RaiseToGradient(plane, dst, rows, cols, srcRowBytes, dstRowBytes);
}

template <class Sample>
void GradientMaxOf3(const Sample* plane0, const Sample* plane1, const Sample* plane2, Sample* dst,
                    int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  routines::FillPlaneOf<Sample>(dst, rows, cols, dstRowBytes, 0);
  // The order of the planes does not matter: gradients of 10, 80 and 35 at a pixel leave 80.
  for (const Sample* plane : {plane0, plane1, plane2})
    RaiseToGradient(plane, dst, rows, cols, srcRowBytes, dstRowBytes);
}

// The bodies are visible only here, so other sources can link just these two depths, which the
// header's aliases name.
template void GradientMax(const uint8_t*, uint8_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void GradientMax(const uint16_t*, uint16_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void GradientMaxOf3(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t,
                             int32_t, ptrdiff_t, ptrdiff_t);
template void GradientMaxOf3(const uint16_t*, const uint16_t*, const uint16_t*, uint16_t*, int32_t,
                             int32_t, ptrdiff_t, ptrdiff_t);

}  // namespace gvf::kernels
