#pragma once

// Integer and rectangle helpers of the plane engine: grids, the row granule, corners.

#include <bit>
#include <cstdint>

#include "foundation/bytes/channel_bit_set.h"
#include "foundation/geometry/rect.h"
#include "pixels/routines/environment/environment.h"

namespace gvf {

// The largest origin + k * step not above `value`, for any integer k.
constexpr int32_t RoundDownToGrid(int32_t value, int32_t origin, int32_t step) {
  const int64_t offset = int64_t{value} - origin;
  const int64_t cells = offset >= 0 ? offset / step : -((-offset + step - 1) / step);
  return static_cast<int32_t>(origin + cells * step);
}

// The smallest origin + k * step not below `value`.
constexpr int32_t RoundUpToGrid(int32_t value, int32_t origin, int32_t step) {
  const int32_t below = RoundDownToGrid(value, origin, step);
  return below == value ? value : static_cast<int32_t>(int64_t{below} + step);
}

// Row lengths in bytes, on the row granule of the kernels.
inline int32_t AlignUpToRowGranule(int32_t bytes) {
  const int32_t granule = RowGranule();
  return static_cast<int32_t>((static_cast<uint32_t>(bytes) + granule - 1) &
                              ~static_cast<uint32_t>(granule - 1));
}
inline int32_t AlignDownToRowGranule(int32_t bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes) &
                              ~static_cast<uint32_t>(RowGranule() - 1));
}

// The corners of a rectangle in the order top-left, top-right, bottom-left, bottom-right. With
// `inclusive` the bottom and right are taken one pixel in.
enum class RectCorner : int32_t { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

constexpr VPoint VRectCorner(RectCorner corner, const VRect& rect, bool inclusive) {
  const int32_t inset = inclusive ? 1 : 0;
  const int32_t index = static_cast<int32_t>(corner);
  return {index & 2 ? rect.bottom - inset : rect.top, index & 1 ? rect.right - inset : rect.left};
}

// The plane slots there are, and the lowest set slot of a mask; kPlaneSlotCount for none.
inline constexpr int32_t kPlaneSlotCount = 58;

constexpr int32_t FirstPlaneInMask(ChannelBitSet mask) {
  const uint64_t slots = mask.Bits() & ((uint64_t{1} << kPlaneSlotCount) - 1);
  return slots == 0 ? kPlaneSlotCount : std::countr_zero(slots);
}

}  // namespace gvf
