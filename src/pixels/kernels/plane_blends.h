#pragma once

// Blends of kernel-source planes into caller buffers through a mask plane, and between runs of
// source planes. Samples with a mask of 0 are left alone; the 8-bit kernels round by noise as the
// paint kernels of "masked_paint.h" do, the 16-bit ones to nearest.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// The noise byte of each sample's place in the kernel source.
void BlendPlaneThroughMask8(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                            int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes);
// Two noise bytes for each masked sample, those of its place.
void BlendPlaneThroughMaskOpacityRows8(int32_t maskPlane, int32_t srcPlane, int32_t row,
                                       int32_t col, int32_t rows, int32_t cols, uint8_t* dst,
                                       ptrdiff_t dstRowBytes, uint8_t opacity);
void BlendPlaneThroughMaskOpacity8(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                   int32_t rows, int32_t cols, uint8_t* dst, ptrdiff_t dstRowBytes,
                                   uint8_t opacity);
void BlendPlaneThroughMaskOpacity8x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                     int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                     uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes,
                                     uint8_t opacity);
void BlendPlaneThroughMaskOpacity8x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                     int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                     uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                     ptrdiff_t dstRowBytes, uint8_t opacity);

void BlendPlaneThroughMaskRows16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                 int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes);
void BlendPlaneThroughMask16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                             int32_t rows, int32_t cols, uint16_t* dst, ptrdiff_t dstRowBytes);
void BlendPlaneThroughMask16x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row, int32_t col,
                               int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                               uint16_t* dst2, ptrdiff_t dstRowBytes);
void BlendPlaneThroughMask16x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row, int32_t col,
                               int32_t rows, int32_t cols, uint16_t* dst0, uint16_t* dst1,
                               uint16_t* dst2, uint16_t* dst3, ptrdiff_t dstRowBytes);
// The opacity is 0..32768.
void BlendPlaneThroughMaskOpacityRows16(int32_t maskPlane, int32_t srcPlane, int32_t row,
                                        int32_t col, int32_t rows, int32_t cols, uint16_t* dst,
                                        ptrdiff_t dstRowBytes, uint16_t opacity);
void BlendPlaneThroughMaskOpacity16(int32_t maskPlane, int32_t srcPlane, int32_t row, int32_t col,
                                    int32_t rows, int32_t cols, uint16_t* dst,
                                    ptrdiff_t dstRowBytes, uint16_t opacity);
void BlendPlaneThroughMaskOpacity16x3(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                      int32_t col, int32_t rows, int32_t cols, uint16_t* dst0,
                                      uint16_t* dst1, uint16_t* dst2, ptrdiff_t dstRowBytes,
                                      uint16_t opacity);
void BlendPlaneThroughMaskOpacity16x4(int32_t maskPlane, int32_t firstSrcPlane, int32_t row,
                                      int32_t col, int32_t rows, int32_t cols, uint16_t* dst0,
                                      uint16_t* dst1, uint16_t* dst2, uint16_t* dst3,
                                      ptrdiff_t dstRowBytes, uint16_t opacity);

// One mask for all channels: a full mask copies the colours, a partial one takes a noise byte per
// channel, from the bytes of the sample's place.
void BlendColourPlanesThroughMask3(int32_t maskPlane, int32_t firstColourPlane, int32_t row,
                                   int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                   uint8_t* dst1, uint8_t* dst2, ptrdiff_t dstRowBytes);
void BlendColourPlanesThroughMask4(int32_t maskPlane, int32_t firstColourPlane, int32_t row,
                                   int32_t col, int32_t rows, int32_t cols, uint8_t* dst0,
                                   uint8_t* dst1, uint8_t* dst2, uint8_t* dst3,
                                   ptrdiff_t dstRowBytes);

// Source planes first.. blended into destination planes first.. by an opacity 0..255: 0 does
// nothing, 255 copies.
void BlendPlaneRun8(int32_t firstSrcPlane, int32_t firstDstPlane, int32_t planeCount, int32_t row,
                    int32_t col, int32_t rows, int32_t cols, uint8_t opacity);
void BlendPlaneRun16(int32_t firstSrcPlane, int32_t firstDstPlane, int32_t planeCount, int32_t row,
                     int32_t col, int32_t rows, int32_t cols, uint8_t opacity);

}  // namespace gvf::kernels
