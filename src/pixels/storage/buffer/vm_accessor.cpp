/*
 * Copies a rectangle of a plane into an owned array seen through a mask, and writes that mask back
 * on request.
 */
#include "pixels/storage/buffer/vm_accessor.h"

#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {
namespace {

uint8_t* NewPixelArray(const VRect& rect) { return new uint8_t[static_cast<size_t>(rect.Area())]; }

}  // namespace

// The initialisers run in the order of declaration, so array_ exists before mask_ takes its
// pointer.
CVMAccessor::CVMAccessor(const PixelPlane& plane, const VRect& rect)
    : rect_(rect),
      array_(NewPixelArray(rect)),
      mask_(SwapRectAxes(rect), array_.get(), rect.IsEmpty() ? 0 : rect.Width()) {
  if (!rect.IsEmpty()) plane.ReadIntoMask(mask_, EdgeMode::kFill, 0);
}

CVMAccessor::CVMAccessor(const PixelPlaneRef& plane, const VRect& rect)
    : CVMAccessor(*plane, rect) {}

CVMDirtyPtr::CVMDirtyPtr(PixelPlane& plane, const VRect& rect)
    : CVMAccessor(plane, rect), plane_(&plane) {}

CVMDirtyPtr::CVMDirtyPtr(const PixelPlaneRef& plane, const VRect& rect)
    : CVMDirtyPtr(*plane, rect) {}

void CVMDirtyPtr::WriteBack() {
  // An empty rectangle read nothing, so it writes nothing.
  if (!GetRect().IsEmpty()) plane_->WriteMask(Mask());
}

}  // namespace gvf
