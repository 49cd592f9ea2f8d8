/*
 * Extends the image in `inner` out to `outer` by repeating its outermost pixels. ExtendEdges fills
 * the four corner regions with single values, then ExtendEdgeSide stretches the strips between
 * them through a scratch block. The sides leave out the first and last pixel of each edge, because
 * the corner step has already covered their rows and columns.
 */
#include "pixels/storage/plane/edge_extension.h"

#include <algorithm>

#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {
namespace {

// The longest strip that one scratch block holds.
constexpr int32_t kLongestStrip = kScratchBlockSize;

enum class StripAxis { kRow, kColumn };

// Reads the strip into a scratch block and writes it over `destination`, with row and sample
// steps of 0 along the axis that repeats.
void ReplicateStrip(PixelPlane& plane, const VRect& source, const VRect& destination,
                    StripAxis axis) {
  // A side where `outer` goes no further than `inner` ends here, before anything is read.
  if (destination.IsEmpty()) return;
  const bool rows = axis == StripAxis::kRow;
  const int32_t length = rows ? source.Width() : source.Height();
  if (length > kLongestStrip) {
    VRect sourceHead = source, sourceTail = source, destinationHead = destination,
          destinationTail = destination;
    if (rows) {
      // Source and destination have the same extent along the strip, so one cut serves both. The
      // head fills one block exactly, and the tail is split again if it is still too long.
      const int32_t cut = source.left + kLongestStrip;
      sourceHead.right = destinationHead.right = sourceTail.left = destinationTail.left = cut;
    } else {
      const int32_t cut = source.top + kLongestStrip;
      sourceHead.bottom = destinationHead.bottom = sourceTail.top = destinationTail.top = cut;
    }
    ReplicateStrip(plane, sourceHead, destinationHead, axis);
    return ReplicateStrip(plane, sourceTail, destinationTail, axis);
  }

  const StScratchBuffer block;
  // A row strip has a row step of 0, so each destination row reads the same bytes again. A column
  // strip moves on one byte per row, and its sample step of 0 below repeats that byte across the
  // row.
  AreaView view{source, block.Data(), rows ? 0 : 1, 8};
  ReadArea(plane, view, 1, kAreaEdgeReplicate, 1, false, true);
  // The bytes stay where they are; only the rectangle they stand for changes between the read and
  // the write.
  view.rect = destination;
  const int32_t step = rows ? 1 : 0;
  WriteArea(view, plane, step, step, false, true);
}

}  // namespace

void ReplicateRowStrip(PixelPlane& plane, const VRect& source, const VRect& destination) {
  ReplicateStrip(plane, source, destination, StripAxis::kRow);
}

void ReplicateColumnStrip(PixelPlane& plane, const VRect& source, const VRect& destination) {
  ReplicateStrip(plane, source, destination, StripAxis::kColumn);
}

void ExtendEdgeSide(PixelPlane& plane, const VRect& inner, const VRect& outer, EdgeSide side) {
  // For an inner range of 10 to 20 the strip runs from 11 to 19. An inner side of two pixels
  // leaves an empty strip, as the corners cover both.
  const int32_t left = inner.left + 1, right = inner.right - 1;
  const int32_t top = inner.top + 1, bottom = inner.bottom - 1;
  switch (side) {
    case EdgeSide::kTop:
      return ReplicateRowStrip(plane, {inner.top, left, inner.top + 1, right},
                               {outer.top, left, inner.top, right});
    case EdgeSide::kBottom:
      return ReplicateRowStrip(plane, {inner.bottom - 1, left, inner.bottom, right},
                               {inner.bottom, left, outer.bottom, right});
    case EdgeSide::kLeft:
      return ReplicateColumnStrip(plane, {top, inner.left, bottom, inner.left + 1},
                                  {top, outer.left, bottom, inner.left});
    case EdgeSide::kRight:
      return ReplicateColumnStrip(plane, {top, inner.right - 1, bottom, inner.right},
                                  {top, inner.right, bottom, outer.right});
  }
}

void ExtendEdges(PixelPlane& plane, const VRect& inner, const VRect& outer) {
  constexpr int32_t kSteps = 3;

  PushProgressFraction(0, kSteps);
  for (const RectCorner corner : {RectCorner::kTopLeft, RectCorner::kTopRight,
                                  RectCorner::kBottomLeft, RectCorner::kBottomRight}) {
    const VPoint pixel = VRectCorner(corner, inner, /*inclusive=*/true);
    const VPoint far = VRectCorner(corner, outer, /*inclusive=*/false);
    if (pixel == far) continue;
    // The region takes in the corner pixel's own row and column. With inner 10 to 20 and outer 0
    // to 30 on both axes, the top-left region is 0 to 11 and the bottom-right one 19 to 30.
    const VRect region(std::min(pixel.v, far.v), std::min(pixel.h, far.h),
                       std::max(pixel.v + 1, far.v), std::max(pixel.h + 1, far.h));
    // The corner pixel lies in the region but gets its own value back, so the image inside `inner`
    // is unchanged.
    if (!region.IsEmpty()) plane.FillRect(region, plane.GetPixel(pixel));
  }
  PopProgressRange();

  PushProgressFraction(1, kSteps);
  ExtendEdgeSide(plane, inner, outer, EdgeSide::kTop);
  ExtendEdgeSide(plane, inner, outer, EdgeSide::kBottom);
  PopProgressRange();

  PushProgressFraction(2, kSteps);
  ExtendEdgeSide(plane, inner, outer, EdgeSide::kLeft);
  ExtendEdgeSide(plane, inner, outer, EdgeSide::kRight);
  PopProgressRange();
}

}  // namespace gvf
