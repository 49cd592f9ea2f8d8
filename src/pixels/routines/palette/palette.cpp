/*
 * Stores and finds palette colours, and orders a palette by hue. For the ordering, each colour
 * becomes a four-byte key that ends in its index. The keys are sorted in falling order, and the
 * colours are then copied back by those indices.
 */
#include "pixels/routines/palette/palette.h"

#include <algorithm>
#include <functional>

#include "foundation/math/saturate.h"

namespace gvf::routines {
namespace {

// The high byte of a fraction in 16 bits.
uint8_t SortByte(double fraction) { return SaturateCast<uint16_t>(fraction * 65535) >> 8; }

// Hue, saturation, value and index.
using SortKey = std::array<uint8_t, 4>;

SortKey SortKeyOf(const PaletteColor& color, uint8_t index) {
  const auto [red, green, blue] = color;
  const auto [min, max] = std::minmax({red, green, blue});
  const auto value = static_cast<uint8_t>(max);
  // Grays have no hue; the zeros place them after all other colours, from light to dark.
  if (max == min) return {0, 0, value, index};

  const double chroma = max - min;
  const double redGap = (max - red) / chroma;
  const double greenGap = (max - green) / chroma;
  const double blueGap = (max - blue) / chroma;
  double sextants = red == max     ? blueGap - greenGap
                    : green == max ? 2 + redGap - blueGap
                                   : 4 + greenGap - redGap;
  // Reds that lean to blue come out negative: (255, 0, 64) gives about -0.25, which becomes 5.75.
  if (sextants < 0) sextants += 6;
  return {SortByte(sextants / 6), SortByte(chroma / max), value, index};
}

}  // namespace

void Palette::Set(int32_t index, const PaletteColor& color) {
  red[index] = color[0];
  green[index] = color[1];
  blue[index] = color[2];
}

bool Palette::Holds(const PaletteColor& color) const {
  for (int32_t i = 0; i < count; ++i) {
    if (At(i) == color) return true;
  }
  return false;
}

void OrderPaletteByHue(Palette& palette, int32_t first) {
  if (palette.count <= first + 1) return;
  std::array<SortKey, Palette::kMaxColors> keys;
  for (int32_t i = first; i < palette.count; ++i) keys[i] = SortKeyOf(palette.At(i), i);
  std::sort(keys.begin() + first, keys.begin() + palette.count, std::greater());

  // The loop overwrites colours it may still need, so it reads from a copy. `transparentIndex` is
  // not moved along with them.
  const Palette unsorted = palette;
  for (int32_t i = first; i < Palette::kMaxColors; ++i) {
    palette.Set(i, i < palette.count ? unsorted.At(keys[i].back()) : PaletteColor{});
  }
}

}  // namespace gvf::routines
