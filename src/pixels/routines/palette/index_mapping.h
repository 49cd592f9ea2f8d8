#pragma once

// From RGB pixels to palette indices. A transparent pixel takes the palette's transparent index, or
// counts as the matte colour if there is none. Phases place the source on the dither pattern.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/palette/color_source.h"
#include "pixels/routines/palette/lookup.h"

namespace gvf::routines {

struct IndexedTarget {
  uint8_t* indices;
  ptrdiff_t rowBytes;
  const Palette& palette;
  const PaletteLookup* lookup = nullptr;
};

// Thresholds of 0..255 that repeat in both directions.
struct ThresholdTile {
  const uint8_t* thresholds;
  int32_t rows;
  int32_t cols;
  ptrdiff_t rowBytes;
};

void MapToPaletteNearest(const ColorSource& source, const IndexedTarget& target);

// Passes `amountPercent` of each pixel's error on. `errors` holds 6 * (cols + 2) words, zero before
// the first band; `firstRow` counts the rows of earlier bands. With `keepExactColors`, pixels that
// are in the palette take no error and pass none on.
void MapToPaletteDiffusion(const ColorSource& source, const IndexedTarget& target, int32_t firstRow,
                           int16_t* errors, bool keepExactColors, int32_t amountPercent);

// `uniform` promises that the palette is white and black, or a colour cube of 2 to 6 levels that
// starts with white, and lets the indices be computed. It is ignored for a palette of another size.
void MapToPaletteDithered(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                          int32_t colPhase, bool uniform, const ThresholdTile& tile);
// The same with an 8 by 8 ordered matrix, and with the shared noise table as a tile.
void MapToPalettePattern(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                         int32_t colPhase, bool uniform);
void MapToPaletteNoise(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                       int32_t colPhase, bool uniform);

}  // namespace gvf::routines
