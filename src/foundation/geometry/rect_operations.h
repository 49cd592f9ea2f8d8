#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/math/saturate.h"

namespace gvf {

// What GRect, VRect and CRect have in common, whatever the order and width of their fields.
//
// Rectangles are half-open. One with no width or height, or an inverted one, is empty; empty
// rectangles need not be equal, so test IsEmpty rather than comparing with zeros. Nothing
// normalises unless it says so. Moving and adding wrap; extents saturate.
template <class Rect>
class RectOperations {
 public:
  static constexpr Rect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    Rect rect;
    using Coordinate = decltype(rect.left);
    rect.left = static_cast<Coordinate>(left);
    rect.top = static_cast<Coordinate>(top);
    rect.right = static_cast<Coordinate>(right);
    rect.bottom = static_cast<Coordinate>(bottom);
    return rect;
  }

  constexpr bool IsEmpty() const {
    return self().left >= self().right || self().top >= self().bottom;
  }

  // Negative for an inverted rectangle.
  constexpr int32_t Width() const { return SaturatedDifference(self().right, self().left); }
  constexpr int32_t Height() const { return SaturatedDifference(self().bottom, self().top); }
  constexpr int32_t Extent(bool horizontal) const { return horizontal ? Width() : Height(); }

  // 0 for any empty rectangle.
  constexpr int64_t Area() const { return IsEmpty() ? 0 : int64_t{Width()} * Height(); }

  // Compares the edges only, so an empty `other` counts as lying where its coordinates are.
  constexpr bool Contains(const Rect& other) const {
    return self().left <= other.left && self().top <= other.top && other.right <= self().right &&
           other.bottom <= self().bottom;
  }

  // Whether every pixel of `other` is inside, which holds for any empty one.
  constexpr bool Encloses(const Rect& other) const { return other.IsEmpty() || Contains(other); }

  // The common part. It is inverted when the two do not meet.
  [[nodiscard]] constexpr Rect Intersect(const Rect& other) const {
    return FromEdges(std::max(self().left, other.left), std::max(self().top, other.top),
                     std::min(self().right, other.right), std::min(self().bottom, other.bottom));
  }
  friend constexpr Rect& operator&=(Rect& rect, const Rect& other) {
    return rect = rect.Intersect(other);
  }

  // The common part, with all zeros in place of an inverted result. Rectangles that touch give the
  // line between them.
  friend constexpr Rect operator&(const Rect& a, const Rect& b) {
    const Rect common = a.Intersect(b);
    return common.left > common.right || common.top > common.bottom ? Rect() : common;
  }

  // The bounds of both, counting the coordinates of empty rectangles too.
  friend constexpr Rect operator|(const Rect& a, const Rect& b) {
    return FromEdges(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
  }

  // The bounds of the pixels of both: empty rectangles are ignored.
  [[nodiscard]] constexpr Rect GetUnionWith(const Rect& other) const {
    if (other.IsEmpty()) return self();
    return IsEmpty() ? other : self() | other;
  }
  constexpr void UnionWith(const Rect& other) { self() = GetUnionWith(other); }

  constexpr void Normalize() {
    if (self().left > self().right) std::swap(self().left, self().right);
    if (self().top > self().bottom) std::swap(self().top, self().bottom);
  }

  // Horizontal first, for the vertical-first rectangles too.
  constexpr void Offset(int32_t dx, int32_t dy) { self() += FromEdges(dx, dy, dx, dy); }

  // A copy grown by `margin` on all four sides; a negative margin shrinks it.
  [[nodiscard]] constexpr Rect GrownBy(int32_t margin) const {
    return self() + FromEdges(-int64_t{margin}, -int64_t{margin}, margin, margin);
  }

  // Coordinate by coordinate.
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend constexpr Rect operator+(const Rect& a, const Rect& b) {
    return FromEdges(int64_t{a.left} + b.left, int64_t{a.top} + b.top, int64_t{a.right} + b.right,
                     int64_t{a.bottom} + b.bottom);
  }
  friend constexpr Rect operator-(const Rect& rect) {
    return FromEdges(-int64_t{rect.left}, -int64_t{rect.top}, -int64_t{rect.right},
                     -int64_t{rect.bottom});
  }
  friend constexpr Rect operator-(const Rect& a, const Rect& b) { return a + -b; }
  friend constexpr Rect& operator+=(Rect& rect, const Rect& other) { return rect = rect + other; }
  friend constexpr Rect& operator-=(Rect& rect, const Rect& other) { return rect = rect - other; }

  // Whether the two share a pixel.
  friend constexpr bool RectsOverlap(const Rect& a, const Rect& b) {
    return !a.Intersect(b).IsEmpty();
  }

  // Stores a & b and tells whether it holds a pixel.
  friend constexpr bool IntersectRects(const Rect& a, const Rect& b, Rect& out) {
    out = a & b;
    return !out.IsEmpty();
  }

 private:
  constexpr Rect& self() { return static_cast<Rect&>(*this); }
  constexpr const Rect& self() const { return static_cast<const Rect&>(*this); }
};

}  // namespace gvf
