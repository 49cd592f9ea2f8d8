// Integer points. The document side counts horizontal first (GPoint); kernels, filters and
// transforms count vertical first (VPoint, and CPoint in 16 bits). Integer arithmetic wraps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/math/saturate.h"

namespace gvf {

// A declaration is enough here, and rect.h includes this header in turn; PinnedTo, which needs the
// edges, is defined in point.cpp.
struct VRect;

struct GPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr GPoint() = default;
  constexpr GPoint(int32_t x, int32_t y) : x(x), y(y) {}

  constexpr bool operator==(const GPoint&) const = default;
  constexpr GPoint operator+(GPoint other) const {
    return {WrappingAdd(x, other.x), WrappingAdd(y, other.y)};
  }
  constexpr GPoint operator-() const { return {WrappingNegate(x), WrappingNegate(y)}; }
  // Adding the wrapped negative gives the wrapped difference even for INT32_MIN, whose negative is
  // itself.
  constexpr GPoint operator-(GPoint other) const { return *this + -other; }
  constexpr GPoint& operator+=(GPoint other) { return *this = *this + other; }
  constexpr GPoint& operator-=(GPoint other) { return *this = *this - other; }
};

struct CPoint {
  int16_t v = 0;
  int16_t h = 0;

  constexpr CPoint() = default;
  constexpr CPoint(int16_t v, int16_t h) : v(v), h(h) {}

  constexpr bool operator==(const CPoint&) const = default;

  // True when both coordinates compare so. This is no ordering to sort by.
  constexpr bool operator<(CPoint other) const { return v < other.v && h < other.h; }
  // Not the same as "less or equal" built from the other operators: (1, 2) <= (1, 3) holds, though
  // the two are neither equal nor less. For (1, 5) and (2, 3) neither <= nor >= holds.
  constexpr bool operator<=(CPoint other) const { return v <= other.v && h <= other.h; }
  constexpr bool operator>=(CPoint other) const { return other <= *this; }

  // Returns a reference, so a caller can write the coordinate through it.
  constexpr int16_t& Coord(bool horizontal) { return horizontal ? h : v; }

  // Both coordinates in one word, v in the low half.
  constexpr int32_t AsLong() const { return h << 16 | static_cast<uint16_t>(v); }

  // "CPoint(h, v)".
  std::string DebugText() const;
};

struct VPoint {
  int32_t v = 0;
  int32_t h = 0;

  constexpr VPoint() = default;
  constexpr VPoint(int32_t v, int32_t h) : v(v), h(h) {}
  constexpr explicit VPoint(CPoint point) : v(point.v), h(point.h) {}

  constexpr bool operator==(const VPoint&) const = default;
  constexpr VPoint operator+(VPoint other) const {
    return {WrappingAdd(v, other.v), WrappingAdd(h, other.h)};
  }
  constexpr VPoint operator-() const { return {WrappingNegate(v), WrappingNegate(h)}; }
  constexpr VPoint operator-(VPoint other) const { return *this + -other; }
  constexpr VPoint& operator+=(VPoint other) { return *this = *this + other; }
  constexpr VPoint& operator-=(VPoint other) { return *this = *this - other; }

  // Wraps on overflow, whereas the double overload saturates, so a factor of 2 and one of 2.0 part
  // ways once a product leaves 32 bits.
  constexpr VPoint operator*(int32_t factor) const {
    return {WrappingMultiply(v, factor), WrappingMultiply(h, factor)};
  }
  // Truncates toward zero.
  constexpr VPoint operator*(double factor) const {
    return {SaturateCast<int32_t>(v * factor), SaturateCast<int32_t>(h * factor)};
  }
  friend constexpr VPoint operator*(int32_t factor, VPoint point) { return point * factor; }
  friend constexpr VPoint operator*(double factor, VPoint point) { return point * factor; }

  double Length() const { return Distance({}); }
  double Distance(VPoint other) const;

  // Wraps as well: with h at 0 the result is exact up to a v of 46340, and a v of 50000 gives
  // -1794967296. Length and Distance compute in double and do not wrap.
  constexpr int32_t LengthSquared() const {
    return WrappingAdd(WrappingMultiply(v, v), WrappingMultiply(h, h));
  }
  constexpr int32_t DistanceSquared(VPoint other) const { return (*this - other).LengthSquared(); }
  // From (5, -2) to (1, 1) the delta is (4, -3) and the result 7. The delta wraps before its
  // magnitudes are added.
  constexpr int32_t ManhattanDistance(VPoint other) const {
    const VPoint delta = *this - other;
    return static_cast<int32_t>(Magnitude(delta.v) + Magnitude(delta.h));
  }

  // Works on each axis alone, so the result may be neither point: Min of (1, 5) and (3, 2) is (1,
  // 2), and Max is (3, 5).
  constexpr VPoint Min(VPoint other) const { return {std::min(v, other.v), std::min(h, other.h)}; }
  constexpr VPoint Max(VPoint other) const { return {std::max(v, other.v), std::max(h, other.h)}; }

  // The nearest point of the rectangle, its bottom and right edges included.
  VPoint PinnedTo(const VRect& rect) const;

  // Clamps instead of wrapping: 40000 becomes 32767.
  constexpr CPoint PinTo16Bit() const {
    return {SaturateCast<int16_t>(v), SaturateCast<int16_t>(h)};
  }
};

// The same place in the other coordinate order.
constexpr VPoint SwapPointAxes(GPoint point) { return {point.y, point.x}; }
constexpr GPoint SwapPointAxes(VPoint point) { return {point.h, point.v}; }

std::ostream& operator<<(std::ostream& out, GPoint point);
std::ostream& operator<<(std::ostream& out, VPoint point);

}  // namespace gvf
