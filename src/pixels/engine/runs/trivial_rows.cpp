/*
 * Gives the plane copy and fill routines of the shared table the form of row functions at three
 * sample depths. The copies share one template, while each fill passes on the middle value of its
 * depth.
 */
#include "pixels/engine/runs/trivial_rows.h"

#include "pixels/routines/routine_table.h"

namespace gvf {

namespace {

template <class Sample>
void CopyRows(const Sample* src, Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes) {
  // A zero or negative column count returns here, before it can become a byte width.
  if (cols < 1) return;
  // The copy takes its width in bytes, so 10 float columns become 40. The cast keeps the product
  // signed.
  kPixelRoutines.copyPlane(src, dst, rows, cols * static_cast<int32_t>(sizeof(Sample)), srcRowBytes,
                           dstRowBytes);
}

}  // namespace

void CopyRowsTrivial8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  CopyRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void CopyRowsTrivial16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  CopyRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void CopyRowsTrivialF(const float* src, float* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  CopyRows(src, dst, rows, cols, srcRowBytes, dstRowBytes);
}

void FillRowsMid8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  kPixelRoutines.fillPlane(dst, rows, cols, rowBytes, kMiddle8);
}

// Unlike the copies, the fills pass `cols` on as a count of samples.
void FillRowsMid16(uint16_t* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  kPixelRoutines.fillPlane16(dst, rows, cols, rowBytes, kMiddle16);
}

void FillRowsMidF(float* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  kPixelRoutines.fillPlaneFloat(dst, rows, cols, rowBytes, kMiddleF);
}

}  // namespace gvf
