#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/point.h"

namespace gvf {

// The address of `point` in a buffer that has the pixel at `origin` at `base`.
template <class Byte>
constexpr Byte* PixelOffset(VPoint origin, ptrdiff_t columnBytes, ptrdiff_t rowBytes, Byte* base,
                            VPoint point) {
  static_assert(sizeof(Byte) == 1);
  return base +
         ((int64_t{point.v} - origin.v) * rowBytes + (int64_t{point.h} - origin.h) * columnBytes);
}

}  // namespace gvf
