/*
 * Moves, centres, scales and maps integer rectangles one axis at a time. The moving functions
 * split a rectangle into Interval values for rows and columns, work out a shift for each and hand
 * both to Moved, which keeps the size. Mapping scales offsets from the start of one interval and
 * adds them to the start of another. Printing goes through Describe, which gives left, top, right,
 * bottom whatever the member order.
 */
#include "foundation/geometry/rect.h"

#include <ostream>

#include "foundation/math/rounding.h"

namespace gvf {
namespace {

// One axis of a rectangle.
struct Interval {
  // 64 bits hold both the length and the sum of any two 32-bit edges.
  int64_t start;
  int64_t end;

  int64_t Length() const { return end - start; }
  // The shift rounds down below zero too: -3 and 0 give -2, where a division would give -1.
  int64_t Middle() const { return (start + end) >> 1; }
};

Interval Rows(const VRect& rect) { return {rect.top, rect.bottom}; }
Interval Columns(const VRect& rect) { return {rect.left, rect.right}; }

VRect Moved(const VRect& rect, int64_t down, int64_t across) {
  return rect + VRect::FromEdges(across, down, across, down);
}

int64_t ShiftToCenter(Interval own, Interval bounds) {
  // A length of 4 in bounds from 10 to 21 leaves 7 spare, so it starts at 13.
  const int64_t spare = std::max<int64_t>(bounds.Length() - own.Length(), 0);
  return bounds.start + spare / 2 - own.start;
}

int64_t ShiftInside(Interval own, Interval bounds) {
  const bool outBefore = own.start < bounds.start && own.end < bounds.end;
  const bool outAfter = own.start >= bounds.start && own.end > bounds.end;
  if (!outBefore && !outAfter) return 0;
  const bool fits = own.Length() <= bounds.Length();
  // What fits is aligned at the edge it sticks out of. What is larger is aligned at the opposite
  // edge, so that it covers the bounds: -5 to 7 against 0 to 10 moves by 3 and becomes -2 to 10.
  return outBefore == fits ? bounds.start - own.start : bounds.end - own.end;
}

// 0 when `from` has no length.
double ScaleBetween(Interval from, Interval to) {
  if (from.Length() == 0) return 0;
  return static_cast<double>(to.Length()) / static_cast<double>(from.Length());
}

double ScaledOffset(int32_t coordinate, Interval from, Interval to) {
  return ScaleBetween(from, to) * static_cast<double>(coordinate - from.start);
}

int32_t MapEdge(int32_t edge, Interval from, Interval to) {
  // The ratio is cut to single precision before use, so a result can differ from that of the
  // double ratio.
  const double scale = static_cast<float>(ScaleBetween(from, to));
  return RoundToInt32(static_cast<double>(to.start) +
                      scale * static_cast<double>(edge - from.start));
}

template <class Rect>
std::string Describe(std::string name, const Rect& rect) {
  return name + "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
         std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

}  // namespace

void VRect::CenterOn(VPoint center) {
  *this = Moved(*this, center.v - Rows(*this).Middle(), center.h - Columns(*this).Middle());
}

VRect VRect::CenterIn(const VRect& bounds) const {
  return Moved(*this, ShiftToCenter(Rows(*this), Rows(bounds)),
               ShiftToCenter(Columns(*this), Columns(bounds)));
}

VRect VRect::MoveInside(const VRect& bounds) const {
  return Moved(*this, ShiftInside(Rows(*this), Rows(bounds)),
               ShiftInside(Columns(*this), Columns(bounds)));
}

VRect VRect::ScaleToFit(const VRect& bounds, bool centered) const {
  double scale = Width() > bounds.Width() ? ScaleBetween(Columns(*this), Columns(bounds)) : 1.0;
  if (Height() > bounds.Height()) {
    // Only this factor passes through single precision; sizes on a tie depend on it.
    scale = std::min<double>(scale, static_cast<float>(ScaleBetween(Rows(*this), Rows(bounds))));
  }
  VRect fitted(0, 0, DoubleToLongSaturated(Height() * scale + 0.5),
               DoubleToLongSaturated(Width() * scale + 0.5));
  if (!centered) return fitted + bounds.TopLeft();
  // Both middles round down on their own, so a width of 3 in 0 to 4 lands on 1 to 4, where
  // CenterIn gives 0 to 3.
  return Moved(fitted, Rows(bounds).Middle() - Rows(fitted).Middle(),
               Columns(bounds).Middle() - Columns(fitted).Middle());
}

VPoint MapPoint(VPoint point, const VRect& from, const VRect& to) {
  // Only the vertical offset passes through single precision, which can lift it to a whole number.
  const double down = static_cast<float>(ScaledOffset(point.v, Rows(from), Rows(to)));
  const double across = ScaledOffset(point.h, Columns(from), Columns(to));
  // The floor rounds the same way on both sides of the start: an offset of -0.5 gives -1, not 0.
  return {SaturateCast<int32_t>(to.top + std::floor(down)),
          SaturateCast<int32_t>(to.left + std::floor(across))};
}

VRect MapRect(const VRect& rect, const VRect& from, const VRect& to) {
  return {MapEdge(rect.top, Rows(from), Rows(to)), MapEdge(rect.left, Columns(from), Columns(to)),
          MapEdge(rect.bottom, Rows(from), Rows(to)),
          MapEdge(rect.right, Columns(from), Columns(to))};
}

std::string CRect::DebugText() const { return Describe("CRect", *this); }
std::string VRect::DebugText() const { return Describe("VRect", *this); }

std::ostream& operator<<(std::ostream& out, const GRect& rect) {
  return out << Describe("GRect", rect);
}

std::ostream& operator<<(std::ostream& out, const VRect& rect) { return out << rect.DebugText(); }

}  // namespace gvf
