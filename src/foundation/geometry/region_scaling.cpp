#include <algorithm>
#include <cmath>

#include "foundation/geometry/region.h"
#include "foundation/geometry/region_iterators.h"
#include "foundation/math/rounding.h"
#include "foundation/math/wide.h"

namespace gvf {
namespace {

struct Ratio {
  int32_t numerator;
  int32_t denominator;
};

// The first ratio within 0.1% of a factor below 1, on a walk from 1/1 that raises the denominator
// while the ratio is too large and the numerator while it is too small.
Ratio ApproximateRatio(double factor) {
  constexpr double kTolerance = 0.001;
  // The walk would only count up to here, which takes long for a tiny factor.
  Ratio ratio = {1, std::max(1, FloorToInt32(1 / (factor * (1 + 2 * kTolerance))))};
  while (ratio.denominator < INT32_MAX) {
    const double value = static_cast<double>(ratio.numerator) / ratio.denominator;
    if (std::abs(factor - value) / factor < kTolerance) break;
    ++(value >= factor ? ratio.denominator : ratio.numerator);
  }
  return ratio;
}

// The pixels that the reduced rectangle touches.
GRect ReduceOutward(const GRect& rect, Ratio ratio) {
  const auto down = [&](int32_t edge) {
    return MultiplyDivide(edge, ratio.numerator, ratio.denominator);
  };
  const auto up = [&](int32_t edge) {
    return -int64_t{MultiplyDivide(edge, -ratio.numerator, ratio.denominator)};
  };
  return GRect::FromEdges(down(rect.left), down(rect.top), up(rect.right), up(rect.bottom));
}

// By halves, so that no band takes part in more than log n merges.
VRegion UnionOf(std::span<const GRect> rects) {
  if (rects.empty()) return {};
  if (rects.size() == 1) return rects.front();
  const size_t half = rects.size() / 2;
  return UnionOf(rects.first(half)) + UnionOf(rects.subspan(half));
}

template <class Mapping>
VRegion MapRects(const VRegion& region, Mapping mapping) {
  std::vector<GRect> mapped;
  VRegionRectIterator rects(region);
  for (GRect rect; rects.Next(rect);) {
    if (const GRect image = mapping(rect); !image.IsEmpty()) mapped.push_back(image);
  }
  return UnionOf(mapped);
}

}  // namespace

GRect ScaleRectRounded(const GRect& rect, double factor, EdgeRounding rounding) {
  const auto scale = [&](int32_t edge) {
    if (rounding == EdgeRounding::kFloor) return FloorToInt32(edge * factor);
    if (rounding == EdgeRounding::kCeiling) return CeilToInt32(edge * factor);
    return RoundToInt32(edge * factor);
  };
  return {scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom)};
}

void VRegion::Scale(double factor, EdgeRounding rounding, GRect limit) {
  if (factor == 1) return;
  limit.right = std::max(limit.right, SaturatedSum(limit.left, 1));
  limit.bottom = std::max(limit.bottom, SaturatedSum(limit.top, 1));

  if (IsEmpty() || !(factor > 0)) {
    *this = {};
  } else if (IsPlain()) {
    bounds_ = limit;
  } else if (factor > 1) {
    *this = MapRects(*this,
                     [&](const GRect& rect) { return ScaleRectRounded(rect, factor, rounding); });
  } else {
    const Ratio ratio = ApproximateRatio(factor);
    *this = MapRects(*this, [&](const GRect& rect) { return ReduceOutward(rect, ratio) & limit; });
  }
}

}  // namespace gvf
