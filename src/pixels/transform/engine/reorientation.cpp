/*
 * Maps rectangles, points, corner lists and the samples of a plane through one shared convention
 * of mirrors, exchange of axes and move to a new origin. A plane is copied in bands of source
 * rows: the rectangle mapping places each band in the destination, and signed source steps let one
 * strided copy routine serve the flips and the transposition alike. A change to the order of
 * operations in one mapping must be matched in the others and in the choice of steps.
 */
#include "pixels/transform/engine/reorientation.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {
namespace {

// Source rows reoriented at once.
constexpr int32_t kReorientBandRows = 128;

}  // namespace

// A mirrored edge is the sum of the bounds' two edges minus the old opposite edge: in bounds 10 to
// 20, the span 12 to 15 becomes 15 to 18.
VRect ReorientRect(const VRect& rect, const VRect& bounds, VPoint origin,
                   const Orientation& orientation) {
  VRect r = rect;
  if (orientation.flipHorizontally) {
    r.right = bounds.right + bounds.left - rect.left;
    r.left = r.right - rect.Width();
  }
  if (orientation.flipVertically) {
    r.bottom = bounds.bottom + bounds.top - rect.top;
    r.top = r.bottom - rect.Height();
  }
  // The axes may be exchanged only once the rectangle is relative to the corner; otherwise the top
  // offset would be taken from what was a horizontal coordinate.
  r = r - bounds.TopLeft();
  if (orientation.transpose) r = VRect(r.left, r.top, r.right, r.bottom);
  return r + origin;
}

DoublePoint ReorientPoint(DoublePoint point, const VRect& bounds, VPoint origin,
                          const Orientation& orientation) {
  DoublePoint p = point;
  // Points are edge coordinates, not pixel indexes, so no one is subtracted: in bounds 10 to 20,
  // 12 goes to 18, just as ReorientRect moves an edge.
  if (orientation.flipHorizontally) p.h = bounds.right - (p.h - bounds.left);
  if (orientation.flipVertically) p.v = bounds.bottom - (p.v - bounds.top);
  p.v -= bounds.top;
  p.h -= bounds.left;
  if (orientation.transpose) std::swap(p.v, p.h);
  return {p.v + origin.v, p.h + origin.h};
}

void SwapCorners(Quad& quad, int first, int second) { std::swap(quad[first], quad[second]); }

void ReorientQuad(Quad& quad, const Orientation& orientation) {
  if (orientation.flipHorizontally) {
    SwapCorners(quad, 0, 1);
    SwapCorners(quad, 2, 3);
  }
  if (orientation.flipVertically) {
    SwapCorners(quad, 0, 3);
    SwapCorners(quad, 1, 2);
  }
  // Must follow the flips: a horizontal flip turns corners 0 1 2 3 into 1 0 3 2, and this step
  // then gives 1 2 3 0; exchanging first would give 3 0 1 2.
  if (orientation.transpose) SwapCorners(quad, 1, 3);
}

void ReorientPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& sourceRect, const VRect& destinationRect,
                   const Orientation& orientation) {
  const VRect oriented =
      ReorientRect(sourceRect, sourceRect, destinationRect.TopLeft(), orientation);
  Require(source->GetBounds().Encloses(sourceRect));
  Require(destination->GetBounds().Encloses(oriented));
  Require(oriented == destinationRect);
  if (sourceRect.IsEmpty()) return;
  if (orientation.IsIdentity()) {
    destination->CopyResolvedFrom(source, destinationRect.TopLeft() - sourceRect.TopLeft(),
                                  destinationRect);
    return;
  }
  for (int32_t top = sourceRect.top; top < sourceRect.bottom; top += kReorientBandRows) {
    const VRect band(top, sourceRect.left, std::min(top + kReorientBandRows, sourceRect.bottom),
                     sourceRect.right);
    // A vertical flip places the bands in reverse: of 300 rows, source rows 0 to 127 fill target
    // rows 172 to 299. With a transposition a band becomes a block of target columns.
    const VRect target = ReorientRect(band, sourceRect, destinationRect.TopLeft(), orientation);
    RCRef<TAreaBuffer> in = MakeAreaBuffer(band, 0, 8);
    in->ReadFromPlane(*source, 1, 0, kAreaEdgeLeave, 1, false, true);
    RCRef<TAreaBuffer> out = MakeAreaBuffer(target, 0, 8);
    {
      const TVMBuffer::StLock inLock(in->Buffer());
      const TVMBuffer::StLock outLock(out->Buffer());
      const ptrdiff_t rowBytes = in->GetRowBytes();
      // The source sample that lands on the target's first sample, and the source steps along a
      // target row and down a target column.
      const int32_t v = orientation.flipVertically ? band.bottom - 1 : band.top;
      const int32_t h = orientation.flipHorizontally ? sourceRect.right - 1 : sourceRect.left;
      const ptrdiff_t alongRow = orientation.flipHorizontally ? -1 : 1;
      const ptrdiff_t downColumn = orientation.flipVertically ? -rowBytes : rowBytes;
      // After a transposition, one step right in the target is one row down or up in the source,
      // so the two steps trade places.
      const ptrdiff_t columnStep = orientation.transpose ? downColumn : alongRow;
      const ptrdiff_t rowStep = orientation.transpose ? alongRow : downColumn;
      kPixelRoutines.copyPlaneStrided(in->PixelAddress(v, h),
                                      out->PixelAddress(target.top, target.left), target.Height(),
                                      target.Width(), rowStep, out->GetRowBytes(), columnStep, 1);
    }
    out->WriteToPlane(*destination, 1, 0, 1, false, true);
  }
}

}  // namespace gvf
