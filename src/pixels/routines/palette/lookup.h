#pragma once

// Finding the palette colour nearest to a given one. The transparent index is never found, and of
// two that are equally near the lower is.

#include <array>
#include <cstdint>

#include "pixels/routines/palette/palette.h"

namespace gvf::routines {

// A leaf lists candidate indices in rising order, padded with 0. A branch has four bytes of 255 and
// the index of the first of its eight children. A cell of eight such bytes has too many candidates.
using PaletteCell = std::array<uint8_t, 8>;

// The colour cube cut into cells, each of which knows the few palette colours that compete for it.
// Now and then one that wins only a sliver of a cell is missed, and the runner-up found in its
// place.
struct PaletteLookup {
  int32_t capacity;  // The caller supplies the cells.
  PaletteCell* cells;
  int32_t used = 0;
  int32_t level = 0;  // A top cell spans 2^level values on each axis.
};

// False when the cells ran out. The lookup works even so, but more slowly.
bool BuildPaletteLookup(const Palette& palette, PaletteLookup& lookup);

// Tries every colour. An empty palette gives 0.
int32_t FindNearestPaletteColor(const PaletteColor& color, const Palette& palette,
                                int32_t skippedIndex);

// Goes through the lookup, unless that is null.
int32_t LookupPaletteIndex(const Palette& palette, const PaletteLookup* lookup,
                           const PaletteColor& color);

}  // namespace gvf::routines
