/*
 * Does the arithmetic of closed rectangles, in which empty means inverted. Intersecting may
 * produce an inverted rectangle; gathering and moving test for one first, so that its corners
 * don't act as real bounds.
 */
#include "foundation/geometry/double_rect.h"

#include <ostream>
#include <utility>

namespace gvf {
namespace {

// The result is inverted whenever either rectangle is, since edges only move inward.
DoubleRect Intersection(const DoubleRect& a, const DoubleRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
          std::min(a.right, b.right)};
}

}  // namespace

VRect DoubleRect::RoundOut() const {
  return {FloorToInt32(top), FloorToInt32(left), CeilToInt32(bottom), CeilToInt32(right)};
}

void DoubleRect::Union(const DoubleRect& other) {
  // Without these checks the corners of Empty(), 0 and -1, would be drawn into the bounds.
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
  } else {
    *this = {std::min(top, other.top), std::min(left, other.left), std::max(bottom, other.bottom),
             std::max(right, other.right)};
  }
}

void DoubleRect::Include(std::span<const DoublePoint> points) {
  for (const DoublePoint point : points) Include(point);
}

void DoubleRect::Intersect(const DoubleRect& other) { *this = Intersection(*this, other); }

// This also turns an inverted, and so empty, rectangle into one that isn't empty.
void DoubleRect::Normalize() {
  if (bottom < top) std::swap(top, bottom);
  if (right < left) std::swap(left, right);
}

void DoubleRect::Offset(DoublePoint delta) {
  if (IsEmpty()) return;
  *this = {top + delta.v, left + delta.h, bottom + delta.v, right + delta.h};
}

void DoubleRect::Scale(DoublePoint factors) {
  if (IsEmpty()) return;
  *this = {top * factors.v, left * factors.h, bottom * factors.v, right * factors.h};
}

// Negative margins shrink the rectangle and may empty it: a square from 0 to 10 with margins of -6
// runs from 6 to 4.
void DoubleRect::Outset(DoublePoint margins) {
  if (IsEmpty()) return;
  *this = {top - margins.v, left - margins.h, bottom + margins.v, right + margins.h};
}

bool DoubleRect::Contains(const DoubleRect& other) const {
  // Two opposite corners are enough, as all of `other` lies between them.
  return other.IsEmpty() || (Contains(other.TopLeft()) && Contains(other.BottomRight()));
}

bool DoubleRect::Contains(DoublePoint point) const {
  return top <= point.v && point.v <= bottom && left <= point.h && point.h <= right;
}

// The point (10, 5) lies in a square from 0 to 10, but its pixel reaches 11, so the answer is
// false.
bool DoubleRect::ContainsPixel(DoublePoint point) const {
  const DoublePoint corner(FloorToVPoint(point));
  return Contains(corner) && Contains(corner + DoublePoint(1, 1));
}

bool DoubleRect::Intersects(const DoubleRect& other) const {
  return !Intersection(*this, other).IsEmpty();
}

bool DoubleRect::OverlapsWithArea(const DoubleRect& other) const {
  const DoubleRect common = Intersection(*this, other);
  return common.bottom > common.top && common.right > common.left;
}

std::ostream& operator<<(std::ostream& out, const DoubleRect& rect) {
  return out << rect.TopLeft() << " to " << rect.BottomRight();
}

}  // namespace gvf
