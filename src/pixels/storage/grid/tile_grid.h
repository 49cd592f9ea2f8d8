#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/progress/progress_scope.h"

// The grid of tiles over a channel or a quad buffer. It is anchored at the top-left corner of the
// bounds, and its tiles are numbered in row order.

namespace gvf {

inline constexpr int32_t kTileSize = 128;

// `bounds` without inversion. Throws std::bad_alloc when a side or the number of tiles exceeds 31
// bits.
GRect CheckedGridBounds(const GRect& bounds);
bool FitsTileGrid(const GRect& bounds);
int64_t CountGridTiles(const GRect& bounds);

// `rect` widened to the grid lines through `origin`.
GRect AlignRectToTileGrid(const GRect& rect, GPoint origin = {});

// Whether grids through the two points have the same lines.
constexpr bool GridsLineUp(GPoint a, GPoint b) {
  const GPoint distance = a - b;
  return distance.x % kTileSize == 0 && distance.y % kTileSize == 0;
}

// The byte at `piece`'s top-left corner in a buffer whose first byte is `rect`'s.
template <class Byte>
Byte* BufferAt(Byte* buffer, const GRect& rect, ptrdiff_t rowBytes, ptrdiff_t stride,
               const GRect& piece) {
  return buffer + (ptrdiff_t{piece.top} - rect.top) * rowBytes +
         (ptrdiff_t{piece.left} - rect.left) * stride;
}

// The part of a rectangle that lies in one tile.
struct TilePiece {
  GRect rect;
  size_t index;     // Of the tile.
  GPoint cell;      // The tile's top-left corner, counted from that of the bounds.
  GPoint offset;    // Of `rect` within the tile.
  GPoint tileSize;  // Of the tile's part inside the bounds.
  bool coversTile;  // Whether `rect` holds all of the tile that is inside the bounds.

  int32_t Rows() const { return rect.bottom - rect.top; }
  int32_t Columns() const { return rect.right - rect.left; }

  // The piece for `part`, which lies inside this one.
  TilePiece Narrowed(const GRect& part) const;
};

// The pieces of the part of a rectangle inside the bounds, left to right and then down.
class TileWalk {
 public:
  TileWalk(const GRect& bounds, const GRect& rect);

  // What the pieces add up to.
  const GRect& Area() const { return area_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  TilePiece operator[](size_t position) const;

  struct Iterator {
    const TileWalk* walk;
    size_t position;

    TilePiece operator*() const { return (*walk)[position]; }
    void operator++() { ++position; }
    bool operator==(const Iterator&) const = default;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }

 private:
  GRect bounds_;
  GRect area_;
  GPoint firstTile_;
  uint32_t across_ = 0;
  size_t size_ = 0;
};

// The piece of one pixel, which lies inside `bounds`.
inline TilePiece TilePieceAt(const GRect& bounds, GPoint point) {
  return TileWalk(bounds, {point.x, point.y, point.x + 1, point.y + 1})[0];
}

// Calls `visit` for each piece until it answers false. An empty walk reports no progress.
template <class Visit>
void VisitWithProgress(const TileWalk& walk, LProgressScope& progress, Visit visit) {
  if (walk.empty()) return;
  for (size_t done = 0; done < walk.size() && visit(walk[done]);) {
    progress.SetProgress(static_cast<double>(++done) / static_cast<double>(walk.size()));
  }
  progress.SetProgress(1.0);
}

}  // namespace gvf
