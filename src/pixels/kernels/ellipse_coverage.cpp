#include "pixels/kernels/ellipse_coverage.h"

#include <algorithm>
#include <array>

namespace gvf {
namespace {

// Distances from the centre, in radii, have 15 bits of fraction, so their squares have 30.
constexpr int64_t kRadius = 1 << 15;
constexpr int64_t kRadiusSquared = kRadius * kRadius;

// The squared distances of a pixel's two edges on one axis.
struct SquaredReach {
  int64_t nearest;
  int64_t farthest;
};

SquaredReach ReachOfPixel(int64_t position, int32_t boxSize) {
  const auto squared = [&](int64_t edge) {
    const int64_t distance = (2 * edge - boxSize) * kRadius / boxSize;
    return distance * distance;
  };
  const int64_t first = squared(position);
  const int64_t second = squared(position + 1);
  return {std::min(first, second), std::max(first, second)};
}

// Where the outline falls between the pixel's nearest and farthest corners.
uint8_t Coverage(SquaredReach row, SquaredReach column) {
  const int64_t nearest = row.nearest + column.nearest;
  const int64_t farthest = row.farthest + column.farthest;
  if (farthest <= kRadiusSquared) return 255;
  if (nearest >= kRadiusSquared) return 0;
  int64_t inside = kRadiusSquared - nearest;
  int64_t whole = farthest - nearest;
  for (; whole > UINT16_MAX; whole >>= 1) inside >>= 1;
  return static_cast<uint8_t>((inside * 255 + whole - 1) / whole);
}

}  // namespace

void RenderEllipseCoverage8(uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                            int32_t boxHeight, int32_t boxWidth, int32_t top, int32_t left) {
  // Strips of columns share their divisions among all rows.
  std::array<SquaredReach, 512> columns;
  for (int64_t start = 0; start < cols; start += std::ssize(columns)) {
    const int64_t count = std::min(cols - start, std::ssize(columns));
    for (int64_t x = 0; x < count; ++x) columns[x] = ReachOfPixel(left + start + x, boxWidth);
    for (int64_t y = 0; y < rows; ++y) {
      const SquaredReach row = ReachOfPixel(top + y, boxHeight);
      uint8_t* pixels = dst + y * dstRowBytes + start;
      for (int64_t x = 0; x < count; ++x) pixels[x] = Coverage(row, columns[x]);
    }
  }
}

}  // namespace gvf
