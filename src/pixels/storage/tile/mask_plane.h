#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/memory/scratch_buffer.h"

namespace gvf {

namespace Teluvar {
class ImageTile;
}

// One 8-bit plane over memory that someone else owns: a mask, a selection or a plane of a tile.
//
// It is lazy in two ways, so that opaque and empty masks cost nothing to combine. It may stand for
// a constant that its memory does not hold yet, or for its bytes times a pending opacity. Whoever
// needs the bytes asks for them through GetBase or GetBaseKeepConstant, and the destructor leaves
// the memory up to date. A plane without memory skips every step that would touch it.
class MaskPlane {
 public:
  // `base` is the top-left pixel of `bounds`.
  MaskPlane(const GRect& bounds, uint8_t* base, ptrdiff_t rowBytes)
      : bounds_(bounds), base_(base), rowBytes_(rowBytes) {}

  // A view of a colour plane of `tile`, or of its transparency (without memory if it has none).
  MaskPlane(const Teluvar::ImageTile& tile, int planeIndex);

  // A view of `rect` inside `parent` that is constant if the parent is. A pending opacity of the
  // parent is applied first, so that the two do not apply it twice.
  static MaskPlane SubView(const MaskPlane& parent, const GRect& rect);

  MaskPlane(const MaskPlane&) = delete;
  MaskPlane& operator=(const MaskPlane&) = delete;
  ~MaskPlane() { Flush(); }

  const GRect& GetBounds() const { return bounds_; }
  ptrdiff_t GetRowBytes() const { return rowBytes_; }

  // The constant of a constant plane; of any other its pending opacity, 255 for none.
  uint8_t GetValue() const { return value_; }
  bool IsConstant() const { return isConstant_; }
  // Whether the plane is known to be this constant. Never looks at the memory.
  bool IsKnownConstant(uint8_t value) const { return isConstant_ && value_ == value; }
  // Whether the memory holds the pixels.
  bool IsValid() const { return isValid_; }

  // The pixels, for reading and writing. The plane is no longer constant.
  uint8_t* GetBase();
  // The pixels, for reading.
  const uint8_t* GetBaseKeepConstant() const;
  // The memory, for a caller that writes every pixel: what was pending is dropped unwritten.
  uint8_t* GetBaseForOverwrite();

  // Makes the memory hold the pixels.
  void Materialize(bool keepConstant = false);
  // Multiplies the memory by the value, which becomes 255.
  void ApplyPendingScale();

  // Replaces the bounds and nothing else.
  void SetRect(const GRect& bounds) { bounds_ = bounds; }
  // Lays the plane out afresh in the same memory, with rows as long as `bounds` is wide. The
  // memory must be large enough, as it is when the pieces of a rectangle follow the first one.
  void SetBounds(const GRect& bounds);

  // `isWritten` says that the memory holds the value already.
  void SetConstant(uint8_t value, bool isWritten = false);
  // Takes the lazy state of `other` but not its bytes.
  void AssignFlags(const MaskPlane& other);

  // These three answer false when the plane is now known to be all zero. `other` must be at least
  // as large as this plane; the two are matched by their top-left corners. Successive opacities
  // multiply before any of them touches a pixel, which fixes the rounding of a composite.
  bool ScaleBy(uint8_t opacity);
  bool CopyFrom(const MaskPlane& other);
  bool MultiplyBy(const MaskPlane& other);

  // Whether every pixel is `value`; reads the memory when it has to.
  bool IsConstantValue(uint8_t value) const;

 protected:
  MaskPlane(const MaskPlane& parent, const GRect& rect);

 private:
  // Leaves the pixels as they are; only the way they are held changes.
  void Flush() const;
  void ScaleMemory() const;

  GRect bounds_;
  uint8_t* base_;
  ptrdiff_t rowBytes_;
  mutable uint8_t value_ = 255;
  bool isConstant_ = false;
  mutable bool isValid_ = true;
};

// A view of `rect` inside `parent` that may be written: the parent is made real and stops being
// constant, while the view starts out constant if the parent was.
class MaskSubPlane : public MaskPlane {
 public:
  MaskSubPlane(MaskPlane& parent, const GRect& rect);
};

// A mask plane over scratch memory of its own, whose bytes start out undefined. Like every scratch
// buffer it must end in the reverse order of construction.
class StScratchMaskPlane : private StScratchBuffer, public MaskPlane {
 public:
  explicit StScratchMaskPlane(const GRect& bounds);
  ~StScratchMaskPlane() { GetBaseForOverwrite(); }  // Nobody will read what is pending.
};

}  // namespace gvf
