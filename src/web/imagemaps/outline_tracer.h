// Walks the outer boundary of the region around a start pixel of the fitting's work mask, one
// boundary pixel per call, in the 8-neighbourhood, keeping the outside on its left. It counts its
// visits in the mask's pixel values and prefers pixels it has not visited yet; it gives up after a
// number of calls proportional to the area it has covered.

#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

class WindowedChannel;

class COutlineTracer {
 public:
  static constexpr int32_t kDirections = 8;

  COutlineTracer(WindowedChannel& channel, GPoint start);
  virtual ~COutlineTracer() = default;

  void Reset();
  // The next boundary point, the start first; false when the trace is over.
  bool Next(GPoint& out);
  bool IsInside(GPoint point) const;
  // The candidate is inside and its side pixel for the direction is not.
  bool IsBoundaryStep(GPoint candidate, int32_t direction) const;

 private:
  void Step();

  WindowedChannel* channel_;
  GPoint start_;
  GPoint current_;
  int32_t direction_ = 2;
  bool done_ = false;
  int32_t steps_ = 0;
  GRect visited_;
};

}  // namespace gvf
