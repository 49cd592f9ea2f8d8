/*
 * Converts rectangles between pixels and a grid of 32 subpixels per pixel by scaling their edges,
 * and rounds the middle one of three neighbouring values or points.
 */
#include "foundation/geometry/subpixel.h"

namespace gvf {
namespace {

// Unlike DoubleRect::Scale, this scales an empty rectangle too.
DoubleRect ScaleEdges(const DoubleRect& rect, double factor) {
  return {rect.top * factor, rect.left * factor, rect.bottom * factor, rect.right * factor};
}

}  // namespace

// A subpixel edge of 48 becomes 1.5. The factor is a power of two, so the product is exact.
DoubleRect FromSubpixelRect(const VRect& rect) {
  return ScaleEdges(DoubleRect(rect), 1.0 / kSubpixelsPerPixel);
}

// Edges at 0.1 and 0.9 scale to 3.2 and 28.8, which round outward to 3 and 29.
VRect SubpixelRoundOut(const DoubleRect& rect) {
  return ScaleEdges(rect, kSubpixelsPerPixel).RoundOut();
}

int32_t RoundMiddle(double before, double middle, double after) {
  const bool middleIsBelow = middle < before || middle < after;
  const bool beforeIsBelow = before < middle || before < after;
  if (middleIsBelow == beforeIsBelow) return RoundHalfUpToInt32(middle);
  return middleIsBelow ? FloorToInt32(middle) : CeilToInt32(middle);
}

VPoint RoundMiddlePoint(DoublePoint before, DoublePoint middle, DoublePoint after) {
  return {RoundMiddle(before.v, middle.v, after.v), RoundMiddle(before.h, middle.h, after.h)};
}

}  // namespace gvf
