#pragma once

// Inversion, and mapping through tables. Source and destination may be the same plane.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// Full scale minus the sample.
void InvertBytes(const uint8_t* src, uint8_t* dst, int32_t count);

template <class Sample>
void InvertPlaneOf(const Sample* src, Sample* dst, int32_t rows, int32_t cols,
                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& InvertPlane = InvertPlaneOf<uint8_t>;
inline constexpr auto& InvertPlane16 = InvertPlaneOf<uint16_t>;
inline constexpr auto& InvertPlaneFloat = InvertPlaneOf<float>;

void MapBytes(const uint8_t* src, uint8_t* dst, int32_t count, const uint8_t table[256]);
void MapPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const uint8_t table[256]);
inline constexpr auto& MapPlaneThroughTable = MapPlane;

// Maps the first three bytes of every 4-byte pixel, in place.
void MapPixelBytes3(uint8_t* pixels, int32_t rows, int32_t cols, const uint8_t table[256],
                    ptrdiff_t rowBytes);

// Samples of 0..65535 through a curve with a point at every 257th value. The fraction between two
// points is taken in 255ths, so the identity curve maps 256 to 258.
void ApplyCurve16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                  ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const uint16_t table[257]);

// Samples of 0..32768 through a curve with a point at every eighth value.
void ApplyCurve16Fine(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const uint16_t table[4097]);

}  // namespace gvf::routines
