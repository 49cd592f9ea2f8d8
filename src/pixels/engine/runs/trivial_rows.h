#pragma once

// The rows that the filter runs put in place of a kernel that has nothing to compute: with an
// empty margin a blur or an unsharp mask is a copy, and a high pass is the middle value.

#include <cstddef>
#include <cstdint>

#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

inline constexpr uint8_t kMiddle8 = 128;
inline constexpr uint16_t kMiddle16 = 16384;
inline constexpr float kMiddleF = 0.5F;

// Row kernels that copy their source rows.
RowKernel<uint8_t> CopyRowsTrivial8;
RowKernel<uint16_t> CopyRowsTrivial16;
RowKernel<float> CopyRowsTrivialF;

// Fill rows of the destination with the middle value of the depth.
void FillRowsMid8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
void FillRowsMid16(uint16_t* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
void FillRowsMidF(float* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes);

}  // namespace gvf
