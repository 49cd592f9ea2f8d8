// Lab to RGB in 15-bit fixed point, where 32768 is 1.0.

#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace gvf {

// L is 0..32768; a and b are centred on 16384, with 128 steps to a Lab unit. A colour outside the
// gamut is desaturated into it.
std::array<int32_t, 3> LabToRGB15(int32_t lightness, int32_t a, int32_t b);

// Entry i is the relative luminance of the lightness 8 * i. It runs past white, as X and Z do.
std::span<const uint16_t> LabYTable();

}  // namespace gvf
