/*
 * Holds the point operations that need the full rectangle type, a square root, or string and
 * stream support.
 */
#include "foundation/geometry/point.h"

#include <cmath>
#include <ostream>

#include "foundation/geometry/rect.h"

namespace gvf {

std::string CPoint::DebugText() const {
  return "CPoint(" + std::to_string(h) + ", " + std::to_string(v) + ")";
}

double VPoint::Distance(VPoint other) const {
  // Widened before subtracting, because the difference of two 32-bit coordinates can need 33 bits.
  const double down = static_cast<double>(v) - other.v;
  const double across = static_cast<double>(h) - other.h;
  return std::sqrt(down * down + across * across);
}

VPoint VPoint::PinnedTo(const VRect& rect) const {
  // Each axis is pinned alone, so a point beyond a corner lands on that corner.
  return {PinToRange(rect.top, v, rect.bottom), PinToRange(rect.left, h, rect.right)};
}

std::ostream& operator<<(std::ostream& out, GPoint point) {
  return out << "GPoint(x " << point.x << ", y " << point.y << ")";
}

std::ostream& operator<<(std::ostream& out, VPoint point) {
  return out << "VPoint(v " << point.v << ", h " << point.h << ")";
}

}  // namespace gvf
