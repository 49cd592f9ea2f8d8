#pragma once

// Between 32-bit floats and the other forms in which files store floating-point samples, all in the
// machine's byte order and at any alignment.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

using FloatFormatConversion = void(const void* src, void* dst, int32_t rows, int32_t cols,
                                   ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                   ptrdiff_t srcColBytes, ptrdiff_t dstColBytes);

FloatFormatConversion ConvertDoubleToFloat;

// Halves have a sign, 5 bits of exponent and 10 of mantissa. Narrowing rounds ties away from zero;
// what is too large becomes infinity, and what is too small +0, whatever its sign.
FloatFormatConversion ConvertHalfToFloat;
FloatFormatConversion ConvertFloatToHalf;

// Three bytes hold a sign, 7 bits of exponent biased by 63 and 16 of mantissa. Narrowing truncates;
// what is too large gets all bits of exponent and mantissa set, and what is too small becomes zero.
FloatFormatConversion ConvertFloatTo24;
FloatFormatConversion Convert24ToFloat;

}  // namespace gvf::routines
