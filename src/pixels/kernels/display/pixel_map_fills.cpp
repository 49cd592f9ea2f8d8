/*
 * Fills the part of a rectangle that lies inside a pixel map, one pixel at a time. A shared walker
 * clips the rectangle, finds each pixel's address and calls back with its coordinates, and the
 * public routines differ in what they write there.
 */
#include "pixels/kernels/display/pixel_map_fills.h"

#include <cstring>

#include "pixels/routines/bit_access.h"

namespace gvf::display {
namespace {

constexpr uint16_t kPixelSize32 = 32;

int32_t BytesPerPixel(const PixelMapRecord& map) { return map.pixelSize == kPixelSize32 ? 4 : 1; }

// Calls visit(x, y, pixel) for each pixel of the rectangle within the map.
template <class Visit>
void ForEachPixelOf(const PixelMapRecord& map, const CRect& rect, Visit visit) {
  const int32_t bytes = BytesPerPixel(map);
  const ptrdiff_t rowPixels = map.RowBytes() / bytes;
  // Coordinates stay those of the map; the bounds' top left corner is subtracted only to form
  // addresses.
  const CRect area = rect.Intersect(map.bounds);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    uint8_t* row = map.baseAddress + (y - map.bounds.top) * rowPixels * bytes;
    for (int32_t x = area.left; x < area.right; ++x)
      visit(x, y, row + ptrdiff_t{x - map.bounds.left} * bytes);
  }
}

void WritePatternPixel(const PixelMapRecord& map, const uint8_t* pattern, int32_t x, int32_t y,
                       uint8_t* pixel) {
  // The pattern is anchored to coordinate 0, not to the rectangle, so neighbouring fills join up.
  // Pixel (10, 3) takes bit 5 of pattern[3].
  const bool set = (pattern[y & 7] >> (7 - (x & 7)) & 1) != 0;
  if (map.pixelSize != kPixelSize32) {
    *pixel = set ? 255 : 0;
    return;
  }
  const uint8_t value = set ? 0 : 255;
  const uint8_t bytes[4] = {0, value, value, value};
  std::memcpy(pixel, bytes, sizeof bytes);
}

}  // namespace

void FillRectWithPattern(const PixelMapRecord& map, const uint8_t* pattern, const CRect& rect) {
  ForEachPixelOf(map, rect, [&](int32_t x, int32_t y, uint8_t* pixel) {
    WritePatternPixel(map, pattern, x, y, pixel);
  });
}

void FillMaskedRectWithPattern(const PixelMapRecord& map, const uint8_t* pattern, const CRect& rect,
                               const BitMapRecord& mask) {
  // Clipping to the mask's bounds first keeps the bit lookup inside the mask.
  ForEachPixelOf(map, rect.Intersect(mask.bounds), [&](int32_t x, int32_t y, uint8_t* pixel) {
    if (BitAt(mask.Row(y), x - mask.bounds.left)) WritePatternPixel(map, pattern, x, y, pixel);
  });
}

void FillRectWithRGB(const PixelMapRecord& map, const RGBColor& color, const CRect& rect) {
  if (map.pixelSize != kPixelSize32) return;
  // Keeps the high byte of each component without rounding, so 0x80FF becomes 0x80.
  const uint8_t bytes[4] = {0, static_cast<uint8_t>(color.red >> 8),
                            static_cast<uint8_t>(color.green >> 8),
                            static_cast<uint8_t>(color.blue >> 8)};
  ForEachPixelOf(map, rect, [&](int32_t, int32_t, uint8_t* pixel) {
    std::memcpy(pixel, bytes, sizeof bytes);
  });
}

}  // namespace gvf::display
