/*
 * Sends planes of 16-bit samples through a contour's table, either sample by sample or averaged
 * over cells of four neighbours.
 */
#include "effects/kernels/contour_mapping.h"

#include "foundation/math/saturate.h"

namespace gvf::fx {
namespace {

uint16_t MeanOfCell(const uint16_t* top, const uint16_t* bottom, const ContourMapping& contour) {
  // With equal corners the nine subsamples would be equal too, so one look-up gives the same mean.
  if (top[0] == top[1] && top[0] == bottom[0] && top[0] == bottom[1]) {
    return contour.ContourLookup(top[0]);
  }
  const auto left = SubsampleThirds(top[0], bottom[0]);
  const auto right = SubsampleThirds(top[1], bottom[1]);
  int32_t sum = 0;
  for (size_t row = 0; row < left.size(); ++row) {
    for (const int32_t value : SubsampleThirds(left[row], right[row])) {
      sum += contour.ContourLookup(value);
    }
  }
  return static_cast<uint16_t>(sum / 9);
}

}  // namespace

int32_t ContourMapping::BelowRange(int64_t tableDistance) const {
  // The distance is in 256ths of a table entry: with entries 100 and 300, a distance of 384 gives
  // 100 - 300 = -200.
  return SaturateCast<int32_t>(table_[0] - ((tableDistance * (table_[1] - table_[0])) >> 8));
}

void ContourPlane(const FXPlane& plane, const ContourMapping& contour) {
  MapPlane16(plane, [contour](uint16_t value) { return contour.ContourLookup(value); });
}

void ContourToHeights(FXPlane& plane, const ContourMapping& contour) {
  WidenPlane<uint16_t, int32_t>(
      plane, [contour](uint16_t value) { return contour.ContourLookupExtended(value); });
}

void ContourPlaneSmooth(SampleRows<uint16_t> samples, int32_t rows, int32_t cols,
                        const ContourMapping& contour) {
  for (int32_t y = 0; y < rows; ++y) {
    uint16_t* row = samples[y];
    const uint16_t* below = samples[y + 1];
    // Mapping in place works in this order because a cell reads its own sample and those to the
    // right and below, which are still unmapped.
    for (int32_t x = 0; x < cols; ++x) row[x] = MeanOfCell(row + x, below + x, contour);
  }
}

}  // namespace gvf::fx
