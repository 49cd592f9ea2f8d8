#pragma once

// Whether planes hold one value, or the same values. An empty plane passes every test, and a NaN
// equals nothing.

#include <cstddef>
#include <cstdint>

namespace gvf {

// What ConstantOfBytes and ConstantOfPlane answer when the bytes differ.
inline constexpr uint16_t kMixedBytes = 0xFFFF;

namespace routines {

bool IsConstantBytes(const uint8_t* bytes, int32_t count, uint8_t value);

template <class Sample>
bool IsConstantPlane(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                     Sample value);
inline constexpr auto& IsConstantPlane8 = IsConstantPlane<uint8_t>;
inline constexpr auto& IsConstantPlane16 = IsConstantPlane<uint16_t>;
inline constexpr auto& IsConstantPlaneFloat = IsConstantPlane<float>;

// The value that all samples share; -1 in the result's type when they differ; 0 when there are
// none.
uint16_t ConstantOfBytes(const uint8_t* bytes, int32_t count);

template <class Sample, class Result>
Result CommonValueOf(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& ConstantOfPlane = CommonValueOf<uint8_t, uint16_t>;
inline constexpr auto& ConstantOfPlane16 = CommonValueOf<uint16_t, int32_t>;
inline constexpr auto& ConstantOfPlaneFloat = CommonValueOf<float, float>;

bool PlanesEqual(const void* a, const void* b, int32_t rows, int32_t cols, ptrdiff_t aRowBytes,
                 ptrdiff_t bRowBytes);

}  // namespace routines
}  // namespace gvf
