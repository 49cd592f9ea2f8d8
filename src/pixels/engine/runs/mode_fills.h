#pragma once

// What the filters of three-way mode (toward black, white or middle grey) fill with and blend by.

#include <cstdint>

#include "pixels/blend/blend_loop_table.h"

namespace gvf {

// The modes; any other value means middle grey.
inline constexpr int32_t kModeBlack = 1;
inline constexpr int32_t kModeWhite = 3;

using PullRow8 = decltype(BlendLoopTable::premultiplyBlack8);
using PullRow16 = decltype(BlendLoopTable::premultiplyBlack16);
using BlendRow8 = decltype(BlendLoopTable::unpremultiplyBlack8);
using BlendRow16 = decltype(BlendLoopTable::unpremultiplyBlack16);

// The fill values of a mode, and the routines that pull a row toward them by a mask.
struct ModeFill {
  uint8_t byte;
  uint16_t word;
  PullRow8 pull8;
  PullRow16 pull16;
};

// The routines that take a row back out of a mode's fill.
struct ModeBlend {
  BlendRow8 blend8;
  BlendRow16 blend16;
};

ModeFill SelectModeFill(int32_t mode);
ModeBlend SelectModeBlend(int32_t mode);

}  // namespace gvf
