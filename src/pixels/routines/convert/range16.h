#pragma once

// Changes to the range of 16-bit samples, in place. Strides are in samples.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// From 0..oldMax to 0..newMax, halves rounded up; a sample above oldMax becomes newMax.
void Rescale16(uint16_t* samples, uint16_t oldMax, uint16_t newMax, int32_t rows, int32_t cols,
               ptrdiff_t rowBytes);
void Rescale16Strided(uint16_t* samples, uint16_t oldMax, uint16_t newMax, int32_t rows,
                      int32_t cols, ptrdiff_t stride, ptrdiff_t rowBytes);

// To at most 32768.
void Pin16(uint16_t* samples, int32_t rows, int32_t cols, ptrdiff_t rowBytes);

// Between 0..32768 and the signed -32768..32767. Every unsigned value survives the round trip.
void ConvertUnsigned16ToSigned(uint16_t* samples, int16_t stride, int32_t count);
void ConvertSigned16ToUnsigned(uint16_t* samples, int16_t stride, int32_t count);

void Halve16(uint16_t* samples, int16_t stride, int32_t count);

}  // namespace gvf::routines
