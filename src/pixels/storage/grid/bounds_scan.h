#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/grid/tile_entry.h"
#include "pixels/storage/grid/tile_grid.h"

// Finding the bounds of the pixels whose level (a byte's value, a quad's alpha) is above a
// threshold, while looking at as few pixels as possible.

namespace gvf {

constexpr uint8_t LevelOf(uint8_t pixel) { return pixel; }
constexpr uint8_t LevelOf(NativeQuad pixel) { return pixel.alpha; }

// The exact bounds of the pixels above `threshold` in a block whose top-left pixel is `pixels`;
// empty when there is none. Pixel is uint8_t or NativeQuad.
template <class Pixel>
GRect BoundsAboveInBlock(const GRect& block, const Pixel* pixels, ptrdiff_t rowBytes,
                         uint8_t threshold);

// Widens `bounds` by the pixels of a block of quads whose alpha is not 0.
inline void AccumulateVisibleBounds(const GRect& block, const NativeQuad* pixels,
                                    ptrdiff_t rowBytes, GRect& bounds) {
  bounds.UnionWith(BoundsAboveInBlock(block, pixels, rowBytes, 0));
}

// Boxes around some of the pixels above `threshold` in a piece of a tile, which may be empty. The
// first has the exact left and top of them all, the second the exact right and bottom.
template <class Pixel>
GRect FindFirstAbove(const TileEntry<Pixel>& entry, const TilePiece& piece, uint8_t threshold);
template <class Pixel>
GRect FindLastAbove(const TileEntry<Pixel>& entry, const TilePiece& piece, uint8_t threshold);

// The exact bounds within `walk`, or (0, 0, 0, 0). `entryAt` gives the tile of a piece.
//
// A forward pass settles left and top, a backward pass right and bottom. Each skips what cannot
// move those edges, and ends when they reach the edges of the area.
template <class EntryAt>
GRect ScanBoundsAbove(const TileWalk& walk, EntryAt entryAt, uint8_t threshold) {
  const GRect& area = walk.Area();
  GRect box;
  for (const TilePiece& piece : walk) {
    GRect part = piece.rect;
    if (!box.IsEmpty()) {
      if (box.left == area.left && box.top == area.top) break;
      if (part.left >= box.left) part.bottom = std::min(part.bottom, box.top);
      if (part.top >= box.top) part.right = std::min(part.right, box.left);
    }
    box.UnionWith(FindFirstAbove(entryAt(piece), piece.Narrowed(part), threshold));
  }
  if (box.IsEmpty()) return box;

  for (size_t position = walk.size(); position-- > 0;) {
    if (box.right == area.right && box.bottom == area.bottom) break;
    const TilePiece piece = walk[position];
    GRect part = piece.rect;
    if (part.right <= box.right) part.top = std::max(part.top, box.bottom);
    if (part.bottom <= box.bottom) part.left = std::max(part.left, box.right);
    box.UnionWith(FindLastAbove(entryAt(piece), piece.Narrowed(part), threshold));
  }
  return box;
}

}  // namespace gvf
