/*
 * Finds the smallest rectangle around the samples that pass a test, either being unequal to a
 * background or lying on one side of half scale. Both kinds of search end in FindBounds, which
 * takes the test as a callable. ThresholdBounds goes through FindBoundsInDescribedPlane, which
 * first reduces steps of 0 to a single row or column and widens the result afterwards.
 */
#include "pixels/routines/planes/content_bounds.h"

#include <algorithm>

#include "pixels/routines/row_loops.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

// The bounds of the samples for which isContent(row, x) holds. It reads as little as it can: down
// to the first content, up to the last, and between them only the margins still in doubt.
template <class Sample, class IsContent>
VRect FindBounds(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                 IsContent isContent) {
  return Vectorized([=]() -> VRect {
    const auto contentOf = [=](int32_t y) {
      return
          [isContent, row = RowAt(plane, y, rowBytes)](ptrdiff_t x) { return isContent(row, x); };
    };
    const auto isBlank = [=](int32_t y) { return FirstMatch(0, cols, contentOf(y)) == cols; };

    int32_t top = 0;
    while (top < rows && isBlank(top)) ++top;
    if (top >= rows) return {rows, cols, 0, 0};
    // No lower limit is needed: row `top` has content, so the loop stops there at the latest.
    int32_t bottom = rows;
    while (isBlank(bottom - 1)) --bottom;

    int32_t left = cols;
    int32_t right = 0;
    // Each row can only widen the span, so just the columns outside it are searched. If one row
    // has content in columns 4 to 6, the span is 4 to 7; the next row is then searched in 0 to 3
    // and from 7 on. Once the span is 0 to cols, no further row can change it.
    for (int32_t y = top; y < bottom && (left > 0 || right < cols); ++y) {
      left = FirstMatch(0, left, contentOf(y));
      right = EndOfMatches(right, cols, contentOf(y));
    }
    return {top, left, bottom, right};
  });
}

template <class Sample, class Predicate>
VRect FindBoundsInDescribedPlane(const ConstPlaneDescriptor& plane, Predicate predicate) {
  // Where a step is 0, one row or column speaks for all.
  const int32_t rows = plane.rowBytes == 0 ? std::min(plane.rows, 1) : plane.rows;
  const int32_t cols = plane.colBytes == 0 ? std::min(plane.cols, 1) : plane.cols;
  const auto* first = static_cast<const Sample*>(plane.data);
  const ptrdiff_t stride = StepInSamples<Sample>(plane.colBytes);
  const auto adjacent = [=](const Sample* row, ptrdiff_t x) { return predicate(row[x]); };
  const auto strided = [=](const Sample* row, ptrdiff_t x) { return predicate(row[x * stride]); };

  VRect bounds = stride == 1 ? FindBounds(first, rows, cols, plane.rowBytes, adjacent)
                             : FindBounds(first, rows, cols, plane.rowBytes, strided);
  // Blank bounds must leave before the widening. With both steps 0 they are (1, 1, 0, 0), which
  // would turn into (1, 1, rows, cols) and could pass for content.
  if (bounds.IsEmpty()) return bounds;
  if (plane.rowBytes == 0) bounds.bottom = plane.rows;
  if (plane.colBytes == 0) bounds.right = plane.cols;
  return bounds;
}

}  // namespace

template <class Sample>
VRect BoundsOfNonValue(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                       Sample background) {
  return FindBounds(plane, rows, cols, rowBytes,
                    [=](const Sample* row, ptrdiff_t x) { return row[x] != background; });
}
template decltype(BoundsOfNonValue<uint8_t>) BoundsOfNonValue<uint8_t>;
template decltype(BoundsOfNonValue<uint16_t>) BoundsOfNonValue<uint16_t>;
template decltype(BoundsOfNonValue<float>) BoundsOfNonValue<float>;

VRect BoundsOfNonBackground8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                             bool whiteBackground) {
  return BoundsOfNonValue8(plane, rows, cols, rowBytes, whiteBackground ? kFull8 : 0);
}

template <class Sample>
bool ThresholdBounds(const ConstPlaneDescriptor& plane, VRect& rect, bool dark) {
  using Traits = SampleTraits<Sample>;
  const auto isLight = [](Sample value) { return value >= Traits::kHalf; };
  // The same as kFull - value >= kHalf, the light test on the inverted sample. A float NaN passes
  // neither test.
  const auto isDark = [](Sample value) { return value <= Traits::kFull - Traits::kHalf; };
  const VRect bounds = dark ? FindBoundsInDescribedPlane<Sample>(plane, isDark)
                            : FindBoundsInDescribedPlane<Sample>(plane, isLight);
  if (bounds.IsEmpty()) return false;
  // Only the top left of the incoming `rect` is used. From (10, 20), bounds of (1, 2, 4, 6) become
  // (11, 22, 14, 26).
  rect = bounds + rect.TopLeft();
  return true;
}
template decltype(ThresholdBounds<uint8_t>) ThresholdBounds<uint8_t>;
template decltype(ThresholdBounds<uint16_t>) ThresholdBounds<uint16_t>;
template decltype(ThresholdBounds<float>) ThresholdBounds<float>;

}  // namespace gvf::routines
