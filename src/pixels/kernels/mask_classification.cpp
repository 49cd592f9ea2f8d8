/*
 * Sorts a plane into one of five classes, trying the uniform cases first and then scanning rows
 * with two flags until both sides of half have been seen.
 */
#include "pixels/kernels/mask_classification.h"

#include "pixels/routines/planes/comparison.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {

template <class Sample>
uint16_t ClassifyMask(const Sample* base, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  constexpr Sample kHalf = SampleTraits<Sample>::kHalf;
  constexpr Sample kFull = SampleTraits<Sample>::kFull;
  if (rows == 0 || cols == 0) return kMaskEmpty;
  if (routines::IsConstantPlane<Sample>(base, rows, cols, rowBytes, Sample{0})) return kMaskEmpty;
  if (routines::IsConstantPlane<Sample>(base, rows, cols, rowBytes, kFull)) return kMaskFull;
  if (rows < 0) return kMaskEmpty;
  bool someAtOrAboveHalf = false;
  bool someBelowHalf = false;
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* row = RowAt(base, y, rowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Written as two tests so that a NaN passes neither.
      someAtOrAboveHalf |= row[x] >= kHalf;
      someBelowHalf |= row[x] < kHalf;
    }
    // Tested once per row, which keeps the inner loop free of branches.
    if (someAtOrAboveHalf && someBelowHalf) return kMaskMixed;
  }
  // A plane of full samples has already returned, so this can't hide kMaskFull.
  if (someAtOrAboveHalf) return kMaskAboveHalf;
  // Neither flag is set when no sample compared, as with NaN alone.
  return someBelowHalf ? kMaskBelowHalf : kMaskEmpty;
}

// The template body lives here, so these instantiations provide the three sample types to other
// translation units.
template uint16_t ClassifyMask(const uint8_t*, int32_t, int32_t, ptrdiff_t);
template uint16_t ClassifyMask(const uint16_t*, int32_t, int32_t, ptrdiff_t);
template uint16_t ClassifyMask(const float*, int32_t, int32_t, ptrdiff_t);

}  // namespace gvf::kernels
