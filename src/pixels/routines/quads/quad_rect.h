#pragma once

// Rectangles in buffers of 4-byte pixels. `dst` is the rectangle's first pixel, of which only the
// size counts: nothing here clips.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

inline constexpr ptrdiff_t kQuadBytes = 4;

// The first pixel of `rect` in the buffer at `base`, which holds the area `bounds`.
inline uint8_t* QuadPixelAddress(const GRect& bounds, ptrdiff_t rowBytes, void* base,
                                 const GRect& rect) {
  return static_cast<uint8_t*>(base) + (ptrdiff_t{rect.top} - bounds.top) * rowBytes +
         (ptrdiff_t{rect.left} - bounds.left) * kQuadBytes;
}

void FillQuadRect(const GRect& rect, void* dst, ptrdiff_t rowBytes, uint32_t value);

// Every row becomes a copy of `row`.
void ReplicateQuadRow(const GRect& rect, void* dst, ptrdiff_t rowBytes, const void* row);

// Row i is filled with pixel i of `column`.
void ReplicateQuadColumn(const GRect& rect, void* dst, ptrdiff_t rowBytes, const void* column);

// Maps the first three bytes of every pixel.
void MapQuadColorBytes(const GRect& rect, uint8_t* dst, ptrdiff_t rowBytes,
                       const uint8_t table[256]);

// Pixel (x, y) takes `setValue` where pattern[y mod 8] has bit x mod 8, counted from the least
// significant, and `clearValue` elsewhere.
void ExpandPattern8x8ToQuads(const GRect& rect, void* dst, ptrdiff_t rowBytes,
                             const uint8_t pattern[8], uint32_t setValue, uint32_t clearValue);

}  // namespace gvf
