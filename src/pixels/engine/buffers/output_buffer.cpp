/*
 * Places a band in the buffer and writes it out along the destination's tiles. SetArea must come
 * before Store and FillStoreArea, which both derive their area from the rect it sets.
 */
#include "pixels/engine/buffers/output_buffer.h"

#include "pixels/storage/tile/mask_plane.h"

namespace gvf {

COutputBuffer::COutputBuffer(const PixelPlaneRef& destination, const VRect& margin)
    : CPlaneBuffer(destination), margin_(margin) {}

// A margin of -3 at the top and 3 at the bottom turns rows 10 to 20 into 7 to 23; StoreArea takes
// it off again.
void COutputBuffer::SetArea(const VRect& area) {
  rect_ = area + margin_;
  UpdateLeftOffset();
}

VRect COutputBuffer::StoreArea() const { return (rect_ - margin_) & plane_->GetBounds(); }

void COutputBuffer::Store() {
  const VRect area = StoreArea();
  if (area.IsEmpty()) return;
  CheckMemory();
  TileAreaWalker walker = plane_->TileWalker(area);
  for (VRect piece; walker.Next(piece);) {
    // Straight from the buffer's rows into the tiles.
    StLock lock(*this);
    const MaskPlane rows(SwapRectAxes(piece), PixelAddress(piece.top, piece.left), rowBytes_);
    plane_->WriteMask(rows);
  }
}

void COutputBuffer::FillStoreArea(uint8_t value) {
  const VRect area = StoreArea();
  if (!area.IsEmpty()) plane_->FillRect(area, value);
}

}  // namespace gvf
