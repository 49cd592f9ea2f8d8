// How the mask operations cut their work: bands of whole rows that, with a margin read on every
// side, fit the standard scratch block a given number of times.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {

// The rows of an area in bands; a margin too wide for even one row takes a larger block.
struct BandLayout {
  GRect area;
  int32_t margin = 0;
  int32_t rowsPerBand = 1;
  ptrdiff_t rowBytes = 0;

  int32_t BandCount() const { return (area.Height() + rowsPerBand - 1) / rowsPerBand; }
  GRect Band(int32_t index) const {
    const int32_t top = area.top + index * rowsPerBand;
    return {area.left, top, area.right, std::min(top + rowsPerBand, area.bottom)};
  }
  size_t PlaneBytes() const {
    return static_cast<size_t>(rowBytes) * static_cast<size_t>(rowsPerBand + 2 * margin);
  }
  // The byte of the block that holds the band's first pixel.
  ptrdiff_t InnerOffset() const { return margin * rowBytes + margin; }
};

// Bands at least as tall as their margins, so that rereading the margins costs at most twice.
inline BandLayout PlanBands(const GRect& area, int32_t margin, int32_t planes) {
  BandLayout layout;
  layout.area = area;
  layout.margin = margin;
  layout.rowBytes = static_cast<ptrdiff_t>(area.Width()) + 2 * static_cast<ptrdiff_t>(margin);
  const int64_t margins = 2 * int64_t{margin};
  const int64_t fitting = kScratchBlockSize / planes / layout.rowBytes - margins;
  const int64_t rows = std::max(fitting, std::max<int64_t>(margins, 1));
  layout.rowsPerBand = static_cast<int32_t>(std::clamp<int64_t>(rows, 1, area.Height()));
  return layout;
}

inline void ReportProgress(LProgressScope* progress, double value) {
  if (progress) progress->SetProgress(value);
}

}  // namespace gvf
