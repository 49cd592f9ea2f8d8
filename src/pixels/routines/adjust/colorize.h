#pragma once

// Colorizing, in place: every plane takes its table's entry at the pixel's lightness, which is
// midway between the greatest and least colour. Tables have 256 entries at 8 bits and
// kFineTableSize at 16.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

template <class Sample>
void ColorizeRGB(Sample* red, Sample* green, Sample* blue, const Sample* table0,
                 const Sample* table1, const Sample* table2, int32_t rows, int32_t cols,
                 ptrdiff_t rowBytes);
inline constexpr auto& ColorizeRGB8 = ColorizeRGB<uint8_t>;
inline constexpr auto& ColorizeRGB16 = ColorizeRGB<uint16_t>;

// The lightness is multiplied by the black plane.
template <class Sample>
void ColorizeCMYK(Sample* cyan, Sample* magenta, Sample* yellow, Sample* black,
                  const Sample* table0, const Sample* table1, const Sample* table2,
                  const Sample* table3, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& ColorizeCMYK8 = ColorizeCMYK<uint8_t>;
inline constexpr auto& ColorizeCMYK16 = ColorizeCMYK<uint16_t>;

}  // namespace gvf::routines
