#pragma once

// The tables that a hue/saturation adjustment is turned into, all indexed by a pixel's hue:
//
//   hue map       the new hue
//   saturation    a factor for the chroma, in 256ths
//   lightness     a move toward white or black, of at most 8192 either way (255 for 8-bit Lab)
//
// At 8 bits there is an entry for every hue. At 16 bits every sixteenth hue has one, 1537 in all.

#include <cstdint>

#include "pixels/routines/tables/fine_table.h"

namespace gvf {

inline constexpr int32_t kRGBHues8 = 6 * 255;
inline constexpr int32_t kLabHues8 = 1024;
inline constexpr int32_t kHues16 = 6 * 4096;
inline constexpr int32_t kHueTableSize16 = kHues16 / 16 + 1;

constexpr int32_t InterpolateAtHue(const int16_t* table, int32_t hue) {
  return InterpolateTable<4>(table, hue);
}

// Neighbouring entries that lie more than three quarters of a turn apart have red between them.
constexpr int32_t InterpolateHueMap(const uint16_t* hueMap, int32_t hue) {
  constexpr int32_t kWrapDistance = kHues16 * 3 / 4;
  int32_t ends[2] = {hueMap[hue >> 4], hueMap[(hue >> 4) + 1]};
  if (ends[1] - ends[0] > kWrapDistance) {
    ends[0] += kHues16;
  } else if (ends[0] - ends[1] > kWrapDistance) {
    ends[1] += kHues16;
  }
  return InterpolateTable<4>(ends, hue & 15) % kHues16;
}

}  // namespace gvf
