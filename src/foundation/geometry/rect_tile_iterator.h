#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/saturate.h"

namespace gvf {

// Cuts a rectangle into cells of a fixed size, left to right and then down. The grid starts at the
// rectangle's own top left, and the last cells are clipped. An empty cell ends the walk, so an
// empty rectangle or a step below 1 gives no cells.
//
//   for (const GRect& cell : RectTileIterator(area, 128, 128)) ...
class RectTileIterator {
 public:
  constexpr RectTileIterator(const GRect& rect, int32_t stepX, int32_t stepY)
      : stepX_(stepX), stepY_(stepY), rect_(rect), cell_(CellAt(rect.left, rect.top)) {}

  constexpr const GRect& Cell() const { return cell_; }
  constexpr bool Done() const { return cell_.IsEmpty(); }

  constexpr const GRect& First() { return cell_ = CellAt(rect_.left, rect_.top); }

  constexpr const GRect& Next() {
    if (cell_.right != rect_.right) return cell_ = CellAt(cell_.right, cell_.top);
    return cell_ = CellAt(rect_.left, SaturatedSum(cell_.top, stepY_));
  }

  // The cells of the whole walk, wherever the iterator stands.
  constexpr int64_t CountTiles() const {
    if (rect_.IsEmpty() || stepX_ < 1 || stepY_ < 1) return 0;
    const auto steps = [](int64_t start, int64_t end, int64_t step) {
      return static_cast<uint64_t>((end - start + step - 1) / step);
    };
    return SaturateCast<int64_t>(steps(rect_.left, rect_.right, stepX_) *
                                 steps(rect_.top, rect_.bottom, stepY_));
  }

  // A range-based loop visits the cells from the current one on, and leaves the iterator as it is.
  struct End {};
  constexpr RectTileIterator begin() const { return *this; }
  constexpr End end() const { return {}; }
  constexpr const GRect& operator*() const { return cell_; }
  constexpr void operator++() { Next(); }
  constexpr bool operator==(End) const { return Done(); }

 private:
  constexpr GRect CellAt(int32_t left, int32_t top) const {
    return {left, top, std::min(SaturatedSum(left, stepX_), rect_.right),
            std::min(SaturatedSum(top, stepY_), rect_.bottom)};
  }

  int32_t stepX_;
  int32_t stepY_;
  GRect rect_;
  GRect cell_;
};

}  // namespace gvf
