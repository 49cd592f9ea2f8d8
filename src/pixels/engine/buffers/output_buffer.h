#pragma once

#include <cstdint>

#include "pixels/engine/buffers/plane_buffer.h"

namespace gvf {

// A band of filter results on its way into the destination plane. Its rect is the band plus the
// margin, so that it has the geometry of the input buffer of the same pass; only the band is
// written into the plane.
class COutputBuffer : public CPlaneBuffer {
 public:
  // The margin's top and left are 0 or negative.
  COutputBuffer(const PixelPlaneRef& destination, const VRect& margin);

  void SetArea(const VRect& area);
  // Writes the band, clipped to the destination's bounds, into the destination tile by tile.
  void Store();
  // Fills what Store would write with `value`, directly in the destination.
  void FillStoreArea(uint8_t value);

  const VRect& GetMargin() const { return margin_; }

 private:
  VRect StoreArea() const;

  VRect margin_;
};

}  // namespace gvf
