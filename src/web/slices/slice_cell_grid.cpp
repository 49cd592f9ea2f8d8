/*
 * Keeps an array of links with one row per major line, in which a cell that points to itself is
 * free and a taken cell points further along its row. CellsOf turns a rectangle into index ranges,
 * which the scans and Take work on, and RectOf turns such ranges back into coordinates. NextFree
 * and Take both write to the links, while AllFree just reads them. Nothing here turns a taken cell
 * free again.
 */
#include "web/slices/slice_cell_grid.h"

#include <algorithm>
#include <limits>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

// Beyond the grid of 2,500 slices of distinct edges.
constexpr int64_t kMaxGridCells = int64_t{1} << 25;

int32_t CellCount(const std::vector<int32_t>& lines) {
  return std::max<int32_t>(static_cast<int32_t>(lines.size()) - 1, 0);
}

// The cells [first, last) between lines at or after `low` and at or before `high`.
std::pair<int32_t, int32_t> CellSpan(const std::vector<int32_t>& lines, int32_t low, int32_t high) {
  const auto first = std::ranges::lower_bound(lines, low) - lines.begin();
  const auto last = std::ranges::upper_bound(lines, high) - lines.begin() - 1;
  return {static_cast<int32_t>(first), static_cast<int32_t>(std::max(last, first))};
}

}  // namespace

SliceCellGrid::SliceCellGrid(const std::vector<int32_t>& horizontalLines,
                             const std::vector<int32_t>& verticalLines, bool columnsFirst)
    : majorLines_(columnsFirst ? verticalLines : horizontalLines),
      minorLines_(columnsFirst ? horizontalLines : verticalLines),
      columnsFirst_(columnsFirst),
      stride_(static_cast<size_t>(CellCount(minorLines_)) + 1) {
  // The stride has one slot more than there are cells. Take leaves that slot pointing to itself,
  // so NextFree stops there when the rest of the row is taken. The product is formed in 64 bits
  // and checked before anything is allocated.
  const int64_t cells = int64_t{CellCount(majorLines_)} * static_cast<int64_t>(stride_);
  if (cells > kMaxGridCells || stride_ > std::numeric_limits<Word>::max()) ThrowBadAlloc();
  next_.resize(static_cast<size_t>(cells));
  for (int32_t major = 0; major < CellCount(majorLines_); ++major) {
    Word* row = Row(major);
    for (size_t minor = 0; minor < stride_; ++minor) row[minor] = static_cast<Word>(minor);
  }
}

SliceCellGrid::Cells SliceCellGrid::CellsOf(const GRect& rect) const {
  const auto [major0, major1] = columnsFirst_ ? CellSpan(majorLines_, rect.left, rect.right)
                                              : CellSpan(majorLines_, rect.top, rect.bottom);
  const auto [minor0, minor1] = columnsFirst_ ? CellSpan(minorLines_, rect.top, rect.bottom)
                                              : CellSpan(minorLines_, rect.left, rect.right);
  return {major0, major1, minor0, minor1};
}

GRect SliceCellGrid::RectOf(const Cells& cells) const {
  const int32_t major0 = majorLines_[cells.major0];
  const int32_t major1 = majorLines_[cells.major1];
  const int32_t minor0 = minorLines_[cells.minor0];
  const int32_t minor1 = minorLines_[cells.minor1];
  return columnsFirst_ ? GRect(major0, minor0, major1, minor1)
                       : GRect(minor0, major0, minor1, major1);
}

int32_t SliceCellGrid::NextFree(int32_t major, int32_t minor) {
  Word* row = Row(major);
  Word cell = static_cast<Word>(minor);
  while (row[cell] != cell) {
    // Links lead forward or to the cell itself, so skipping one link cannot pass a free cell.
    row[cell] = row[row[cell]];
    cell = row[cell];
  }
  return static_cast<int32_t>(cell);
}

bool SliceCellGrid::AllFree(int32_t major, int32_t minor0, int32_t minor1) const {
  for (int32_t minor = minor0; minor < minor1; ++minor) {
    if (!IsFree(major, minor)) return false;
  }
  return true;
}

bool SliceCellGrid::AnyFree(const Cells& cells) {
  for (int32_t major = cells.major0; major < cells.major1; ++major) {
    if (NextFree(major, cells.minor0) < cells.minor1) return true;
  }
  return false;
}

void SliceCellGrid::Take(const Cells& cells) {
  for (int32_t major = cells.major0; major < cells.major1; ++major) {
    Word* row = Row(major);
    // Every cell of the range is taken afterwards, so each may point straight past it.
    for (int32_t minor = NextFree(major, cells.minor0); minor < cells.minor1;
         minor = NextFree(major, minor + 1)) {
      row[minor] = static_cast<Word>(cells.minor1);
    }
  }
}

}  // namespace gvf
