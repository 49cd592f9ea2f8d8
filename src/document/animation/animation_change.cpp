/*
 * Constructors raise a shared depth and set static flags, which the destructor resets at depth
 * zero.
 */
#include "document/animation/animation_change.h"

namespace gvf {

StAnimationChange::StAnimationChange(Mode mode) {
  ++depth_;
  if (mode == Mode::kFrameApply) {
    isFrameApply_ = true;
    return;
  }
  if (mode == Mode::kEdit) isEdit_ = true;
  // An edit opened inside a propagation turns this off.
  isPropagation_ = !isEdit_;
  positions_ = nullptr;
}

StAnimationChange::StAnimationChange(const FramePositions& positions)
    : StAnimationChange(Mode::kPropagation) {
  if (isPropagation_) positions_ = ownPositions_ = &positions;
}

StAnimationChange::~StAnimationChange() {
  // A nested kFrameApply scope has null here, so the outer list survives it.
  if (positions_ == ownPositions_) positions_ = nullptr;
  if (--depth_ == 0) isEdit_ = isPropagation_ = isFrameApply_ = false;
}

}  // namespace gvf
