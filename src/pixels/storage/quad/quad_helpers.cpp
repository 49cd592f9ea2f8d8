/*
 * Works on plain rows of quads in the caller's memory: one function completes the part of a read
 * that lies beyond an image, the other maps colour bytes where a mask selects them.
 */
#include "pixels/storage/quad/quad_helpers.h"

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/edge_fill.h"

namespace gvf {

void FillQuadEdges(const QuadImage& image, const GRect& request, uint8_t* quads, ptrdiff_t rowBytes,
                   EdgeMode mode, NativeQuad outside) {
  FillEdges(image.GetBounds(), std::bind_front(&QuadImage::ReadPixels, &image), request, quads,
            rowBytes, mode, outside);
}

void MapQuadColorBytesMasked(const GRect& rect, const TiledChannel& mask, uint8_t* quads,
                             ptrdiff_t rowBytes, const ByteTable& table, bool invert) {
  if (rect.IsEmpty()) return;
  const int32_t width = rect.Width();
  const StScratchBuffer weights(width);
  for (const GRect& row : RectTileIterator(rect, width, 1)) {
    mask.ReadPlane(row, weights.Data(), width);
    auto* pixel = reinterpret_cast<NativeQuad*>(RowAt(quads, row.top - rect.top, rowBytes));
    for (int32_t x = 0; x < width; ++x, ++pixel) {
      // Weights act as yes or no: 1 maps a pixel as fully as 255. Beyond the mask they read 0, so
      // those pixels are mapped just when `invert` is set.
      if ((weights.Data()[x] == 0) != invert) continue;
      *pixel = {table[pixel->blue], table[pixel->green], table[pixel->red], pixel->alpha};
    }
  }
}

}  // namespace gvf
