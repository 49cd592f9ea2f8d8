/*
 * Fills a plane with ellipse coverage, strip by strip. For each strip of up to 512 columns it
 * first stores the horizontal reaches, then combines them with one vertical reach per row.
 */
#include "pixels/kernels/ellipse_coverage.h"

#include <algorithm>
#include <array>

#include "pixels/routines/ellipse_pixel.h"

namespace gvf {

void RenderEllipseCoverage8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                            int32_t boxHeight, int32_t boxWidth, int32_t top, int32_t left) {
  // Strips of columns share their divisions among all rows.
  std::array<ellipse::SquaredReach, 512> columns;
  for (int64_t start = 0; start < cols; start += std::ssize(columns)) {
    // The last strip may be short: 1200 columns go as 512, 512 and 176.
    const int64_t count = std::min(cols - start, std::ssize(columns));
    for (int64_t x = 0; x < count; ++x)
      columns[x] = ellipse::ReachOfPixel(left + start + x, boxWidth);
    for (int64_t y = 0; y < rows; ++y) {
      const ellipse::SquaredReach row = ellipse::ReachOfPixel(top + y, boxHeight);
      uint8_t* pixels = dst + y * dstRowBytes + start;
      for (int64_t x = 0; x < count; ++x) pixels[x] = ellipse::Coverage(row, columns[x]);
    }
  }
}

}  // namespace gvf
