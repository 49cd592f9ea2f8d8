#pragma once

// Small conversions between colour models. CMYK planes hold full scale for no ink.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

void ConvertXRGBToGray8(const uint8_t* pixels, uint8_t* dst, int32_t count);

template <class Sample>
void ConvertRGBToGray(const Sample* red, const Sample* green, const Sample* blue, Sample* dst,
                      int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ConvertRGBToGray8 = ConvertRGBToGray<uint8_t>;
inline constexpr auto& ConvertRGBToGray16 = ConvertRGBToGray<uint16_t>;

// The gray of the three colours, times the black plane.
template <class Sample>
void ConvertCMYKToGray(const Sample* cyan, const Sample* magenta, const Sample* yellow,
                       const Sample* black, Sample* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ConvertCMYKToGray8 = ConvertCMYKToGray<uint8_t>;
inline constexpr auto& ConvertCMYKToGray16 = ConvertCMYKToGray<uint16_t>;

// The rest work in place and leave (0, R, G, B).

// From (R, G, B, A), each colour multiplied by A.
void PremultiplyRGBAPixels8(uint8_t* pixels, int32_t count);

// From (pad, H, S, B) and (pad, H, S, L) with 256 hues to the turn. These go through the hue ramp,
// in which 85 steps are not quite a third of a turn: pure red comes out as (255, 7, 0).
void ConvertHSBToRGBPixels8(uint8_t* pixels, int32_t count);
void ConvertHSLToRGBPixels8(uint8_t* pixels, int32_t count);
// By sextants, in 16-bit precision.
void ConvertHSBToRGBPixelsPrecise8(uint8_t* pixels, int32_t count);
// With 24576 hues to the turn.
void ConvertHSLToRGBPixels16(uint16_t* pixels, int32_t count);

}  // namespace gvf::routines
