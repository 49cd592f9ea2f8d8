/*
 * Cuts a rectangle into parts around another one and hands them out one at a time, skipping the
 * empty ones. The constructors do the geometry on VRect, storing either finished pieces or the
 * grid edges, and Next only advances an index. GRect input is transposed on the way in and its
 * pieces transposed back on the way out, so one implementation serves both field orders.
 */
#include "foundation/geometry/rect_walkers.h"

namespace gvf {
namespace {

// The same four numbers in the same order, so with the axes exchanged.
VRect Transposed(const GRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
GRect Transposed(const VRect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

}  // namespace

RectDifferenceIterator::RectDifferenceIterator(const VRect& cut, const VRect& area) {
  const VRect hole = cut & area;
  if (hole.IsEmpty()) {
    pieces_[0] = area;
  } else {
    // The strips beside the hole take the full height, so the parts above and below span only the
    // hole's width and nothing overlaps. A hole touching an edge of the area makes the part there
    // empty.
    pieces_ = {{{area.top, area.left, area.bottom, hole.left},
                {area.top, hole.right, area.bottom, area.right},
                {area.top, hole.left, hole.top, hole.right},
                {hole.bottom, hole.left, area.bottom, hole.right}}};
  }
}

RectDifferenceIterator::RectDifferenceIterator(const CRect& cut, const CRect& area)
    : RectDifferenceIterator(VRect(cut), VRect(area)) {}

RectDifferenceIterator::RectDifferenceIterator(const GRect& cut, const GRect& area)
    : RectDifferenceIterator(Transposed(cut), Transposed(area)) {}

bool RectDifferenceIterator::Next(VRect& piece) {
  // Clearing the piece first makes a finished walk report false instead of the caller's old
  // rectangle.
  piece = {};
  while (piece.IsEmpty() && next_ < pieces_.size()) piece = pieces_[next_++];
  return !piece.IsEmpty();
}

bool RectDifferenceIterator::Next(CRect& piece) {
  VRect wide;
  const bool found = Next(wide);
  // The pieces lie within a 16-bit area, so pinning changes no coordinate.
  piece = wide.PinTo16Bit();
  return found;
}

bool RectDifferenceIterator::Next(GRect& piece) {
  VRect transposed;
  const bool found = Next(transposed);
  piece = Transposed(transposed);
  return found;
}

NineRegionIterator::NineRegionIterator(const VRect& outer, const VRect& inner) {
  VRect middle = outer & inner;
  // A middle of no size in the far corner leaves all of the outer rectangle to the first part.
  if (middle.IsEmpty()) middle = {outer.bottom, outer.right, outer.bottom, outer.right};
  // Both edge lists are in ascending order for a non-empty outer rectangle, since the middle lies
  // within it or in its far corner.
  rowEdges_ = {outer.top, middle.top, middle.bottom, outer.bottom};
  columnEdges_ = {outer.left, middle.left, middle.right, outer.right};
}

NineRegionIterator::NineRegionIterator(const GRect& outer, const GRect& inner)
    : NineRegionIterator(Transposed(outer), Transposed(inner)) {}

bool NineRegionIterator::Next(VRect& piece, bool& isInner) {
  while (next_ < 9) {
    const size_t row = next_ / 3;
    const size_t column = next_ % 3;
    // Advance before the emptiness test, or an empty part would be examined forever. After a false
    // return the outputs mean nothing.
    ++next_;
    piece = {rowEdges_[row], columnEdges_[column], rowEdges_[row + 1], columnEdges_[column + 1]};
    isInner = row == 1 && column == 1;
    if (!piece.IsEmpty()) return true;
  }
  return false;
}

bool NineRegionIterator::Next(GRect& piece, bool& isInner) {
  VRect transposed;
  const bool found = Next(transposed, isInner);
  piece = Transposed(transposed);
  return found;
}

}  // namespace gvf
