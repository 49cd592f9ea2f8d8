#pragma once

#include <cstdint>

#include "foundation/geometry/bezier.h"
#include "foundation/geometry/double_rect.h"

namespace gvf {

// A point that an outline passes through, and the two handles that shape the curves on either side
// of it. A handle that lies on the anchor leaves its side straight.
class GVPathKnot {
 public:
  enum Flag : uint32_t {
    kBuilt = 1 << 0,  // Marks every knot that a builder or a reader makes.
    kAnchorSelected = 1 << 1,
    kPrevControlSelected = 1 << 2,
    kNextControlSelected = 1 << 3,
    kLinked = 1 << 4,  // The handles stay on one line through the anchor.
    kSelection = kAnchorSelected | kPrevControlSelected | kNextControlSelected,
  };

  explicit GVPathKnot(DoublePoint point, uint32_t flags = kBuilt)
      : GVPathKnot(point, point, point, flags) {}
  GVPathKnot(DoublePoint prevControl, DoublePoint anchor, DoublePoint nextControl,
             uint32_t flags = kBuilt);

  DoublePoint PrevControl() const { return prevControl_; }
  DoublePoint Anchor() const { return anchor_; }
  DoublePoint NextControl() const { return nextControl_; }
  void SetPoints(DoublePoint prevControl, DoublePoint anchor, DoublePoint nextControl);

  // The bounds of the anchor and one handle, grown by a pixel on every side.
  const DoubleRect& PrevBounds() const { return prevBounds_; }
  const DoubleRect& NextBounds() const { return nextBounds_; }

  uint32_t Flags() const { return flags_; }
  bool IsLinked() const { return flags_ & kLinked; }
  bool IsAnchorSelected() const { return flags_ & kAnchorSelected; }
  bool HasSelection() const { return flags_ & kSelection; }
  void SetLinked(bool linked) { flags_ = linked ? flags_ | kLinked : flags_ & ~kLinked; }
  void ClearSelection() { flags_ &= ~kSelection; }

  // Exchanges the two sides, for an outline that is walked the other way. Drops unknown flags.
  void Reverse();

  // An intrusive count for a knot made with `new` and held without a GVPathKnotRef. It starts at 0
  // and is never copied; the release that brings it back to 0 deletes the knot.
  void AddRef() { ++refCount_.value; }
  void Release();

  bool HasSamePoints(const GVPathKnot& other) const;
  bool operator==(const GVPathKnot& other) const {
    return HasSamePoints(other) && flags_ == other.flags_;
  }

 private:
  struct UncopiedCount {
    UncopiedCount() = default;
    UncopiedCount(const UncopiedCount&) {}
    UncopiedCount& operator=(const UncopiedCount&) { return *this; }

    uint32_t value = 0;
  };

  DoublePoint prevControl_;
  DoublePoint anchor_;
  DoublePoint nextControl_;
  DoubleRect prevBounds_;
  DoubleRect nextBounds_;
  UncopiedCount refCount_;
  uint32_t flags_;
};

// The piece of an outline from one knot to the next.
struct KnotSegment {
  const GVPathKnot& first;
  const GVPathKnot& second;

  CubicSegment Points() const {
    return {first.Anchor(), first.NextControl(), second.PrevControl(), second.Anchor()};
  }
};

}  // namespace gvf
