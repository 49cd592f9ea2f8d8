#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/routines/native_quad.h"
#include "pixels/routines/tables/shared_tables.h"
#include "pixels/storage/grid/edge_mode.h"

namespace gvf {

class TiledChannel;

// Any image of four-byte pixels.
class QuadImage {
 public:
  virtual GRect GetBounds() const = 0;
  // `rect` lies inside the bounds.
  virtual void ReadPixels(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes) const = 0;

 protected:
  ~QuadImage() = default;
};

// Completes a read of `request` by filling its part outside `image`; `quads` is the request's
// top-left pixel. kThrow throws without looking at the request.
void FillQuadEdges(const QuadImage& image, const GRect& request, uint8_t* quads, ptrdiff_t rowBytes,
                   EdgeMode mode, NativeQuad outside);

// Maps the colour bytes of the pixels whose mask is not 0, or with `invert` of those whose mask
// is. `quads` is the top-left pixel of `rect`; the mask is 0 outside its bounds.
void MapQuadColorBytesMasked(const GRect& rect, const TiledChannel& mask, uint8_t* quads,
                             ptrdiff_t rowBytes, const ByteTable& table, bool invert);

}  // namespace gvf
