#pragma once

// A share of the current progress range for the length of a scope.

#include "foundation/progress/progress_scope.h"

namespace gvf {

class StProgressShare {
 public:
  explicit StProgressShare(double fraction) { PushProgressRange(fraction); }
  ~StProgressShare() { PopProgressRange(); }
  StProgressShare(const StProgressShare&) = delete;
  StProgressShare& operator=(const StProgressShare&) = delete;
};

}  // namespace gvf
