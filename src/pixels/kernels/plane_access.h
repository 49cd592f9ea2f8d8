#pragma once

// Kernels that move blocks between caller buffers and planes of the kernel source, fill planes and
// convert into and out of them. Each calls the row-loader hook for the planes it touches first.
// A depth of 16 moves 16-bit samples, any other bytes.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

void StorePlaneBlock(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                     const void* buffer, ptrdiff_t bufferRowBytes, int32_t depth);
void FetchPlaneBlock(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                     void* buffer, ptrdiff_t bufferRowBytes, int32_t depth);
// The same for planes first, first + 1, ...
void StorePlaneBlocks3(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       const void* buffer0, const void* buffer1, const void* buffer2,
                       ptrdiff_t bufferRowBytes, int32_t depth);
void StorePlaneBlocks4(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       const void* buffer0, const void* buffer1, const void* buffer2,
                       const void* buffer3, ptrdiff_t bufferRowBytes, int32_t depth);
void FetchPlaneBlocks3(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       void* buffer0, void* buffer1, void* buffer2, ptrdiff_t bufferRowBytes,
                       int32_t depth);
void FetchPlaneBlocks4(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       void* buffer0, void* buffer1, void* buffer2, void* buffer3,
                       ptrdiff_t bufferRowBytes, int32_t depth);

// The whole plane, all plane-stride bytes of it; at 16 bits the value is scaled to 0..32768.
void FillPlane(int32_t plane, uint8_t value);

// The gray of three caller planes into the source block.
void LuminanceToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                      const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                      ptrdiff_t callerRowBytes);
// The same, multiplied by a fourth plane.
void WeightedLuminanceToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                              const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                              const uint8_t* alpha, ptrdiff_t callerRowBytes);

// A set bit is black: it becomes 0 in the plane, a clear bit 255; and back, below 128 setting it.
void BitmapToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                   const uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes);
void PlaneToBitmap(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                   uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes);

}  // namespace gvf::kernels
