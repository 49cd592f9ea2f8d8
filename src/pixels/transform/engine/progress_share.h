#pragma once

// Running a step within a share of the current progress range.

#include "foundation/progress/progress_scope.h"

namespace gvf {

// The range is closed when the step returns; an exception leaves it to the scope that ends.
template <class Step>
decltype(auto) InProgressShare(double fraction, Step step) {
  PushProgressRange(fraction);
  if constexpr (std::is_void_v<decltype(step())>) {
    step();
    PopProgressRange();
  } else {
    decltype(auto) result = step();
    PopProgressRange();
    return result;
  }
}

}  // namespace gvf
