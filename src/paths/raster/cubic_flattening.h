// From curves to polylines, on the grid of 1/32 pixel.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "foundation/geometry/bezier.h"
#include "foundation/geometry/rect.h"

namespace gvf {

FixedCubicSegment ToSubpixelSegment(const CubicSegment& segment);

// The least and the greatest coordinates of the four points.
VRect ControlBounds(const FixedCubicSegment& segment);

// Each new point is the exact one rounded, halves up.
CubicHalves<VPoint> HalveCubic(const FixedCubicSegment& segment);

// A segment cut into pieces that turn back on neither axis.
class MonotonePieces {
 public:
  explicit MonotonePieces(const FixedCubicSegment& segment);

  const FixedCubicSegment* begin() const { return pieces_.data(); }
  const FixedCubicSegment* end() const { return begin() + count_; }

 private:
  std::array<FixedCubicSegment, kMaxMonotonePieces * kMaxMonotonePieces> pieces_;
  size_t count_;
};

inline constexpr size_t kMaxFlattenedPoints = 128;

// Appends the points after the first of a polyline that follows a monotone piece to about a pixel,
// and advances the cursor. Outside `clip` it takes short cuts that stay outside.
void FlattenCubic(const FixedCubicSegment& piece, const VRect& clip, VPoint*& cursor);

// Hands `visit` a polyline for each monotone piece of the segment, in order.
template <class Visit>
void ForEachFlattenedPiece(const FixedCubicSegment& segment, const VRect& clip, Visit visit) {
  if (segment[0] == segment[1] && segment[2] == segment[3]) {
    return visit(std::span(segment).subspan(1, 2));
  }
  std::array<VPoint, 1 + kMaxFlattenedPoints> points;
  for (const FixedCubicSegment& piece : MonotonePieces(segment)) {
    points[0] = piece[0];
    VPoint* end = &points[1];
    FlattenCubic(piece, clip, end);
    visit(std::span<const VPoint>(points.data(), end));
  }
}

}  // namespace gvf
