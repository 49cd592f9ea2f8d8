#pragma once

#include "foundation/geometry/rect.h"

namespace gvf {

// Walks the part of a plane that a rectangle covers, tile by tile, left to right and then down.
// Each piece can have its share of the current progress range, so that a kernel reports progress
// without doing anything itself.
//
//   TileAreaWalker walker(bounds, tileSize, area);
//   for (VRect piece; walker.Next(piece);) ...
class TileAreaWalker {
 public:
  // The grid starts at the top left of `bounds`. An axis with a tile size below 1 is not cut.
  TileAreaWalker(const VRect& bounds, VPoint tileSize, const VRect& rect, bool progress = true);

  // The whole rectangle as one piece.
  explicit TileAreaWalker(const VRect& rect, bool progress = true)
      : TileAreaWalker(rect, {}, rect, progress) {}

  // Closes the progress range of the last piece and opens that of the next. False at the end.
  bool Next(VRect& piece);

  // Closes the progress range of the last piece; for callers that leave the walk early. Closing
  // reports progress and so may throw a cancel, which is why no destructor does it.
  void EndStep();

 private:
  VRect area_;
  VPoint gridOrigin_;
  VPoint tileSize_;
  VPoint nextCorner_;
  bool progress_;
  bool rangeOpen_ = false;
  double remainingArea_;
};

}  // namespace gvf
