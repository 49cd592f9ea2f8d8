#pragma once

// Between planes, which share a row step, and pixels of four samples. An XRGB pixel is a 0 followed
// by three channels. The 32-bit forms carry floats bit for bit.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

template <class Sample>
void PackXRGB(const Sample* plane0, const Sample* plane1, const Sample* plane2, Sample* dst,
              int32_t rows, int32_t cols, ptrdiff_t planeRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& PackXRGB8 = PackXRGB<uint8_t>;
inline constexpr auto& PackXRGB16 = PackXRGB<uint16_t>;
inline constexpr auto& PackXRGB32 = PackXRGB<uint32_t>;

template <class Sample>
void PackQuad(const Sample* plane0, const Sample* plane1, const Sample* plane2,
              const Sample* plane3, Sample* dst, int32_t rows, int32_t cols,
              ptrdiff_t planeRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& PackQuad8 = PackQuad<uint8_t>;
inline constexpr auto& PackQuad16 = PackQuad<uint16_t>;

template <class Sample>
void UnpackXRGB(const Sample* src, Sample* plane0, Sample* plane1, Sample* plane2, int32_t rows,
                int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t planeRowBytes);
inline constexpr auto& UnpackXRGB8 = UnpackXRGB<uint8_t>;
inline constexpr auto& UnpackXRGB16 = UnpackXRGB<uint16_t>;
inline constexpr auto& UnpackXRGB32 = UnpackXRGB<uint32_t>;

template <class Sample>
void UnpackQuad(const Sample* src, Sample* plane0, Sample* plane1, Sample* plane2, Sample* plane3,
                int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t planeRowBytes);
inline constexpr auto& UnpackQuad8 = UnpackQuad<uint8_t>;
inline constexpr auto& UnpackQuad16 = UnpackQuad<uint16_t>;
inline constexpr auto& UnpackQuad32 = UnpackQuad<uint32_t>;

// PackXRGB8 from samples `step` bytes apart into rows without gaps. An entry of the display table.
void InterleaveThreePlanes(const uint8_t* plane0, const uint8_t* plane1, const uint8_t* plane2,
                           uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t step);

}  // namespace gvf::routines
