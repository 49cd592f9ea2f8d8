#pragma once

#include <array>
#include <cstdint>

namespace gvf::routines {

// Red, green and blue, each 0..255.
using PaletteColor = std::array<int32_t, 3>;

struct Palette {
  static constexpr int32_t kMaxColors = 256;
  static constexpr int32_t kFailed = -1;
  static constexpr int32_t kNoIndex = -1;

  std::array<uint8_t, kMaxColors> red{};
  std::array<uint8_t, kMaxColors> green{};
  std::array<uint8_t, kMaxColors> blue{};
  int32_t count = 0;  // kFailed after a build that did not fit.
  int32_t transparentIndex = kNoIndex;

  PaletteColor At(int32_t index) const { return {red[index], green[index], blue[index]}; }
  void Set(int32_t index, const PaletteColor& color);
  void Append(const PaletteColor& color) { Set(count++, color); }
  bool Holds(const PaletteColor& color) const;
};

constexpr int32_t DistanceSquared(const PaletteColor& a, const PaletteColor& b) {
  int32_t sum = 0;
  for (int k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

// Sorts the colours from `first` on, if there are at least two, by falling hue, saturation and
// value, and makes the unused entries black.
void OrderPaletteByHue(Palette& palette, int32_t first);

}  // namespace gvf::routines
