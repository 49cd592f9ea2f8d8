// Cutting a pass into pieces whose work planes fit a budget of scratch memory.

#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/math/fixed.h"
#include "style/effects/effect_settings.h"

namespace gvf::fx {

constexpr int64_t EffectScratchBudget() { return 1'048'576; }

// The side of a square mask that fills a standard scratch block.
inline constexpr int32_t kCellSide = 384;

// The least that halving leaves of an extent.
inline constexpr int32_t kThinnestPiece = 2;

// Where a pass may exceed the budget, it does so rather than go on halving below this: every piece
// pays for the whole margin of the effect.
inline constexpr int32_t kThinnestWorthwhilePiece = 64;

// For shadows and glows, which end with `planeCount` 16-bit planes. A choke that is not whole
// pixels is a logic error.
bool EffectPieceFits(bool antiAlias, int32_t rows, int32_t cols, Fixed blur, Fixed choke,
                     MatteTechnique technique, int32_t planeCount, int64_t budget);

// Counts only the planes that the blurs need. Large bevels fail this at any size of piece.
bool BevelPieceFits(int32_t rows, int32_t cols, Fixed size, Fixed softness,
                    MatteTechnique technique, bool antiAliasGloss, bool antiAliasShape,
                    int64_t budget);

// For strokes. A spread that is not whole pixels is a logic error.
bool SpreadPieceFits(Fixed spread, int32_t cols, int32_t rows, int64_t budget);

// The bytes that a shadow or glow of any size could need for an uncut area.
int64_t EstimateEffectScratch(int32_t width, int32_t height);

// Halves the extent until it fits or is no more than `least`, which is at least kThinnestPiece.
template <class Fits>
int32_t HalveUntilFit(int32_t extent, int32_t least, Fits fits) {
  while (extent > least && !fits(extent)) extent = extent / 2 + 1;
  return extent;
}

// Walks the area in cells, each cell in strips, and each strip downward in pieces of
// rowsOf(strip) rows.
template <class RowsOf, class Visit>
void ForEachPiece(const GRect& area, GPoint cellSize, int32_t stripWidth, RowsOf rowsOf,
                  Visit visit) {
  for (const GRect& cell : RectTileIterator(area, cellSize.x, cellSize.y)) {
    for (const GRect& strip : RectTileIterator(cell, stripWidth, cell.Height())) {
      for (const GRect& piece : RectTileIterator(strip, stripWidth, rowsOf(strip))) visit(piece);
    }
  }
}

// The same with each strip's rows halved until fits(rows, cols).
template <class Fits, class Visit>
void ForEachFittingPiece(const GRect& area, GPoint cellSize, int32_t stripWidth, int32_t leastRows,
                         Fits fits, Visit visit) {
  const auto rowsOf = [&](const GRect& strip) {
    return HalveUntilFit(strip.Height(), leastRows,
                         [&](int32_t rows) { return fits(rows, strip.Width()); });
  };
  ForEachPiece(area, cellSize, stripWidth, rowsOf, visit);
}

}  // namespace gvf::fx
