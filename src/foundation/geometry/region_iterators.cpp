/*
 * Decodes a region's span records into bands, runs and rectangles. Each iterator keeps the end of
 * its current stretch and moves to the next one when its position reaches that end, which also
 * skips whatever lies before the requested start. The rectangle iterator nests the other two: it
 * takes a band, walks its runs, and returns to the bands when the runs are used up.
 */
#include "foundation/geometry/region_iterators.h"

#include <algorithm>

namespace gvf {
namespace {

constexpr int64_t kEndless = INT64_MAX;
// An outside run of no length, after which the rest of the row is inside.
constexpr uint32_t kWhollyInside[] = {0};

}  // namespace

// The walk starts in the band without runs that lies above the region.
VRegionBandIterator::VRegionBandIterator(const VRegion& region, int32_t top, int32_t bottom)
    : records_(region.Spans()),
      regionBottom_(region.Bounds().bottom),
      bandEnd_(region.IsEmpty() ? kEndless : region.Bounds().top),
      row_(top),
      bottom_(bottom) {}

bool VRegionBandIterator::Next(RegionBand& band) {
  if (row_ >= bottom_) return false;
  while (bandEnd_ <= row_) TakeRecord();
  band = {runs_, std::min(bandEnd_, bottom_) - row_};
  row_ += band.height;
  return true;
}

void VRegionBandIterator::TakeRecord() {
  // This test must come first: the records are also empty after the last one has been taken, and
  // that must not be mistaken for a plain region without records.
  if (bandEnd_ >= regionBottom_) {
    runs_ = {};
    bandEnd_ = kEndless;
  } else if (records_.empty()) {
    runs_ = kWhollyInside;
    bandEnd_ = regionBottom_;
  } else {
    bandEnd_ += records_[0];
    runs_ = records_.subspan(2, records_[1]);
    records_ = records_.subspan(2 + runs_.size());
  }
}

// The first run is outside, so it joins all that lies left of the region.
VRegionRunIterator::VRegionRunIterator(const VRegion& region, const RegionBand& band, int32_t left,
                                       int32_t right)
    : runs_(band.runs),
      regionRight_(region.Bounds().right),
      inside_(true),
      runEnd_(region.Bounds().left),
      column_(left),
      right_(right) {
  TakeRun();
}

bool VRegionRunIterator::Next(RegionRun& run) {
  if (column_ >= right_) return false;
  while (runEnd_ <= column_) TakeRun();
  run = {inside_, std::min(runEnd_, right_) - column_};
  column_ += run.length;
  return true;
}

void VRegionRunIterator::TakeRun() {
  inside_ = !inside_;
  if (runs_.empty()) {
    // With the runs used up, an inside run ends at the region's edge and an outside one goes on
    // forever. In a region from 10 to 20, the single run 2 gives outside to 12, inside to 20, then
    // outside.
    runEnd_ = inside_ ? regionRight_ : kEndless;
  } else {
    runEnd_ += runs_.front();
    runs_ = runs_.subspan(1);
  }
}

VRegionRectIterator::VRegionRectIterator(const VRegion& region)
    : region_(region),
      bands_(region, region.Bounds().top, region.Bounds().bottom),
      bandBottom_(region.Bounds().top) {}

bool VRegionRectIterator::Next(GRect& rect) {
  while (true) {
    // Before the first band the default iterator has no columns, so it ends at once. Later calls
    // resume in the middle of a band.
    for (RegionRun run; runs_.Next(run);) {
      column_ += run.length;
      if (run.inside) {
        rect = GRect::FromEdges(column_ - run.length, bandTop_, column_, bandBottom_);
        return true;
      }
    }
    RegionBand band;
    if (!bands_.Next(band)) return false;
    runs_ = {region_, band, region_.Bounds().left, region_.Bounds().right};
    column_ = region_.Bounds().left;
    bandTop_ = bandBottom_;
    bandBottom_ += band.height;
  }
}

}  // namespace gvf
