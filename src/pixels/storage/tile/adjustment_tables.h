#pragma once

#include <array>
#include <cstdint>

#include "pixels/routines/tables/shared_tables.h"

// What the adjustment layers exchange with a colour space: settings, from which the space builds
// tables, and those tables, which the layer keeps and hands back with each tile.

namespace gvf::Teluvar {

// For each colour plane 4097 samples in 8.8 fixed point; null beyond the planes of the space.
using GradientMapRamps = std::array<const uint16_t*, 4>;

// [shadows, midtones, highlights][cyan-red, magenta-green, yellow-blue], each from -100 to 100.
using ColorBalanceValues = std::array<std::array<int16_t, 3>, 3>;

// Three sets of three tables. The first two sets start as identities and are filled by the space;
// the third holds the constant weights of shadows, midtones and highlights.
using ColorBalanceTables = std::array<ByteTable, 9>;

// Table 4 * range + ink, for nine colour ranges and cyan, magenta, yellow and black.
using SelectiveColorTables = std::array<ByteTable, 36>;

// For one output channel: the shares of four input channels and a constant.
using MixerRow = std::array<int16_t, 5>;
// In 1/1024.
using MixerCoefficients = std::array<MixerRow, 4>;

// Hue in degrees, the others in percent.
struct HueSaturationShift {
  int16_t hue = 0;
  int16_t saturation = 0;
  int16_t lightness = 0;

  bool operator==(const HueSaturationShift&) const = default;
};

struct HueRange {
  // In degrees: where the shift starts to act, reaches full strength, leaves it, and ends.
  std::array<int16_t, 4> positions{};
  HueSaturationShift shift;

  bool operator==(const HueRange&) const = default;
};

using HueRanges = std::array<HueRange, 6>;

struct HueSaturationTables {
  // The longest hue circle of any space.
  static constexpr int kMaxHueSteps = 1530;
  using HueTable = std::array<int16_t, kMaxHueSteps>;

  HueTable hue{};
  HueTable saturation{};
  HueTable lightnessPerHue{};
  ByteTable lightness{};
};

struct ColorizeTables {
  std::array<ByteTable, 4> planes{};
  // The chroma of the result, for Lab.
  uint8_t a = 128;
  uint8_t b = 128;
};

// X, Y and Z factors; 32768 stands for 1.
using PhotoFilterColor = std::array<uint16_t, 3>;

}  // namespace gvf::Teluvar
