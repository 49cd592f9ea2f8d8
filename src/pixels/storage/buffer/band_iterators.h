#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlane;

// One band handed out by a band iterator, in plane coordinates.
struct PlaneBand {
  VRect rect;
  int32_t height = 0;
  int32_t width = 0;
};

// Walks a rectangle of a plane in bands that never cross a line of the plane's band grid, each at
// most `perBand` rows (or columns) deep, and gives each band its share of the current progress
// scope. The last band's share closes with EndBand or the Next that answers false.
class BandIterator {
 public:
  bool Next(PlaneBand& band);
  void EndBand();

 protected:
  // `perBand` 0 means the grid step.
  BandIterator(const PixelPlane& plane, const VRect& rect, int32_t perBand, bool columns);

 private:
  bool columns_;
  VRect rect_;  // Relative to the origin, rows and columns exchanged for a column walk.
  VPoint origin_;
  int32_t gridStep_;
  int32_t perBand_;
  int32_t current_;
  int32_t nextGridLine_;
  bool hasProgressScope_;
  bool rangeOpen_ = false;
};

// Bands of full width, from the top down.
class RowBandIterator : public BandIterator {
 public:
  RowBandIterator(const PixelPlane& plane, const VRect& rect, int32_t rowsPerBand = 0)
      : BandIterator(plane, rect, rowsPerBand, false) {}
};

// Bands of full height, from left to right.
class ColumnBandIterator : public BandIterator {
 public:
  ColumnBandIterator(const PixelPlane& plane, const VRect& rect, int32_t columnsPerBand = 0)
      : BandIterator(plane, rect, columnsPerBand, true) {}
};

}  // namespace gvf
