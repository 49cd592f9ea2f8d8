#pragma once

#include <cstdint>
#include <set>

namespace gvf {

// Positions within a frame set.
using FramePositions = std::set<int32_t>;

// Marks, for the whole process, layer changes that editing operations or the animation make, so
// that listeners can tell them from the user's own. Scopes nest, and what any of them has set lasts
// until the outermost ends.
class StAnimationChange {
 public:
  enum class Mode {
    kEdit,
    kPropagation,  // Does not count within an edit.
    kFrameApply,
  };

  explicit StAnimationChange(Mode mode);
  // A propagation to these frames. They alone are forgotten as soon as this scope ends.
  explicit StAnimationChange(const FramePositions& positions);
  StAnimationChange(const StAnimationChange&) = delete;
  StAnimationChange& operator=(const StAnimationChange&) = delete;
  ~StAnimationChange();

  static bool IsActive() { return depth_ > 0; }
  static bool IsLayerChangeScope() { return IsEdit() || IsPropagation(); }
  static bool IsEdit() { return isEdit_; }
  static bool IsPropagation() { return isPropagation_; }
  static bool IsFrameApply() { return isFrameApply_; }
  // The frames that a change is being propagated to; null when none are named.
  static const FramePositions* GetPropagationValue() { return positions_; }

 private:
  static inline int32_t depth_ = 0;
  static inline bool isEdit_ = false;
  static inline bool isPropagation_ = false;
  static inline bool isFrameApply_ = false;
  static inline const FramePositions* positions_ = nullptr;

  const FramePositions* ownPositions_ = nullptr;
};

}  // namespace gvf
