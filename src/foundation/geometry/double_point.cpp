/*
 * Writes a point as text, such as DoublePoint(v 1.5, h -2).
 */
#include "foundation/geometry/double_point.h"

#include <ostream>

namespace gvf {

std::ostream& operator<<(std::ostream& out, DoublePoint point) {
  return out << "DoublePoint(v " << point.v << ", h " << point.h << ")";
}

}  // namespace gvf
