// The fixed palettes. Each call makes a new table of opaque colours.

#pragma once

#include <cstdint>

#include "color/tables/color_table.h"

namespace gvf {

// The distance between the six levels that web colours have in each channel.
inline constexpr int32_t kWebLevelStep = 51;

// 256 colours each.
ColorTable MacSystemColorTable();
ColorTable WindowsSystemColorTable();

// The 216 web colours from white to black, red varying slowest.
ColorTable WebColorTable();

// Black, then white.
ColorTable BlackWhiteColorTable();

}  // namespace gvf
