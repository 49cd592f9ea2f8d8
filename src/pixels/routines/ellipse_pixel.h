// How much of one pixel lies inside the ellipse that fills a box.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/math/multiples.h"

namespace gvf::ellipse {

// Distances from the centre, in radii, have 15 bits of fraction, so their squares have 30.
inline constexpr int64_t kRadius = 1 << 15;
inline constexpr int64_t kRadiusSquared = kRadius * kRadius;

// The squared distances of a pixel's two edges on one axis.
struct SquaredReach {
  int64_t nearest;
  int64_t farthest;
};

constexpr SquaredReach ReachOfPixel(int64_t position, int64_t boxSize) {
  const auto squared = [&](int64_t edge) {
    const int64_t distance = (2 * edge - boxSize) * kRadius / boxSize;
    return distance * distance;
  };
  const int64_t first = squared(position);
  const int64_t second = squared(position + 1);
  return {std::min(first, second), std::max(first, second)};
}

// Where the outline falls between the pixel's nearest and farthest corners.
constexpr uint8_t Coverage(SquaredReach row, SquaredReach column) {
  const int64_t nearest = row.nearest + column.nearest;
  const int64_t farthest = row.farthest + column.farthest;
  if (farthest <= kRadiusSquared) return 255;
  if (nearest >= kRadiusSquared) return 0;
  int64_t inside = kRadiusSquared - nearest;
  int64_t whole = farthest - nearest;
  for (; whole > UINT16_MAX; whole >>= 1) inside >>= 1;
  return static_cast<uint8_t>(CeilDivide(inside * 255, whole));
}

}  // namespace gvf::ellipse
