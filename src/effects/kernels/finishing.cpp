/*
 * Takes 16-bit effect planes to 8-bit coverage by high bytes, by differences of two planes or by a
 * toe ramp, and can scatter samples with noise beforehand. The row helpers hold the loops that are
 * vectorized, while the plane functions step through the rows. The two conversions to a mask take
 * their extent from the mask's bounds, so the planes must cover at least that much.
 */
#include "effects/kernels/finishing.h"

#include <cstdlib>

#include "effects/kernels/toe_ramp.h"
#include "pixels/blend/arithmetic/dissolve.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/vectorized.h"

namespace gvf::fx {
namespace {

void DifferenceRow(const uint16_t* a, const uint16_t* b, uint8_t* result, int32_t count,
                   bool invert) {
  Vectorized(
      [=](uint8_t* __restrict out) {
        for (int32_t x = 0; x < count; ++x) {
          // The samples are promoted to int, so the difference cannot wrap. For 10000 and 2000 it
          // is 8000, giving 31, or 223 when inverted; inverting needs differences of at most
          // kFull88.
          const int32_t difference = std::abs(a[x] - b[x]);
          out[x] = static_cast<uint8_t>((invert ? kFull88 - difference : difference) >> 8);
        }
      },
      result);
}

void ToeConvertRow(const uint16_t* values, const uint16_t* limits, uint8_t* result, int32_t count,
                   ToeRamp toe) {
  Vectorized(
      [=](uint8_t* __restrict out) {
        for (int32_t x = 0; x < count; ++x) {
          out[x] = static_cast<uint8_t>(toe.Limit(values[x], limits[x]) >> 8);
        }
      },
      result);
}

SampleRows<uint8_t> RowsForOverwrite(MaskPlane& mask) {
  return {mask.GetBaseForOverwrite(), mask.GetRowBytes()};
}

}  // namespace

void AddNoise16(SampleRows<uint16_t> samples, GPoint origin, int32_t rows, int32_t cols,
                int32_t amount) {
  const uint8_t* table = GetNoiseTableBase();
  for (int32_t y = 0; y < rows; ++y) {
    uint16_t* row = samples[y];
    // The row is chosen by its place in the layer, and unsigned sums let a negative origin wrap
    // without signed overflow.
    const blend::DissolveRow scatter(static_cast<uint32_t>(origin.y) + y);
    for (int32_t x = 0; x < cols; ++x) {
      // Empty samples stay empty, so noise does not spread outside the effect.
      if (row[x] == 0) continue;
      const uint32_t index = scatter.NoiseIndex(static_cast<uint32_t>(origin.x) + x);
      // Read as signed, a noise byte runs from -128 to 127, so an amount of 1000 shifts a sample
      // by -500 to 496. The product is 64-bit so that large amounts cannot overflow.
      const int64_t noise = static_cast<int8_t>(table[index]);
      row[x] =
          static_cast<uint16_t>(std::clamp<int64_t>(row[x] + ((noise * amount) >> 8), 0, kFull88));
    }
  }
}

void DifferencePlanes(SampleRows<const uint16_t> a, SampleRows<const uint16_t> b,
                      SampleRows<uint8_t> result, int32_t rows, int32_t cols, bool invert) {
  for (int32_t y = 0; y < rows; ++y) DifferenceRow(a[y], b[y], result[y], cols, invert);
}

void OffsetDifference(SampleRows<const uint16_t> plane, SampleRows<uint8_t> result, int32_t rows,
                      int32_t cols, int32_t dx, int32_t dy, bool invert) {
  // Moving in by the absolute offsets keeps both reads inside the plane. For dx = -3 and dy = 2
  // the centre starts at row 2, column 3, and the two reads at row 4, column 0 and row 0, column
  // 6.
  const SampleRows<const uint16_t> centre = plane.From(std::abs(dy), std::abs(dx));
  DifferencePlanes(centre.From(dy, dx), centre.From(-dy, -dx), result, rows, cols, invert);
}

bool ConvertPlane88ToMask(const FXPlane& values, MaskPlane& mask) {
  const GRect& bounds = mask.GetBounds();
  CopyHighBytes16(values.Rows<uint16_t>(), RowsForOverwrite(mask), bounds.Height(), bounds.Width());
  return true;
}

bool ToeConvertToMask(int32_t toeThreshold, const FXPlane& values, const FXPlane& limits,
                      MaskPlane& mask) {
  const ToeRamp toe(toeThreshold);
  const SampleRows<uint8_t> result = RowsForOverwrite(mask);
  for (int32_t y = 0; y < mask.GetBounds().Height(); ++y) {
    ToeConvertRow(values.Rows<uint16_t>()[y], limits.Rows<uint16_t>()[y], result[y],
                  mask.GetBounds().Width(), toe);
  }
  return true;
}

}  // namespace gvf::fx
