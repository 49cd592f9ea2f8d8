#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/routine_table.h"

namespace gvf {

// A rectangle of 8-bit pixels that a shape renders into; `pixels` is its top-left one.
struct Band {
  uint8_t* pixels;
  VRect rect;
  ptrdiff_t rowBytes;

  Band Part(const VRect& part) const {
    const VPoint offset = part.TopLeft() - rect.TopLeft();
    return {pixels + offset.v * rowBytes + offset.h, part, rowBytes};
  }

  void Fill(uint8_t value) const {
    kPixelRoutines.fillPlane(pixels, rect.Height(), rect.Width(), rowBytes, value);
  }

  void Map(const uint8_t table[256]) const {
    kPixelRoutines.mapPlane(pixels, pixels, rect.Height(), rect.Width(), rowBytes, rowBytes, table);
  }
};

// Cuts an area, which must not be empty, into the widest cells that fit a standard scratch block.
inline RectTileIterator ScratchCells(const VRect& area) {
  Require(!area.IsEmpty());
  const int32_t width = std::min(area.Width(), kScratchBlockSize);
  return {SwapRectAxes(area), width, kScratchBlockSize / width};
}

}  // namespace gvf
