// Walks over the parts into which one rectangle cuts another. Both take GRect or VRect, and their
// order follows the rectangle's own fields: it is given here for VRect, and is transposed for
// GRect.
#pragma once

#include <array>
#include <cstddef>

#include "foundation/geometry/rect.h"

namespace gvf {

// The parts of an area outside a hole: the full-height strips left and right of it, then what lies
// above and below it. Empty parts are left out.
class RectDifferenceIterator {
 public:
  RectDifferenceIterator(const VRect& cut, const VRect& area);
  RectDifferenceIterator(const CRect& cut, const CRect& area);
  RectDifferenceIterator(const GRect& cut, const GRect& area);

  // False at the end. Ask for the kind of rectangle that the walk was given.
  bool Next(VRect& piece);
  bool Next(CRect& piece);
  bool Next(GRect& piece);

 private:
  std::array<VRect, 4> pieces_;
  size_t next_ = 0;
};

// The three by three parts of an outer rectangle around an inner one, row by row. Empty parts are
// left out; when the two do not overlap, the outer one comes whole.
class NineRegionIterator {
 public:
  NineRegionIterator(const VRect& outer, const VRect& inner);
  NineRegionIterator(const GRect& outer, const GRect& inner);

  // False at the end. `isInner` marks the part that both rectangles cover.
  bool Next(VRect& piece, bool& isInner);
  bool Next(GRect& piece, bool& isInner);

 private:
  std::array<int32_t, 4> rowEdges_;
  std::array<int32_t, 4> columnEdges_;
  size_t next_ = 0;
};

}  // namespace gvf
