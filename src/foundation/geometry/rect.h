// Integer rectangles. The document side counts horizontal first (GRect); kernels, filters and
// transforms count vertical first (VRect, and CRect in 16 bits). Most of their operations are in
// RectOperations.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/geometry/point.h"
#include "foundation/geometry/rect_operations.h"

namespace gvf {

struct GRect : RectOperations<GRect> {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr GRect() = default;
  constexpr GRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  constexpr GPoint TopLeft() const { return {left, top}; }
  constexpr GPoint Size() const { return {Width(), Height()}; }

  // Whether the pixel at `point` is inside; those on the right and bottom edges are not.
  constexpr bool ContainsPoint(GPoint point) const {
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
  }

  constexpr GRect& operator+=(GPoint delta) {
    Offset(delta.x, delta.y);
    return *this;
  }
  constexpr GRect& operator-=(GPoint delta) { return *this += -delta; }
  constexpr GRect operator+(GPoint delta) const { return GRect(*this) += delta; }
  constexpr GRect operator-(GPoint delta) const { return *this + -delta; }

  // Keeps the size.
  constexpr void MoveTo(GPoint topLeft) { *this += topLeft - TopLeft(); }

  // The same rectangle in coordinates that count from `origin`.
  [[nodiscard]] constexpr GRect RelativeTo(GPoint origin) const { return *this - origin; }
};

struct CRect : RectOperations<CRect> {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;

  constexpr CRect() = default;
  constexpr CRect(int16_t top, int16_t left, int16_t bottom, int16_t right)
      : top(top), left(left), bottom(bottom), right(right) {}

  // Both wrap at 16 bits, which Width and Height do not.
  constexpr int16_t Extent(bool horizontal) const {
    return static_cast<int16_t>(RectOperations::Extent(horizontal));
  }
  constexpr CPoint Size() const { return {Extent(false), Extent(true)}; }

  // "CRect(left, top, right, bottom)".
  std::string DebugText() const;
};

struct VRect : RectOperations<VRect> {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;

  constexpr VRect() = default;
  constexpr VRect(int32_t top, int32_t left, int32_t bottom, int32_t right)
      : top(top), left(left), bottom(bottom), right(right) {}
  constexpr explicit VRect(const CRect& rect)
      : VRect(rect.top, rect.left, rect.bottom, rect.right) {}

  constexpr VPoint TopLeft() const { return {top, left}; }
  constexpr VPoint Size() const { return {Height(), Width()}; }

  // Whether the pixel at `point` is inside; those on the right and bottom edges are not.
  constexpr bool ContainsPoint(VPoint point) const {
    return top <= point.v && point.v < bottom && left <= point.h && point.h < right;
  }

  constexpr VRect& operator+=(VPoint delta) {
    Offset(delta.h, delta.v);
    return *this;
  }
  constexpr VRect& operator-=(VPoint delta) { return *this += -delta; }
  constexpr VRect operator+(VPoint delta) const { return VRect(*this) += delta; }
  constexpr VRect operator-(VPoint delta) const { return *this + -delta; }

  // Moves the point to the nearest one of the rectangle, its bottom and right edges included.
  void PinPoint(VPoint& point) const { point = point.PinnedTo(*this); }

  constexpr CRect PinTo16Bit() const {
    return {SaturateCast<int16_t>(top), SaturateCast<int16_t>(left), SaturateCast<int16_t>(bottom),
            SaturateCast<int16_t>(right)};
  }

  // Moves the rectangle so that its centre, rounded down, lies on the point.
  void CenterOn(VPoint center);

  // A copy in the middle of `bounds`; on an axis without room to spare it starts with them.
  [[nodiscard]] VRect CenterIn(const VRect& bounds) const;

  // A copy moved the least that puts it inside `bounds` or, on an axis where it is the larger of
  // the two, that makes it cover them.
  [[nodiscard]] VRect MoveInside(const VRect& bounds) const;

  // A rectangle of these proportions that fits `bounds`, in their middle or at their top left. It
  // is never larger than this one.
  [[nodiscard]] VRect ScaleToFit(const VRect& bounds, bool centered) const;

  // "VRect(left, top, right, bottom)".
  std::string DebugText() const;
};

// The same pixels in the other coordinate order.
constexpr VRect SwapRectAxes(const GRect& rect) {
  return {rect.top, rect.left, rect.bottom, rect.right};
}
constexpr GRect SwapRectAxes(const VRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// The rectangle between any two opposite corners.
constexpr GRect RectFromCorners(GPoint a, GPoint b) {
  GRect rect(a.x, a.y, b.x, b.y);
  rect.Normalize();
  return rect;
}

// Moves the edges out as far as the point, whether or not the rectangle is empty.
constexpr VRect VRectIncludingPoint(const VRect& rect, VPoint point) {
  return rect | VRect(point.v, point.h, point.v, point.h);
}

// Carry a point (rounding down) or a rectangle (rounding to the nearest) from the frame `from` to
// the frame `to`. An axis on which `from` has no extent maps to the start of `to`.
VPoint MapPoint(VPoint point, const VRect& from, const VRect& to);
VRect MapRect(const VRect& rect, const VRect& from, const VRect& to);

std::ostream& operator<<(std::ostream& out, const GRect& rect);
std::ostream& operator<<(std::ostream& out, const VRect& rect);

}  // namespace gvf
