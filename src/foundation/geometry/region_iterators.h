// Walks over a region, which must outlive them unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/geometry/region.h"

namespace gvf {

// Rows of a region that are all alike. The runs are as VRegion describes them.
struct RegionBand {
  std::span<const uint32_t> runs;
  int64_t height = 0;
};

// Pixels of a row that are all inside or all outside.
struct RegionRun {
  bool inside = false;
  int64_t length = 0;
};

// The bands that make up the rows from `top` to `bottom`, which may reach beyond the region.
class VRegionBandIterator {
 public:
  VRegionBandIterator(const VRegion& region, int32_t top, int32_t bottom);

  // False at the end; no band is empty.
  bool Next(RegionBand& band);

 private:
  void TakeRecord();

  std::span<const uint32_t> records_;
  int64_t regionBottom_;
  std::span<const uint32_t> runs_;
  int64_t bandEnd_;
  int64_t row_;
  int64_t bottom_;
};

// The runs that make up a band's columns from `left` to `right`, which may reach beyond the region.
class VRegionRunIterator {
 public:
  VRegionRunIterator() = default;
  VRegionRunIterator(const VRegion& region, const RegionBand& band, int32_t left, int32_t right);

  // False at the end; no run is empty.
  bool Next(RegionRun& run);

 private:
  void TakeRun();

  std::span<const uint32_t> runs_;
  int64_t regionRight_ = 0;
  bool inside_ = false;
  int64_t runEnd_ = 0;
  int64_t column_ = 0;
  int64_t right_ = 0;
};

// The region as rectangles that do not overlap, band by band and left to right.
class VRegionRectIterator {
 public:
  explicit VRegionRectIterator(const VRegion& region);
  explicit VRegionRectIterator(VRegion&&) = delete;

  // False at the end.
  bool Next(GRect& rect);

 private:
  const VRegion& region_;
  VRegionBandIterator bands_;
  VRegionRunIterator runs_;
  int64_t bandTop_ = 0;
  int64_t bandBottom_;
  int64_t column_ = 0;
};

}  // namespace gvf
