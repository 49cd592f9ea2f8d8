// Clears the 4-connected region of non-zero pixels around a seed in the fitting's work mask, and
// measures the region's bounding box on the way. It runs on a stack of row segments, never
// recursing, and touches each pixel of the region a bounded number of times.

#pragma once

#include <cstdint>
#include <limits>

#include "foundation/geometry/rect.h"

namespace gvf {

class WindowedChannel;

class ImageMapSeedFillData {
 public:
  explicit ImageMapSeedFillData(WindowedChannel& channel) : channel_(&channel) {}
  virtual ~ImageMapSeedFillData() = default;

  // Clears the pixel and widens the bounds to take it in.
  void Visit(int32_t x, int32_t y);
  bool IsInside(int32_t x, int32_t y) const;
  // Nothing was found when left > right.
  bool FoundNothing() const { return left > right; }
  // Right and bottom inclusive.
  GRect GetBounds() const { return {left, top, right, bottom}; }

  int32_t left = std::numeric_limits<int32_t>::max();
  int32_t top = std::numeric_limits<int32_t>::max();
  int32_t right = std::numeric_limits<int32_t>::min();
  int32_t bottom = std::numeric_limits<int32_t>::min();

 private:
  WindowedChannel* channel_;
};

// `limit` has exclusive right and bottom edges; nothing outside it is touched.
void SeedFillRegion(GPoint seed, const GRect& limit, ImageMapSeedFillData& data);

}  // namespace gvf
