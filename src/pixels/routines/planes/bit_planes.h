#pragma once

// Planes of one bit to a pixel, in the order of "bit_access.h". The bit offset is the position of
// each row's first pixel and may be negative. Bits outside the area keep their values.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

void CopyBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t bits,
                  int32_t srcBitOffset, int32_t dstBitOffset, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes);

// `rows` and `cols` are those of the destination.
void TransposeBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       int32_t srcBitStart, int32_t dstBitOffset, ptrdiff_t srcRowBytes,
                       ptrdiff_t dstRowBytes);

using BitPlaneEdit = void(uint8_t* base, int32_t rows, int32_t bits, int32_t bitOffset,
                          ptrdiff_t rowBytes);
BitPlaneEdit ClearBitPlane;
BitPlaneEdit InvertBitPlane;
BitPlaneEdit MirrorBitPlane;  // Left to right.
BitPlaneEdit FlipBitPlane;    // Top to bottom.

// Tells whether the bit was set.
bool TestAndClearBit(uint8_t* bytes, int16_t index);

// The distance from `start` to the first such bit, or -1 when it is not among the next `count`.
int16_t FindSetBit(const uint8_t* bytes, int16_t start, int16_t count);
int16_t FindClearBit(const uint8_t* bytes, int16_t start, int16_t count);

// The sum of the area as 8-bit samples: 255 for every clear bit.
uint32_t SumBitPlane(const uint8_t* base, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                     int32_t bitOffset);

// A set bit becomes 0 and a clear one full scale.
template <class Sample>
void ExpandBits(const uint8_t* bits, Sample* dst, int32_t rows, int32_t cols, int32_t bitOffset,
                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ExpandBitsTo8 = ExpandBits<uint8_t>;
inline constexpr auto& ExpandBitsTo16 = ExpandBits<uint16_t>;
inline constexpr auto& ExpandBitsToFloat = ExpandBits<float>;

// Sets the bits of the samples below half scale and clears the others.
template <class Sample>
void ThresholdToBits(const Sample* src, uint8_t* bits, int32_t rows, int32_t cols,
                     int32_t bitOffset, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ThresholdToBits8 = ThresholdToBits<uint8_t>;
inline constexpr auto& ThresholdToBits16 = ThresholdToBits<uint16_t>;

}  // namespace gvf::routines
