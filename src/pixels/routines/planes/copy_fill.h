#pragma once

// Copies and constant fills. Samples are moved bit for bit and need no alignment. A stride is the
// distance between the samples of a row, in samples.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {
namespace routines {

void CopyBytes(const void* src, void* dst, size_t count);
// Rows move from the top down, each as one overlapping-safe move: the planes may be the same,
// apart, or overlap with the destination not after the source, as when rows slide up within one
// buffer.
void CopyPlane(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes);

// Row steps are in samples here. A source stride of 0 spreads one sample over each row.
template <class Sample>
void CopyStrided(const void* src, void* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowSamples,
                 ptrdiff_t dstRowSamples, ptrdiff_t srcStride, ptrdiff_t dstStride);
inline constexpr auto& CopyPlaneStrided = CopyStrided<uint8_t>;
inline constexpr auto& CopyPlaneStrided16 = CopyStrided<uint16_t>;
inline constexpr auto& CopyPlaneStrided32 = CopyStrided<uint32_t>;

void FillBytes(void* dst, size_t count, uint8_t value);
void FillQuadRun(void* dst, uint32_t count, uint8_t byte0, uint8_t byte1, uint8_t byte2,
                 uint8_t byte3);
void FillRun64(void* dst, uint32_t count, const uint32_t value[2]);
void OrRun32(uint32_t* dst, uint32_t count, uint32_t bits);

template <class Sample>
void FillRunOf(void* dst, int32_t count, Sample value);
inline constexpr auto& FillRun16 = FillRunOf<uint16_t>;
inline constexpr auto& FillRun32 = FillRunOf<uint32_t>;
inline constexpr auto& FillRunFloat = FillRunOf<float>;

template <class Sample>
void FillPlaneOf(void* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes, Sample value);
inline constexpr auto& FillPlane = FillPlaneOf<uint8_t>;
inline constexpr auto& FillPlane16 = FillPlaneOf<uint16_t>;
inline constexpr auto& FillPlane32 = FillPlaneOf<uint32_t>;
inline constexpr auto& FillPlaneFloat = FillPlaneOf<float>;

template <class Sample>
void FillStrided(void* dst, int32_t rows, int32_t cols, ptrdiff_t rowBytes, ptrdiff_t stride,
                 Sample value);
inline constexpr auto& FillPlaneStrided = FillStrided<uint8_t>;
inline constexpr auto& FillPlaneStrided16 = FillStrided<uint16_t>;
inline constexpr auto& FillPlaneStrided32 = FillStrided<uint32_t>;

}  // namespace routines

// The same fills for callers outside the table, with the destination last.
void Fill32Rect(int32_t rows, int32_t cols, uint32_t value, ptrdiff_t rowBytes, void* dst);
void FillWords32(int32_t count, uint32_t value, void* dst);
void Fill8Rect(int32_t rows, int32_t cols, uint8_t value, ptrdiff_t rowBytes, void* dst);
void Fill8Row(int32_t count, uint8_t value, void* dst);
// Only the size of `area` counts.
void Fill8Area(const GRect& area, uint8_t value, ptrdiff_t rowBytes, ptrdiff_t stride, void* dst);

}  // namespace gvf
