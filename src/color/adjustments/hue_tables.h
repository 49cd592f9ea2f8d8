// The tables of the hue/saturation adjustment, over a circle of hues whose length the space
// chooses.

#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf {

// Maps [fromLow, fromHigh], which must have a width, linearly onto [toLow, toHigh]. It rounds to
// nearest inside the range, and extrapolates outside it.
constexpr int32_t MapRange(int16_t value, int16_t fromLow, int16_t fromHigh, int16_t toLow,
                           int16_t toHigh) {
  const int64_t width = fromHigh - fromLow;
  return static_cast<int32_t>((width / 2 + int64_t{value - fromLow} * (toHigh - toLow)) / width +
                              toLow);
}

// Adds `value` over one range of a circular table, pinning each sum to [low, high]. The four
// positions are where the value starts to rise from 0, is reached, starts to fall, and is back at
// 0.
void AddHueRange(std::span<int16_t> table, int16_t value, const std::array<int32_t, 4>& positions,
                 int32_t low, int32_t high);

// What sets the hue/saturation tables of one space apart from another's.
struct HueCircle {
  int16_t steps;
  // The entry of the lightness-per-hue table for a percentage, and for 100 %.
  int32_t (*lightnessOfPercent)(int16_t percent);
  int32_t fullLightness;
};

// Fills the first `circle.steps` entries of the hue tables. Whatever the settings, each new hue
// lies on the circle and no saturation factor (8.8 fixed point) is negative.
void BuildHueTables(const HueCircle& circle, const Teluvar::HueSaturationShift& master,
                    const Teluvar::HueRanges& ranges, Teluvar::HueSaturationTables& tables);

}  // namespace gvf
