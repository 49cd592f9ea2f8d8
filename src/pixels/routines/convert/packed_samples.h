#pragma once

// Layouts whose samples do not fill whole bytes. Samples are packed from the most significant bit.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// Takes samples start, start + step... of each row. `scale` stretches them to 0..255; without it a
// 1-bit sample keeps its place in the byte, and the others come out as plain numbers.
template <int kBits>
void UnpackSamples(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, int32_t start,
                   int32_t step, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, bool scale);
inline constexpr auto& Unpack4BitSamples = UnpackSamples<4>;
inline constexpr auto& Unpack2BitSamples = UnpackSamples<2>;
inline constexpr auto& Unpack1BitSamples = UnpackSamples<1>;

// The same to 0..32768.
void Unpack12BitSamples(const uint8_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                        int32_t start, int32_t step, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

void Unpack4BitRow(const uint8_t* src, uint8_t* dst, int16_t count, int16_t start);
void Unpack2BitRow(const uint8_t* src, uint8_t* dst, int16_t count, int16_t start);

// The bytes must be within the sample range. Spare bits at the end are 0.
void Pack4BitRow(const uint8_t* src, uint8_t* dst, int16_t count);
void Pack2BitRow(const uint8_t* src, uint8_t* dst, int16_t count);

// Big-endian words of a clear bit and five bits each of red, green and blue.
void UnpackRGB555(const uint8_t* words, uint8_t* red, uint8_t* green, uint8_t* blue, int32_t count);
void PackRGB555(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* words,
                int32_t count);

// Each source byte picks one of 256 entries of 8 bytes. The output has no gaps.
void ExpandThroughTable64(const uint8_t* src, void* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t srcColBytes, const void* table);

// dst = 2 * dst + src, modulo 256.
void ShiftInBitPlane(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t rowBytes);

// Between two's complement and offset-128 bytes, either way.
void ToggleSign8(uint8_t* bytes, int16_t step, int32_t count);

}  // namespace gvf::routines
