#pragma once

#include <algorithm>
#include <span>

#include "foundation/geometry/double_point.h"
#include "foundation/geometry/rect.h"

namespace gvf {

// A closed rectangle of the plane, vertical first. Unlike the integer rectangles it includes its
// edges: a line or a single point is not empty, only an inverted rectangle is.
struct DoubleRect {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;

  // The point at the origin, which is not empty: start from Empty() to gather bounds.
  constexpr DoubleRect() = default;
  constexpr DoubleRect(double top, double left, double bottom, double right)
      : top(top), left(left), bottom(bottom), right(right) {}
  constexpr explicit DoubleRect(const VRect& rect)
      : DoubleRect(rect.top, rect.left, rect.bottom, rect.right) {}

  // Between any two opposite corners.
  constexpr DoubleRect(DoublePoint a, DoublePoint b)
      : DoubleRect(std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)) {
  }

  static constexpr DoubleRect Empty() { return {0, 0, -1, -1}; }

  constexpr bool operator==(const DoubleRect&) const = default;
  constexpr bool IsEmpty() const { return bottom < top || right < left; }
  constexpr bool HasArea() const { return bottom > top && right > left; }
  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  constexpr DoublePoint TopLeft() const { return {top, left}; }
  constexpr DoublePoint BottomRight() const { return {bottom, right}; }

  // The smallest integer rectangle that covers this one.
  VRect RoundOut() const;

  void Union(const DoubleRect& other);
  void Include(DoublePoint point) { Union({point, point}); }
  void Include(std::span<const DoublePoint> points);
  void Intersect(const DoubleRect& other);
  void Normalize();

  // These leave an empty rectangle as it is.
  void Offset(DoublePoint delta);
  void Scale(DoublePoint factors);
  void Scale(double factor) { Scale({factor, factor}); }
  void Outset(DoublePoint margins);
  void Outset(double margin) { Outset({margin, margin}); }

  // True for any empty `other`.
  bool Contains(const DoubleRect& other) const;
  bool Contains(DoublePoint point) const;

  // Whether the whole pixel that holds the point is inside.
  bool ContainsPixel(DoublePoint point) const;

  // Touching is enough for the first, but not for the second.
  bool Intersects(const DoubleRect& other) const;
  bool OverlapsWithArea(const DoubleRect& other) const;
};

std::ostream& operator<<(std::ostream& out, const DoubleRect& rect);

}  // namespace gvf
