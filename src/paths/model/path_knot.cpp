/*
 * Keeps the bounds of both handles in step with the points, so that callers can rule out a segment
 * without measuring it again.
 */
#include "paths/model/path_knot.h"

#include <utility>

namespace gvf {
namespace {

// An anchor at (0, 0) with its handle at (10, 4) gives bounds from (-1, -1) to (11, 5).
DoubleRect HandleBounds(DoublePoint anchor, DoublePoint control) {
  DoubleRect bounds(anchor, control);
  bounds.Outset(1.0);
  return bounds;
}

}  // namespace

GVPathKnot::GVPathKnot(DoublePoint prevControl, DoublePoint anchor, DoublePoint nextControl,
                       uint32_t flags)
    : flags_(flags) {
  SetPoints(prevControl, anchor, nextControl);
}

void GVPathKnot::SetPoints(DoublePoint prevControl, DoublePoint anchor, DoublePoint nextControl) {
  prevControl_ = prevControl;
  anchor_ = anchor;
  nextControl_ = nextControl;
  prevBounds_ = HandleBounds(anchor, prevControl);
  nextBounds_ = HandleBounds(anchor, nextControl);
}

void GVPathKnot::Reverse() {
  std::swap(prevControl_, nextControl_);
  std::swap(prevBounds_, nextBounds_);
  // The handles' selection flags are left out of the mask, as each must follow its handle to the
  // other side.
  uint32_t reversed = flags_ & (kBuilt | kAnchorSelected | kLinked);
  if (flags_ & kPrevControlSelected) reversed |= kNextControlSelected;
  if (flags_ & kNextControlSelected) reversed |= kPrevControlSelected;
  flags_ = reversed;
}

void GVPathKnot::Release() {
  // Compares the count from before the decrement, so the last holder sees 1.
  if (refCount_.value-- == 1) delete this;
}

bool GVPathKnot::HasSamePoints(const GVPathKnot& other) const {
  return prevControl_ == other.prevControl_ && anchor_ == other.anchor_ &&
         nextControl_ == other.nextControl_;
}

}  // namespace gvf
