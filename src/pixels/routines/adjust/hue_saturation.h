#pragma once

// The loops of the hue/saturation adjustment, in place. "hue_tables.h" describes the tables; a
// curve has 256 entries at 8 bits and kFineTableSize at 16.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf {

// The 8-bit a and b of a hue (0..1023) at a distance from neutral (0..128).
std::array<uint8_t, 2> LabChromaOfHue8(int32_t hue, int32_t radius);

namespace routines {

// The curve is applied to the three channels first. The mask, which blends the result with the
// untouched pixel, and the lightness table may be null.
template <class Sample, class Mask>
void HueSaturationRGB(Sample* red, Sample* green, Sample* blue, const Mask* mask,
                      const uint16_t* hueMap, const int16_t* saturation, const Sample* curve,
                      const int16_t* lightness, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                      ptrdiff_t maskRowBytes);
inline constexpr auto& HueSaturationRGB8 = HueSaturationRGB<uint8_t, uint8_t>;
inline constexpr auto& HueSaturationRGB16 = HueSaturationRGB<uint16_t, uint8_t>;
inline constexpr auto& HueSaturationRGB16Mask16 = HueSaturationRGB<uint16_t, uint16_t>;

// Hues run around a square, not a circle, in the (a, b) plane. The curve is applied to L, and is
// all that a neutral pixel gets. The saturation and lightness tables may be null.
template <class Sample, class Hue>
void HueSaturationLab(Sample* lPlane, Sample* aPlane, Sample* bPlane, const Hue* hueMap,
                      const int16_t* saturation, const Sample* curve, const int16_t* lightness,
                      int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& HueSaturationLab8 = HueSaturationLab<uint8_t, int16_t>;
inline constexpr auto& HueSaturationLab16 = HueSaturationLab<uint16_t, uint16_t>;

}  // namespace routines
}  // namespace gvf
