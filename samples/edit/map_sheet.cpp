#include "samples/edit/map_sheet.h"

#include <array>
#include <vector>

#include "samples/edit/slice_sheet.h"

namespace gvf::edit {
namespace {

struct Color {
  uint8_t red, green, blue;
};

// Maps take these in turn.
constexpr std::array<Color, 6> kMapColors = {
    {{230, 40, 40}, {30, 120, 230}, {20, 160, 60}, {200, 120, 0}, {150, 40, 200}, {0, 150, 160}}};
// Out of 256, the share of the map's colour inside its area.
constexpr int32_t kTint = 96;

void Paint(uint8_t* pixel, Color color, int32_t share) {
  const uint8_t channels[3] = {color.red, color.green, color.blue};
  for (int32_t i = 0; i < 3; ++i) {
    pixel[i] = static_cast<uint8_t>((pixel[i] * (256 - share) + channels[i] * share) >> 8);
  }
}

}  // namespace

void DrawImageMapSheet(const CImageMapList& maps, int32_t pictureHeight,
                       EditSession::Composite& composite) {
  FlattenOverWhite(composite);
  const int32_t width = composite.width;
  const GRect band(0, composite.top, width, composite.top + composite.height);
  // Whether the band's pixels and those of the rows next to it lie inside a map, which tells the
  // edges.
  const GRect rows = band.GrownBy(1) & GRect(0, 0, width, pictureHeight);
  std::vector<uint8_t> inside(static_cast<size_t>(rows.Area()));
  size_t number = 0;
  for (const ImageMapRef& map : maps) {
    const Color color = kMapColors[number++ % kMapColors.size()];
    GRect area;
    for (int32_t i = 0; i < map->GetShapeCount(); ++i) {
      GRect piece;
      map->GetShapes().GetBounds(piece, i);
      // Pieces include their right and bottom edges.
      area.UnionWith(GRect(piece.left, piece.top, piece.right + 1, piece.bottom + 1));
    }
    std::fill(inside.begin(), inside.end(), 0);
    const GRect tested = area & rows;
    for (int32_t y = tested.top; y < tested.bottom; ++y) {
      for (int32_t x = tested.left; x < tested.right; ++x) {
        inside[static_cast<size_t>(y - rows.top) * width + x] = map->Contains({x, y}) ? 1 : 0;
      }
    }
    const auto at = [&](int32_t x, int32_t y) {
      return x >= 0 && y >= rows.top && x < width && y < rows.bottom &&
             inside[static_cast<size_t>(y - rows.top) * width + x] != 0;
    };
    const GRect painted = area & band;
    for (int32_t y = painted.top; y < painted.bottom; ++y) {
      for (int32_t x = painted.left; x < painted.right; ++x) {
        if (!at(x, y)) continue;
        const bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
        Paint(&composite.rgba[(static_cast<size_t>(y - band.top) * width + x) * 4], color,
              edge ? 256 : kTint);
      }
    }
  }
}

}  // namespace gvf::edit
