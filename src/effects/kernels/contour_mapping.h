// Sending a range of 8.8 values through a contour's table.

#pragma once

#include <array>
#include <cstdint>

#include "effects/kernels/fx_plane.h"

namespace gvf::fx {

// The table, which must outlive this, and the part of the input that it is stretched over.
class ContourMapping {
 public:
  // `start` and `end` are 8-bit levels; `scale` is the table's entries to a level.
  ContourMapping(const WordTable& table, int32_t start, int32_t end, Fixed scale)
      : table_(table.data()), start_(start << 8), end_(end << 8), scale_(scale) {}

  // Values outside the range take the table's ends. The first interval is not interpolated.
  uint16_t ContourLookup(int32_t value) const {
    if (value <= start_) return table_[0];
    const int64_t position = TableDistance(value - start_);
    const int64_t index = position >> 8;
    if (value >= end_ || index >= 255) return table_[255];
    if (index < 1) return table_[0];
    const int32_t rise = table_[index + 1] - table_[index];
    return table_[index] + (static_cast<int32_t>(position & 255) * rise + 128) / 256;
  }

  // Below the range the curve goes on along its first interval, perhaps below 0.
  int32_t ContourLookupExtended(int32_t value) const {
    return value >= start_ ? ContourLookup(value) : BelowRange(TableDistance(start_ - value));
  }

 private:
  int64_t TableDistance(int64_t distance) const { return (distance * (scale_ >> 1)) >> 15; }
  int32_t BelowRange(int64_t tableDistance) const;

  const uint16_t* table_;
  int32_t start_;
  int32_t end_;
  Fixed scale_;
};

// The values at 0, 1/3 and 2/3 of the way from one sample to the next.
constexpr std::array<int32_t, 3> SubsampleThirds(int32_t from, int32_t to) {
  const int32_t twoThirds = from + (((to - from) * 21627) >> 15);
  return {from, (from + twoThirds) >> 1, twoThirds};
}

void ContourPlane(const FXPlane& plane, const ContourMapping& contour);

// By the extended look-up; the plane becomes 32-bit.
void ContourToHeights(FXPlane& plane, const ContourMapping& contour);

// Anti-aliased: each sample becomes the mean of nine look-ups toward its right and lower
// neighbours, so there must be one more row and column than are mapped.
void ContourPlaneSmooth(SampleRows<uint16_t> samples, int32_t rows, int32_t cols,
                        const ContourMapping& contour);

}  // namespace gvf::fx
