/*
 * Fills, replicates, maps and expands patterns into rectangles of 4-byte pixels, mostly by handing
 * the rectangle's size to the plane routines. The caller must have clipped already.
 */
#include "pixels/routines/quads/quad_rect.h"

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/planes/mapping.h"
#include "pixels/routines/row_loops.h"

namespace gvf {

void FillQuadRect(const GRect& rect, void* dst, ptrdiff_t rowBytes, uint32_t value) {
  routines::FillPlane32(dst, rect.Height(), rect.Width(), rowBytes, value);
}

void ReplicateQuadRow(const GRect& rect, void* dst, ptrdiff_t rowBytes, const void* row) {
  if (rect.IsEmpty()) return;
  for (int32_t y = 0; y < rect.Height(); ++y) {
    routines::CopyBytes(row, routines::BytesOf(dst) + y * rowBytes, rect.Width() * kQuadBytes);
  }
}

void ReplicateQuadColumn(const GRect& rect, void* dst, ptrdiff_t rowBytes, const void* column) {
  // The source moves one pixel per row and 0 per column, which repeats its pixel along the row.
  // The target's step is in pixels, so `rowBytes` must be a multiple of 4: 28 becomes 7.
  routines::CopyPlaneStrided32(column, dst, rect.Height(), rect.Width(), 1, rowBytes / kQuadBytes,
                               0, 1);
}

void MapQuadColorBytes(const GRect& rect, uint8_t* dst, ptrdiff_t rowBytes,
                       const uint8_t table[256]) {
  routines::MapPixelBytes3(dst, rect.Height(), rect.Width(), table, rowBytes);
}

void ExpandPattern8x8ToQuads(const GRect& rect, void* dst, ptrdiff_t rowBytes,
                             const uint8_t pattern[8], uint32_t setValue, uint32_t clearValue) {
  // The rectangle's position picks the pattern bits, while `dst` is its first pixel. The mask also
  // works below 0: x = -1 takes bit 7.
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    uint8_t* pixel = routines::BytesOf(dst) + (y - rect.top) * rowBytes;
    for (int32_t x = rect.left; x < rect.right; ++x, pixel += kQuadBytes) {
      routines::StoreSample(pixel, pattern[y & 7] >> (x & 7) & 1 ? setValue : clearValue);
    }
  }
}

}  // namespace gvf
