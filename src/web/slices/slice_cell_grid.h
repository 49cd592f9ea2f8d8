// The cells between a slice list's cut lines, and which of them are taken. Generators scan it
// along its major lines (rows, or columns for the column-first ones) and cut the free cells into
// rectangles.
//
// Each major line keeps, for every cell, the next free cell at or after it (with the paths halved
// as they are followed), so that scanning skips what is taken and taking a run costs its length.

#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/rect.h"

namespace gvf {

class SliceCellGrid {
 public:
  // Cells along the major axis first. Both sets of lines are sorted and without repeats. Throws
  // the allocation failure for grids beyond any that the editing limits allow (2,500 slices of
  // distinct edges in each list).
  SliceCellGrid(const std::vector<int32_t>& horizontalLines,
                const std::vector<int32_t>& verticalLines, bool columnsFirst);

  // The cells wholly inside a rectangle, as [major0, major1) x [minor0, minor1).
  struct Cells {
    int32_t major0 = 0;
    int32_t major1 = 0;
    int32_t minor0 = 0;
    int32_t minor1 = 0;
    bool IsEmpty() const { return major0 >= major1 || minor0 >= minor1; }
  };
  Cells CellsOf(const GRect& rect) const;
  GRect RectOf(const Cells& cells) const;

  bool IsFree(int32_t major, int32_t minor) const { return Row(major)[minor] == Word(minor); }
  // The first free cell at or after `minor`; the minor count when there is none.
  int32_t NextFree(int32_t major, int32_t minor);
  bool AllFree(int32_t major, int32_t minor0, int32_t minor1) const;
  bool AnyFree(const Cells& cells);
  void Take(const Cells& cells);

 private:
  // Cell indexes along a major line; no list that editing allows has as many.
  using Word = uint16_t;

  const Word* Row(int32_t major) const { return &next_[static_cast<size_t>(major) * stride_]; }
  Word* Row(int32_t major) { return &next_[static_cast<size_t>(major) * stride_]; }

  std::vector<int32_t> majorLines_;
  std::vector<int32_t> minorLines_;
  bool columnsFirst_;
  size_t stride_;
  std::vector<Word> next_;
};

}  // namespace gvf
