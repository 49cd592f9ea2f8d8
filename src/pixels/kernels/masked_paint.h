#pragma once

// Kernels that paint a constant into caller buffers through a plane of the kernel source used as a
// mask: 8-bit masks 0..255, 16-bit masks 0..32768, full meaning fully painted. The 8-bit kernels
// move each sample toward its value by a product that noise rounds (see "dithered_product.h"); the
// 16-bit ones round to nearest. Caller strides are in bytes.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// ---- 8-bit ----
// These take the noise byte of each sample's place in the kernel source.
void PaintThroughMask8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value);
// Only raises samples.
void LightenThroughMask8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value);

// The row loops of the channel wrappers take the noise of each painted sample's place: one byte
// without the opacity, two with it. They call no hook of their own.
void PaintThroughMaskRows8(int32_t rows, int32_t plane, int32_t row, int32_t col, int32_t cols,
                           uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value);
void PaintThroughMaskOpacityRows8(int32_t rows, int32_t plane, int32_t row, int32_t col,
                                  int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value,
                                  uint8_t opacity);
void PaintThroughMask8x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                         uint8_t value0, uint8_t value1, uint8_t value2);
void PaintThroughMask8x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                         uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                         ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1, uint8_t value2,
                         uint8_t value3);
void PaintThroughMaskOpacity8(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                              uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value, uint8_t opacity);
void PaintThroughMaskOpacity8x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                                uint8_t value0, uint8_t value1, uint8_t value2, uint8_t opacity);
void PaintThroughMaskOpacity8x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1,
                                uint8_t value2, uint8_t value3, uint8_t opacity);

// ---- 16-bit ----
void PaintThroughMaskRows16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                            uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value);
// The mask is first scaled by the opacity, 0..32768.
void PaintThroughMaskOpacityRows16(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                   int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                                   uint16_t value, uint16_t opacity);
void LightenThroughMask16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value);
// The hook for the mask plane, then the row loop once per destination.
void PaintThroughMask16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                        uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value);
void PaintThroughMask16x3(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, ptrdiff_t dstRowBytes,
                          uint16_t value0, uint16_t value1, uint16_t value2);
void PaintThroughMask16x4(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                          uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, uint16_t* dst3,
                          ptrdiff_t dstRowBytes, uint16_t value0, uint16_t value1, uint16_t value2,
                          uint16_t value3);
void PaintThroughMaskOpacity16(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                               uint16_t* dst, ptrdiff_t dstRowBytes, uint16_t value,
                               uint16_t opacity);
void PaintThroughMaskOpacity16x3(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                 int32_t cols, uint16_t* dst0, uint16_t* dst1, uint16_t* dst2,
                                 ptrdiff_t dstRowBytes, uint16_t value0, uint16_t value1,
                                 uint16_t value2, uint16_t opacity);
void PaintThroughMaskOpacity16x4(int32_t plane, int32_t row, int32_t col, int32_t rows,
                                 int32_t cols, uint16_t* dst0, uint16_t* dst1, uint16_t* dst2,
                                 uint16_t* dst3, ptrdiff_t dstRowBytes, uint16_t value0,
                                 uint16_t value1, uint16_t value2, uint16_t value3,
                                 uint16_t opacity);

// ---- Thresholds ----
// Over all plane-stride bytes: source - threshold where the source exceeds it, else 0.
void SubtractThresholdPlane(int32_t srcPlane, int32_t dstPlane, uint8_t threshold);
// The destination becomes the value where the mask is at least the threshold.
void SetWhereMaskAtLeastRows8(int32_t rows, int32_t cols, int32_t plane, uint8_t threshold,
                              int32_t row, int32_t col, uint8_t* dst, ptrdiff_t dstRowBytes,
                              uint8_t value);
void SetWhereMaskAtLeastRows16(int32_t rows, int32_t cols, int32_t plane, uint16_t threshold,
                               int32_t row, int32_t col, uint16_t* dst, ptrdiff_t dstRowBytes,
                               uint16_t value);
void SetWhereMaskAtLeast8(int32_t plane, uint8_t threshold, int32_t row, int32_t col, int32_t rows,
                          int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes, uint8_t value);
void SetWhereMaskAtLeast8x3(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst0, uint8_t* dst1, uint8_t* dst2,
                            ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1, uint8_t value2);
void SetWhereMaskAtLeast8x4(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst0, uint8_t* dst1, uint8_t* dst2,
                            uint8_t* dst3, ptrdiff_t dstRowBytes, uint8_t value0, uint8_t value1,
                            uint8_t value2, uint8_t value3);
void SetWhereMaskAtLeast16(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                           int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                           uint16_t value);
void SetWhereMaskAtLeast16x3(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                             uint16_t* dst2, ptrdiff_t dstRowBytes, uint16_t value0,
                             uint16_t value1, uint16_t value2);
void SetWhereMaskAtLeast16x4(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                             uint16_t* dst2, uint16_t* dst3, ptrdiff_t dstRowBytes, uint16_t value0,
                             uint16_t value1, uint16_t value2, uint16_t value3);
// Where the mask is at least the threshold, the bit is set when `set` is positive, else cleared.
void ThresholdToBitmap(int32_t plane, uint8_t threshold, int32_t row, int32_t col, int32_t rows,
                       int32_t cols, uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes,
                       int32_t set);
// Where the mask is at least the threshold, samples below the value rise to it.
void RaiseWhereMaskAtLeast8(int32_t plane, uint8_t threshold, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes,
                            uint8_t value);
void RaiseWhereMaskAtLeast16(int32_t plane, uint16_t threshold, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes,
                             uint16_t value);

}  // namespace gvf::kernels
