#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pixels/routines/palette/palette.h"
#include "pixels/routines/sample_math.h"

namespace gvf::routines {

// The pixels that are to become an indexed image.
struct ColorSource {
  const uint8_t* red;
  const uint8_t* green;
  const uint8_t* blue;
  int32_t rows;
  int32_t cols;
  ptrdiff_t colorRowBytes;

  const uint8_t* transparency = nullptr;  // 255 is opaque.
  ptrdiff_t transparencyRowBytes = 0;
  // Whether partly transparent pixels are laid over the matte. If not, they count as opaque from
  // 128.
  bool blendWithMatte = false;
  PaletteColor matte = {};

  // Nothing for a transparent pixel.
  std::optional<PaletteColor> At(int32_t y, int32_t x) const {
    const ptrdiff_t index = y * colorRowBytes + x;
    PaletteColor color = {red[index], green[index], blue[index]};
    if (!transparency) return color;
    const uint8_t alpha = transparency[y * transparencyRowBytes + x];
    if (alpha < (blendWithMatte ? 1 : 128)) return std::nullopt;
    if (blendWithMatte) {
      for (int k = 0; k < 3; ++k) color[k] = Lerp255(matte[k], color[k], alpha);
    }
    return color;
  }
};

}  // namespace gvf::routines
