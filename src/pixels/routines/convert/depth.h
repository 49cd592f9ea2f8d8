#pragma once

// Conversion of planes between the three sample depths, by the rules of ConvertSample.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/environment/noise.h"

namespace gvf::routines {

// With `dither`, a word of the shared noise read at the sample's place in the picture takes the
// place of the rounding; `place` is that of the first sample. The destination may start where the
// source does, with rows no further apart; if it is dithered, with the same row step.
template <class From, class To>
void NarrowPlane(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes, bool dither, NoisePlace place);
inline constexpr auto& Convert16To8 = NarrowPlane<uint16_t, uint8_t>;
inline constexpr auto& ConvertFloatTo8 = NarrowPlane<float, uint8_t>;
inline constexpr auto& ConvertFloatTo16 = NarrowPlane<float, uint16_t>;

// The three channels of a pixel share their noise, so that grays stay gray.
void ConvertThree16To8(const uint16_t* src0, const uint16_t* src1, const uint16_t* src2,
                       uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, bool dither, NoisePlace place);

template <class From, class To>
void WidenPlane(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                ptrdiff_t dstRowBytes);
inline constexpr auto& Convert8To16 = WidenPlane<uint8_t, uint16_t>;
inline constexpr auto& Convert8ToFloat = WidenPlane<uint8_t, float>;
inline constexpr auto& Convert16ToFloat = WidenPlane<uint16_t, float>;

template <class From, class To>
void ConvertStrided(const From* src, To* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, ptrdiff_t srcColBytes, ptrdiff_t dstColBytes);
inline constexpr auto& Convert16To8Strided = ConvertStrided<uint16_t, uint8_t>;
inline constexpr auto& Convert8To16Strided = ConvertStrided<uint8_t, uint16_t>;
inline constexpr auto& ConvertFloatTo8Strided = ConvertStrided<float, uint8_t>;
inline constexpr auto& ConvertFloatTo16Strided = ConvertStrided<float, uint16_t>;
inline constexpr auto& Convert8ToFloatStrided = ConvertStrided<uint8_t, float>;

}  // namespace gvf::routines
