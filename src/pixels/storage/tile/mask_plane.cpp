/*
 * Postpones writes to an 8-bit plane by keeping a value, a constant flag and a valid flag beside
 * the memory. SetConstant and ScaleBy change only that state, and Flush later turns it into bytes
 * by a fill or a scaling. CopyFrom and MultiplyBy work on raw bytes and carry the other plane's
 * pending opacity along, so neither plane has to be flushed first.
 */
#include "pixels/storage/tile/mask_plane.h"

#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/tables/shared_tables.h"
#include "pixels/storage/grid/tile_grid.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

MaskPlane::MaskPlane(const Teluvar::ImageTile& tile, int planeIndex)
    : MaskPlane(tile.GetBounds(), tile.GetPlane(planeIndex), tile.GetRowBytes()) {}

MaskPlane::MaskPlane(const MaskPlane& parent, const GRect& rect)
    : MaskPlane(rect, nullptr, parent.rowBytes_) {
  if (parent.base_) base_ = BufferAt(parent.base_, parent.bounds_, rowBytes_, 1, rect);
  // A constant parent stays unwritten; the view inherits that state and can fill its own
  // rectangle.
  if (!parent.isConstant_) parent.Flush();
  AssignFlags(parent);
}

MaskPlane MaskPlane::SubView(const MaskPlane& parent, const GRect& rect) {
  return MaskPlane(parent, rect);
}

void MaskPlane::ScaleMemory() const {
  if (base_ && value_ != 255) {
    kBlendLoops.scaleByConstant8(base_, bounds_.Height(), bounds_.Width(), rowBytes_, value_);
  }
  value_ = 255;
}

void MaskPlane::ApplyPendingScale() { ScaleMemory(); }

void MaskPlane::Flush() const {
  if (isValid_) return;
  if (!isConstant_) {
    ScaleMemory();
  } else if (base_) {
    kPixelRoutines.fillPlane(base_, bounds_.Height(), bounds_.Width(), rowBytes_, value_);
  }
  isValid_ = true;
}

void MaskPlane::Materialize(bool keepConstant) {
  // Flushing must come first, since GetBaseForOverwrite resets the state and would drop a pending
  // fill or opacity.
  Flush();
  if (!keepConstant) GetBaseForOverwrite();
}

uint8_t* MaskPlane::GetBase() {
  Materialize();
  return base_;
}

const uint8_t* MaskPlane::GetBaseKeepConstant() const {
  Flush();
  return base_;
}

uint8_t* MaskPlane::GetBaseForOverwrite() {
  value_ = 255;
  isConstant_ = false;
  isValid_ = true;
  return base_;
}

void MaskPlane::SetBounds(const GRect& bounds) {
  const bool fits = bounds.Width() <= bounds_.Width() && bounds.Height() <= bounds_.Height() &&
                    bounds.Width() <= rowBytes_;
  // A constant that is already written covers only the old pixels, so a larger layout may not
  // inherit it. The old bounds and row length are still needed here.
  if (!fits) Materialize();
  bounds_ = bounds;
  rowBytes_ = bounds.Width();
}

void MaskPlane::SetConstant(uint8_t value, bool isWritten) {
  // Returning early keeps a constant that is already in memory valid and saves a second fill.
  if (IsKnownConstant(value)) return;
  value_ = value;
  isConstant_ = true;
  isValid_ = isWritten;
}

void MaskPlane::AssignFlags(const MaskPlane& other) {
  value_ = other.value_;
  isConstant_ = other.isConstant_;
  isValid_ = other.isValid_;
}

bool MaskPlane::ScaleBy(uint8_t opacity) {
  if (opacity != 255 && value_ != 0) {
    value_ = Mul255(value_, opacity);
    // A product that rounds to 0 makes the plane constant, as 64 scaled by 1 does. A value of 0
    // therefore always means a constant, and testing it is enough for the answer.
    isConstant_ = isConstant_ || value_ == 0;
    isValid_ = false;
  }
  return value_ != 0;
}

bool MaskPlane::CopyFrom(const MaskPlane& other) {
  if (other.isConstant_) {
    SetConstant(other.value_);
  } else if (base_ && other.base_) {
    kPixelRoutines.copyPlane(other.base_, base_, bounds_.Height(), bounds_.Width(), other.rowBytes_,
                             rowBytes_);
    AssignFlags(other);
  }
  return value_ != 0;
}

bool MaskPlane::MultiplyBy(const MaskPlane& other) {
  if (other.isConstant_) return ScaleBy(other.value_);
  if (!base_ || !other.base_) return value_ != 0;

  // The roles are swapped: the other plane's bytes are copied and the constant becomes an opacity
  // on top of theirs.
  if (isConstant_) {
    const uint8_t constant = value_;
    if (constant == 0) return false;
    CopyFrom(other);
    return ScaleBy(constant);
  }
  kBlendLoops.multiplyPlanes8(other.base_, base_, bounds_.Height(), bounds_.Width(),
                              other.rowBytes_, rowBytes_);
  return ScaleBy(other.value_);
}

bool MaskPlane::IsConstantValue(uint8_t value) const {
  if (isConstant_) return value == value_;
  // A pending opacity can only lower the bytes.
  if (value > value_ || !base_) return false;
  // The memory is compared with the byte before scaling: 100 under a pending opacity of 100 means
  // looking for 255. The value cannot be 0 here, as that would be a constant.
  const uint8_t unscaled = value_ == 255 ? value : Divide255(value, value_);
  return kPixelRoutines.isConstantPlane8(base_, bounds_.Height(), bounds_.Width(), rowBytes_,
                                         unscaled);
}

MaskSubPlane::MaskSubPlane(MaskPlane& parent, const GRect& rect) : MaskPlane(parent, rect) {
  // The order matters: the parent's constant is written, the view takes it over as valid, and only
  // then does the parent forget it. Otherwise the parent would still claim a constant after the
  // view is written.
  parent.Materialize(/*keepConstant=*/true);
  AssignFlags(parent);
  parent.Materialize();
}

StScratchMaskPlane::StScratchMaskPlane(const GRect& bounds)
    : StScratchBuffer(bounds.Area()), MaskPlane(bounds, Data(), bounds.Width()) {}

}  // namespace gvf
