#pragma once

// Filling rectangles of a screen pixel map with a 1-bit pattern or a colour. A map of 32-bit pixels
// has pixelSize 32; any other size is taken as bytes. Rectangles are in map coordinates and are
// clipped to the map's bounds.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/kernels/bit_map_record.h"

namespace gvf::display {

// A 16-bit colour.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};

// Pixel (x, y) takes bit 7 - (x & 7) of pattern[y & 7]: set gives 255 in byte maps and 0, 0, 0, 0
// in 32-bit maps; clear gives 0, or 0, 255, 255, 255.
void FillRectWithPattern(const PixelMapRecord& map, const uint8_t* pattern, const CRect& rect);
// Only where the mask bitmap's bit at the pixel is set.
void FillMaskedRectWithPattern(const PixelMapRecord& map, const uint8_t* pattern, const CRect& rect,
                               const BitMapRecord& mask);
// 32-bit maps only: 0, R >> 8, G >> 8, B >> 8.
void FillRectWithRGB(const PixelMapRecord& map, const RGBColor& color, const CRect& rect);

}  // namespace gvf::display
