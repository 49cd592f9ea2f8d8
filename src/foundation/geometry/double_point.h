// Points and vectors of doubles.
#pragma once

#include <cmath>

#include "foundation/geometry/point.h"
#include "foundation/math/rounding.h"

namespace gvf {

// Vertical first, like VPoint.
struct DoublePoint {
  double v = 0;
  double h = 0;

  constexpr DoublePoint() = default;
  constexpr DoublePoint(double v, double h) : v(v), h(h) {}
  constexpr explicit DoublePoint(VPoint point) : v(point.v), h(point.h) {}

  constexpr bool operator==(const DoublePoint&) const = default;
  constexpr DoublePoint operator+(DoublePoint other) const { return {v + other.v, h + other.h}; }
  constexpr DoublePoint operator-(DoublePoint other) const { return {v - other.v, h - other.h}; }
  constexpr DoublePoint operator-() const { return {-v, -h}; }
  constexpr DoublePoint operator*(double factor) const { return {v * factor, h * factor}; }
  friend constexpr DoublePoint operator*(double factor, DoublePoint point) {
    return point * factor;
  }
  constexpr DoublePoint& operator+=(DoublePoint other) { return *this = *this + other; }
  constexpr DoublePoint& operator-=(DoublePoint other) { return *this = *this - other; }

  constexpr double& Coordinate(bool horizontal) { return horizontal ? h : v; }
  constexpr double Coordinate(bool horizontal) const { return horizontal ? h : v; }

  constexpr double LengthSquared() const { return v * v + h * h; }
  double Length() const { return std::sqrt(LengthSquared()); }

  // Scales to length 1; a vector of length 0 stays as it is.
  void Normalize() {
    const double length = Length();
    if (length != 0) *this = {v / length, h / length};
  }
};

constexpr double DotProduct(DoublePoint a, DoublePoint b) { return a.v * b.v + a.h * b.h; }
constexpr double CrossProduct(DoublePoint a, DoublePoint b) { return a.v * b.h - a.h * b.v; }

// Between the document's points and these. Halves go away from zero.
constexpr DoublePoint ToDoublePoint(GPoint point) { return DoublePoint(SwapPointAxes(point)); }
constexpr GPoint RoundToGPoint(DoublePoint point) {
  return {RoundToInt32(point.h), RoundToInt32(point.v)};
}

// Halves go up, unlike RoundToInt32's.
inline VPoint RoundToVPoint(DoublePoint point) {
  return {RoundHalfUpToInt32(point.v), RoundHalfUpToInt32(point.h)};
}
inline VPoint FloorToVPoint(DoublePoint point) {
  return {FloorToInt32(point.v), FloorToInt32(point.h)};
}
inline VPoint CeilToVPoint(DoublePoint point) {
  return {CeilToInt32(point.v), CeilToInt32(point.h)};
}

std::ostream& operator<<(std::ostream& out, DoublePoint point);

// A point or a line of the plane in homogeneous coordinates.
struct DoublePoint3 {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr bool operator==(const DoublePoint3&) const = default;

  // Note the order: other x this.
  constexpr DoublePoint3 Cross(const DoublePoint3& other) const {
    return {other.y * z - other.z * y, other.z * x - z * other.x, other.x * y - other.y * x};
  }

  // Note the order: `p` at t = 1 and `q` at t = 0.
  static constexpr DoublePoint3 Lerp(double t, const DoublePoint3& p, const DoublePoint3& q) {
    return {t * p.x + (1 - t) * q.x, t * p.y + (1 - t) * q.y, t * p.z + (1 - t) * q.z};
  }
};

}  // namespace gvf
