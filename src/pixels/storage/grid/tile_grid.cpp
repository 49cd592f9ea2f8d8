/*
 * Cuts rectangles along a grid of 128-pixel tiles anchored at the top-left corner of the bounds.
 * Bounds are first checked for size, since a walk keeps tile positions in 32 bits. TileWalk then
 * stores only its first tile and its extent in tiles, and works out each piece when asked for it.
 */
#include "pixels/storage/grid/tile_grid.h"

#include <algorithm>
#include <limits>

#include "foundation/errors/exceptions.h"
#include "foundation/math/multiples.h"

namespace gvf {
namespace {

constexpr int64_t TilesAlong(int64_t pixels) { return CeilDivide(pixels, kTileSize); }

}  // namespace

int64_t CountGridTiles(const GRect& bounds) {
  // The empty test comes first, so that inverted bounds can't give a product of negative sides.
  return bounds.IsEmpty() ? 0 : TilesAlong(bounds.Width()) * TilesAlong(bounds.Height());
}

bool FitsTileGrid(const GRect& bounds) {
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  // The sides are widened before the subtraction and tested before CountGridTiles multiplies them.
  return bounds.IsEmpty() ||
         (int64_t{bounds.right} - bounds.left <= kLimit &&
          int64_t{bounds.bottom} - bounds.top <= kLimit && CountGridTiles(bounds) <= kLimit);
}

GRect CheckedGridBounds(const GRect& bounds) {
  if (!FitsTileGrid(bounds)) ThrowBadAlloc();
  return {bounds.left, bounds.top, std::max(bounds.left, bounds.right),
          std::max(bounds.top, bounds.bottom)};
}

GRect AlignRectToTileGrid(const GRect& rect, GPoint origin) {
  const auto lineBefore = [](int64_t coordinate, int64_t anchor) {
    // The mask rounds down for negative distances too: -1 with anchor 0 gives -128.
    return SaturateCast<int32_t>(((coordinate - anchor) & -int64_t{kTileSize}) + anchor);
  };
  return {lineBefore(rect.left, origin.x), lineBefore(rect.top, origin.y),
          lineBefore(int64_t{rect.right} + kTileSize - 1, origin.x),
          lineBefore(int64_t{rect.bottom} + kTileSize - 1, origin.y)};
}

TilePiece TilePiece::Narrowed(const GRect& part) const {
  TilePiece piece = *this;
  piece.rect = part;
  piece.offset += part.TopLeft() - rect.TopLeft();
  piece.coversTile = coversTile && part == rect;
  return piece;
}

TileWalk::TileWalk(const GRect& bounds, const GRect& rect)
    : bounds_(bounds), area_(rect.Intersect(bounds)) {
  if (area_.IsEmpty()) return;
  const GRect local = area_.RelativeTo(bounds.TopLeft());
  firstTile_ = {local.left / kTileSize, local.top / kTileSize};
  // For local columns 130 to 256 this is 2 - 1 = 1 tile.
  across_ = TilesAlong(local.right) - firstTile_.x;
  size_ = across_ * (TilesAlong(local.bottom) - firstTile_.y);
}

TilePiece TileWalk::operator[](size_t position) const {
  const int32_t tileX = firstTile_.x + static_cast<uint32_t>(position) % across_;
  const int32_t tileY = firstTile_.y + static_cast<uint32_t>(position) / across_;
  const GPoint cell(tileX * kTileSize, tileY * kTileSize);
  const GPoint corner = bounds_.TopLeft() + cell;
  // The last tile is cut at the bounds: 300 columns give tiles 128, 128 and 44 wide.
  const GRect tile(corner.x, corner.y, corner.x + std::min(kTileSize, bounds_.right - corner.x),
                   corner.y + std::min(kTileSize, bounds_.bottom - corner.y));
  const GRect rect = tile.Intersect(area_);
  // The index counts along the full width of the bounds, not along the walk's own tiles.
  return {.rect = rect,
          .index = static_cast<size_t>(tileY * TilesAlong(bounds_.Width()) + tileX),
          .cell = cell,
          .offset = rect.TopLeft() - corner,
          .tileSize = tile.Size(),
          .coversTile = rect == tile};
}

}  // namespace gvf
