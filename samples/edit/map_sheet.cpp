/*
 * Draws image maps onto a picture that arrives in bands of rows. The constructor groups the maps
 * by the address of their shape list, giving each distinct list one area and one scan, and records
 * which map uses it last. Draw flattens a band, then goes through the maps in list order, so a
 * later map blends over an earlier one. For each map it fills or reuses a mask of inside pixels,
 * and paints from that mask.
 */
#include "samples/edit/map_sheet.h"

#include <algorithm>
#include <array>
#include <unordered_map>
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

// At share 96, a channel of 255 under a colour channel of 40 becomes (255 * 160 + 40 * 96) >> 8 =
// 174. A share of 256 gives the colour exactly. The opacity byte is left alone.
void Paint(uint8_t* pixel, Color color, int32_t share) {
  const uint8_t channels[3] = {color.red, color.green, color.blue};
  for (int32_t i = 0; i < 3; ++i) {
    pixel[i] = static_cast<uint8_t>((pixel[i] * (256 - share) + channels[i] * share) >> 8);
  }
}

// The pieces' bounds, right and bottom edges included, within the picture.
GRect AreaOf(const CImageMap& map, int32_t width, int32_t height) {
  // The bounds start inside out, so a map without pieces ends with its left at the width and its
  // right at 0. 64 bits keep the + 1 on an edge from overflowing.
  int64_t left = width, top = height, right = 0, bottom = 0;
  for (int32_t i = 0; i < map.GetShapeCount(); ++i) {
    GRect piece;
    map.GetShapes().GetBounds(piece, i);
    const int64_t pieceRight = int64_t{piece.right} + 1;
    const int64_t pieceBottom = int64_t{piece.bottom} + 1;
    // Edges are inclusive, so a piece with left equal to right is one pixel wide and counts; only
    // inverted ones are passed over.
    if (piece.left >= pieceRight || piece.top >= pieceBottom) continue;
    left = std::min<int64_t>(left, piece.left);
    top = std::min<int64_t>(top, piece.top);
    right = std::max(right, pieceRight);
    bottom = std::max(bottom, pieceBottom);
  }
  const auto pin = [](int64_t value, int32_t end) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, end));
  };
  return GRect(pin(left, width), pin(top, height), pin(right, width), pin(bottom, height));
}

}  // namespace

ImageMapSheet::ImageMapSheet(const CImageMapList& maps, int32_t pictureWidth, int32_t pictureHeight)
    : width_(pictureWidth), height_(pictureHeight) {
  piecesOfMap_.reserve(static_cast<size_t>(maps.GetCount()));
  std::unordered_map<const CImageMapShapes*, size_t> known;
  for (const ImageMapRef& map : maps) {
    const CImageMapShapes& shapes = map->GetShapes();
    // The index stored for a new list is the size before the push, so the push must follow at once
    // for it to point at the right entry.
    const auto [at, added] = known.try_emplace(&shapes, pieces_.size());
    if (added) pieces_.push_back({AreaOf(*map, width_, height_), ImageMapRowScan(shapes), 0});
    pieces_[at->second].shared |= !added;
    // Overwritten by each map of the list, so the last one stays. The size is this map's own
    // number, as it is pushed only afterwards.
    pieces_[at->second].lastMap = piecesOfMap_.size();
    piecesOfMap_.push_back(at->second);
  }
}

void ImageMapSheet::Draw(EditSession::Composite& composite) {
  FlattenOverWhite(composite);
  const GRect band(0, composite.top, width_, composite.top + composite.height);
  // Whether the band's pixels and those of the rows next to it lie inside a map, which tells the
  // edges.
  const GRect rows = band.GrownBy(1) & GRect(0, 0, width_, height_);
  for (size_t number = 0; number < piecesOfMap_.size(); ++number) {
    Pieces& map = pieces_[piecesOfMap_[number]];
    const GRect tested = map.area & rows;
    if (tested.IsEmpty()) continue;
    const Color color = kMapColors[number % kMapColors.size()];
    const int32_t stride = tested.Width();
    // A shared mask needs its own buffer, because maps of other lists may be drawn before its next
    // use. An unshared one can go into the common buffer, which the next such map overwrites.
    std::vector<uint8_t>& inside = map.shared ? map.inside : inside_;
    // Maps of one list have the same area, hence the same tested rectangle and stride in a band,
    // so a kept mask fits them all.
    if (!map.kept) {
      inside.resize(static_cast<size_t>(tested.Area()));
      for (int32_t y = tested.top; y < tested.bottom; ++y) {
        map.scan.ScanRow(y, tested.left, tested.right,
                         &inside[static_cast<size_t>(y - tested.top) * stride]);
      }
      pixelsLookedUp_ += static_cast<uint64_t>(tested.Area());
      map.kept = map.shared;
    }
    const auto at = [&](int32_t x, int32_t y) {
      return tested.ContainsPoint({x, y}) &&
             inside[static_cast<size_t>(y - tested.top) * stride + (x - tested.left)] != 0;
    };
    const GRect painted = map.area & band;
    for (int32_t y = painted.top; y < painted.bottom; ++y) {
      for (int32_t x = painted.left; x < painted.right; ++x) {
        if (!at(x, y)) continue;
        // Pixels outside the tested rectangle count as outside the map, so a map cut by the
        // picture's border gets an edge there. A cut between bands gets none, because the mask
        // includes the neighbouring row.
        const bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
        Paint(&composite.rgba[(static_cast<size_t>(y - band.top) * width_ + x) * 4], color,
              edge ? 256 : kTint);
      }
    }
    // The next band covers other rows and must scan anew. Swapping with an empty vector gives the
    // memory back, which clear() need not do.
    if (number == map.lastMap && map.kept) {
      map.kept = false;
      std::vector<uint8_t>().swap(map.inside);
    }
  }
}

}  // namespace gvf::edit
