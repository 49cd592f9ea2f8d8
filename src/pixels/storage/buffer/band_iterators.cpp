/*
 * Cuts a rectangle into bands with a single walk over rows; a column walk exchanges the axes on
 * the way in and again for each answer. Next closes the previous band's progress range before it
 * opens another, so the ranges do not nest. A caller that leaves the loop early has to call
 * EndBand itself.
 */
#include "pixels/storage/buffer/band_iterators.h"

#include <algorithm>

#include "foundation/progress/progress_scope.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {
namespace {

VRect Transposed(const VRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

BandIterator::BandIterator(const PixelPlane& plane, const VRect& rect, int32_t perBand,
                           bool columns)
    : columns_(columns),
      origin_(plane.GetOrigin()),
      gridStep_(columns ? plane.GetBandWidth() : plane.GetBandHeight()),
      hasProgressScope_(HasProgressScope()) {
  // Grid lines are counted from the plane's origin, so the walk runs relative to it.
  const VRect relative = rect - origin_;
  rect_ = columns ? Transposed(relative) : relative;
  perBand_ = perBand > 0 ? perBand : gridStep_;
  current_ = rect_.top;
  // The first line lies beyond the top: with a step of 384, a top of 400 gives 768.
  nextGridLine_ = std::min(RoundDownToGrid(rect_.top, 0, gridStep_) + gridStep_, rect_.bottom);
}

bool BandIterator::Next(PlaneBand& band) {
  EndBand();
  if (current_ >= rect_.bottom) return false;

  const int32_t top = current_;
  int32_t end = std::min(current_ + perBand_, rect_.bottom);
  // From 300 with 100 rows a band would reach 400, so it stops at 384 and the next line becomes
  // 768.
  if (end >= nextGridLine_) {
    end = nextGridLine_;
    nextGridLine_ = std::min(nextGridLine_ + gridStep_, rect_.bottom);
  }
  const VRect rect(top, rect_.left, end, rect_.right);
  current_ = end;
  if (rect.IsEmpty()) return false;

  band.rect = (columns_ ? Transposed(rect) : rect) + origin_;
  band.height = band.rect.Height();
  band.width = band.rect.Width();
  if (hasProgressScope_) {
    // The share is taken of the rows still left: 384 of 1000, then 384 of 616, then 1.
    PushProgressRange(static_cast<double>(rect.Height()) / (rect_.bottom - top));
    rangeOpen_ = true;
  }
  return true;
}

void BandIterator::EndBand() {
  if (!rangeOpen_) return;
  rangeOpen_ = false;
  PopProgressRange();
}

}  // namespace gvf
