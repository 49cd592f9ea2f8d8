/*
 * Moves samples between caller buffers and the planes of the shared kernel source, and converts
 * gray and bitmaps on the way. Each entry point, directly or through StoreBlocks and FetchBlocks,
 * first calls LoadKernelPlanes for the planes it uses and only then touches the source. Block
 * copies and fills follow a 16-bit depth, while the gray and bitmap conversions go through
 * ForEachRow with 8-bit samples.
 */
#include "pixels/kernels/plane_access.h"

#include <algorithm>
#include <array>

#include "pixels/kernels/kernel_settings.h"
#include "pixels/kernels/source_rows.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

constexpr int32_t kWordDepth = 16;

// The width in bytes, which is what CopyPlane is given: 3 columns are 6 bytes at depth 16 and 3 at
// other depths.
size_t RowBytesOf(int32_t cols, int32_t depth) {
  return size_t(cols) * (depth == kWordDepth ? 2 : 1);
}

// Copies between the caller's blocks and consecutive source planes.
template <size_t kPlanes>
void StoreBlocks(int32_t first, int32_t row, int32_t col, int32_t rows, int32_t cols,
                 const std::array<const void*, kPlanes>& buffers, ptrdiff_t bufferRowBytes,
                 int32_t depth) {
  // The loader runs before the source is looked up, and also for an empty block, which returns
  // just after it.
  LoadKernelPlanes(first, kPlanes);
  if (rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  const auto width = static_cast<int32_t>(RowBytesOf(cols, depth));
  for (size_t p = 0; p < kPlanes; ++p) {
    // row and col apply to the source only; a buffer starts with the block's first sample. At
    // depth 16, row 1 and column 2 lie one row step plus 4 bytes into the plane. Widening col
    // first keeps the doubling out of 32 bits.
    uint8_t* block = source.Plane(first + int32_t(p)) + row * source.RowStep() +
                     ptrdiff_t{col} * (depth == kWordDepth ? 2 : 1);
    routines::CopyPlane(buffers[p], block, rows, width, bufferRowBytes, source.RowStep());
  }
}

// The mirror of StoreBlocks: same addressing, but the plane is the origin, so the pointers and the
// two row strides change places.
template <size_t kPlanes>
void FetchBlocks(int32_t first, int32_t row, int32_t col, int32_t rows, int32_t cols,
                 const std::array<void*, kPlanes>& buffers, ptrdiff_t bufferRowBytes,
                 int32_t depth) {
  LoadKernelPlanes(first, kPlanes);
  if (rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  const auto width = static_cast<int32_t>(RowBytesOf(cols, depth));
  for (size_t p = 0; p < kPlanes; ++p) {
    const uint8_t* block = source.Plane(first + int32_t(p)) + row * source.RowStep() +
                           ptrdiff_t{col} * (depth == kWordDepth ? 2 : 1);
    routines::CopyPlane(block, buffers[p], rows, width, source.RowStep(), bufferRowBytes);
  }
}

// Bits count from the high end of each byte: bit 10 is the mask 0x80 >> 2 = 0x20 in byte 1.
bool BitAt(const uint8_t* row, ptrdiff_t bit) { return (row[bit >> 3] & (0x80 >> (bit & 7))) != 0; }

}  // namespace

void StorePlaneBlock(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                     const void* buffer, ptrdiff_t bufferRowBytes, int32_t depth) {
  // The braced list becomes the array of buffers, whose length has to match the template argument.
  StoreBlocks<1>(plane, row, col, rows, cols, {buffer}, bufferRowBytes, depth);
}

void FetchPlaneBlock(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                     void* buffer, ptrdiff_t bufferRowBytes, int32_t depth) {
  FetchBlocks<1>(plane, row, col, rows, cols, {buffer}, bufferRowBytes, depth);
}

void StorePlaneBlocks3(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       const void* buffer0, const void* buffer1, const void* buffer2,
                       ptrdiff_t bufferRowBytes, int32_t depth) {
  // Buffer 0 goes to firstPlane and buffer 2 to firstPlane + 2; they share one row stride and one
  // depth.
  StoreBlocks<3>(firstPlane, row, col, rows, cols, {buffer0, buffer1, buffer2}, bufferRowBytes,
                 depth);
}

void StorePlaneBlocks4(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       const void* buffer0, const void* buffer1, const void* buffer2,
                       const void* buffer3, ptrdiff_t bufferRowBytes, int32_t depth) {
  StoreBlocks<4>(firstPlane, row, col, rows, cols, {buffer0, buffer1, buffer2, buffer3},
                 bufferRowBytes, depth);
}

void FetchPlaneBlocks3(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       void* buffer0, void* buffer1, void* buffer2, ptrdiff_t bufferRowBytes,
                       int32_t depth) {
  FetchBlocks<3>(firstPlane, row, col, rows, cols, {buffer0, buffer1, buffer2}, bufferRowBytes,
                 depth);
}

void FetchPlaneBlocks4(int32_t firstPlane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                       void* buffer0, void* buffer1, void* buffer2, void* buffer3,
                       ptrdiff_t bufferRowBytes, int32_t depth) {
  FetchBlocks<4>(firstPlane, row, col, rows, cols, {buffer0, buffer1, buffer2, buffer3},
                 bufferRowBytes, depth);
}

void FillPlane(int32_t plane, uint8_t value) {
  LoadKernelPlanes(plane, 1);
  const KernelSource& source = CurrentKernelSource();
  if (source.depth == kWordDepth) {
    // Adding 127 rounds to nearest: 255 gives exactly 32768, 1 gives 129 and 128 gives 16448.
    const auto sample = static_cast<uint16_t>((value * kFull16 + 127) / kFull8);
    uint16_t* first = reinterpret_cast<uint16_t*>(source.Plane(plane));
    // planeStride counts bytes, so half of it is the number of 16-bit samples. Row padding is
    // filled along with the rest.
    std::fill_n(first, source.planeStride / 2, sample);
  } else {
    routines::FillBytes(source.Plane(plane), source.planeStride, value);
  }
}

void LuminanceToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                      const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                      ptrdiff_t callerRowBytes) {
  LoadKernelPlanes(plane, 1);
  // ForEachRow steps the source row and one caller plane, red. The lambda finds the green and blue
  // rows from y, so the three planes must share callerRowBytes.
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, red, callerRowBytes,
                      [&](int32_t y, uint8_t* out, const uint8_t* r) {
                        const uint8_t* g = green + y * callerRowBytes;
                        const uint8_t* b = blue + y * callerRowBytes;
                        for (int32_t x = 0; x < cols; ++x) {
                          out[x] = static_cast<uint8_t>(GrayOfRGB(r[x], g[x], b[x]));
                        }
                      });
}

void WeightedLuminanceToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                              const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                              const uint8_t* alpha, ptrdiff_t callerRowBytes) {
  LoadKernelPlanes(plane, 1);
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, red, callerRowBytes,
                      [&](int32_t y, uint8_t* out, const uint8_t* r) {
                        const uint8_t* g = green + y * callerRowBytes;
                        const uint8_t* b = blue + y * callerRowBytes;
                        // Alpha is laid out like the colours, with the same row stride and its
                        // first sample at the block's corner.
                        const uint8_t* a = alpha + y * callerRowBytes;
                        for (int32_t x = 0; x < cols; ++x) {
                          const int32_t gray = GrayOfRGB(r[x], g[x], b[x]);
                          // A rounded division by 255 in shifts: gray 200 with alpha 128 gives
                          // 25728, then (25728 + 100) >> 8 = 100. Alpha 255 leaves the gray as it
                          // is.
                          const int32_t product = gray * a[x] + 128;
                          out[x] = static_cast<uint8_t>((product + (product >> 8)) >> 8);
                        }
                      });
}

void BitmapToPlane(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                   const uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes) {
  LoadKernelPlanes(plane, 1);
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, bitmap, bitmapRowBytes,
                      [&](int32_t, uint8_t* out, const uint8_t* bits) {
                        for (int32_t x = 0; x < cols; ++x) {
                          // bitOffset applies anew in each row, so the block may start inside a
                          // byte. With an offset of 6, column 2 reads bit 8, the high bit of the
                          // second byte.
                          out[x] = BitAt(bits, ptrdiff_t{bitOffset} + x) ? 0 : kFull8;
                        }
                      });
}

void PlaneToBitmap(int32_t plane, int32_t row, int32_t col, int32_t rows, int32_t cols,
                   uint8_t* bitmap, int32_t bitOffset, ptrdiff_t bitmapRowBytes) {
  LoadKernelPlanes(plane, 1);
  ForEachRow<uint8_t>({plane, row, col}, rows, cols, bitmap, bitmapRowBytes,
                      [&](int32_t, const uint8_t* in, uint8_t* bits) {
                        for (int32_t x = 0; x < cols; ++x) {
                          const ptrdiff_t bit = ptrdiff_t{bitOffset} + x;
                          const auto mask = static_cast<uint8_t>(0x80 >> (bit & 7));
                          // Changes one bit and keeps the others, so bits beside the block in its
                          // first and last bytes survive. A sample of 127 sets the bit and 128
                          // clears it, which turns the 0 and 255 written by BitmapToPlane back
                          // into the same bits.
                          bits[bit >> 3] =
                              in[x] < 128 ? bits[bit >> 3] | mask : bits[bit >> 3] & ~mask;
                        }
                      });
}

}  // namespace gvf::kernels
