#include "pixels/engine/buffers/output_buffer.h"

#include "pixels/routines/routine_table.h"
#include "pixels/storage/buffer/vm_accessor.h"

namespace gvf {

COutputBuffer::COutputBuffer(const PixelPlaneRef& destination, const VRect& margin)
    : CPlaneBuffer(destination), margin_(margin) {}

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
    CVMDirtyPtr pixels(plane_, piece);
    uint8_t* destination = pixels.GetWritableBase();
    {
      StLock lock(*this);
      kPixelRoutines.copyPlane(PixelAddress(piece.top, piece.left), destination, piece.Height(),
                               piece.Width() * (depth_ / 8), rowBytes_, pixels.GetRowBytes());
    }
    pixels.WriteBack();
  }
}

void COutputBuffer::FillStoreArea(uint8_t value) {
  const VRect area = StoreArea();
  if (!area.IsEmpty()) plane_->FillRect(area, value);
}

}  // namespace gvf
