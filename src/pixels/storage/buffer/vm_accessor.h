#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/geometry/rect.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf {

class PixelPlane;
class PixelPlaneRef;

// A rectangle of a plane's pixels read once into plain memory of its own, rows as long as the
// rectangle is wide. The pixels outside the plane's channel read as 0. It may stay a constant
// without writing its memory until someone asks for the bytes.
class CVMAccessor {
 public:
  // Throws std::bad_alloc.
  CVMAccessor(const PixelPlane& plane, const VRect& rect);
  CVMAccessor(const PixelPlaneRef& plane, const VRect& rect);
  CVMAccessor(const CVMAccessor&) = delete;
  CVMAccessor& operator=(const CVMAccessor&) = delete;

  const VRect& GetRect() const { return rect_; }
  ptrdiff_t GetRowBytes() const { return mask_.GetRowBytes(); }
  MaskPlane& Mask() { return mask_; }
  const MaskPlane& Mask() const { return mask_; }

  // The pixels, for reading: made real, though the plane may stay known as a constant.
  const uint8_t* GetBase() {
    mask_.Materialize(/*keepConstant=*/true);
    return mask_.GetBaseKeepConstant();
  }
  // The pixels, for changing: the plane is no longer taken for a constant.
  uint8_t* GetWritableBase() { return mask_.GetBase(); }

 private:
  VRect rect_;
  std::unique_ptr<uint8_t[]> array_;
  MaskPlane mask_;
};

// An accessor whose pixels go back into the plane. The plane is not held: the caller keeps it
// alive. Only WriteBack writes, on the caller's way to success: a failure on the way leaves the
// plane as it was, and the destructor, which must not throw, writes nothing.
class CVMDirtyPtr : public CVMAccessor {
 public:
  CVMDirtyPtr(PixelPlane& plane, const VRect& rect);
  CVMDirtyPtr(const PixelPlaneRef& plane, const VRect& rect);

  // The rectangle takes the accessor's pixels; a constant one is written as a fill.
  void WriteBack();

 private:
  PixelPlane* plane_;
};

}  // namespace gvf
