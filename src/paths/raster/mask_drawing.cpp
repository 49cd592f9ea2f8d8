/*
 * Draws thin outlines and small markers into a mask by setting bits. A curve is flattened into
 * polylines, a polyline is split into lines, and a line is clipped, walked into run lengths and
 * handed to the routine for rows or for columns. Lines leave the pixels at their ends open to
 * doubt, so the polyline code tests and plots those points itself.
 */
#include "paths/raster/mask_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "paths/raster/mask_routine_table.h"
#include "pixels/routines/bit_access.h"

namespace gvf {
namespace {

VPoint ToMaskUnits(const MaskContext& mask, VPoint point) {
  const RectMapping& mapping = mask.subpixelMapping;
  return mapping.IsIdentity() ? point : mapping.MapPoint(point, MapRounding::kHalfUp);
}

// Sets a point's pixel if the point lies in the diamond that the pixel's edges enclose.
void PlotPoint(MaskContext& mask, const VRect& clip, VPoint point) {
  constexpr int32_t kHalf = kSubpixelsPerPixel / 2;
  const VPoint pixel = PixelOf(point);
  const VPoint middle = pixel * kSubpixelsPerPixel + VPoint(kHalf, kHalf);
  // The distance adds both offsets. The middle of a pixel's left edge, (16, 0), is 16 away and
  // counts; its corner, (0, 0), is 32 away and does not.
  if (clip.ContainsPoint(pixel) && point.ManhattanDistance(middle) <= kHalf) {
    SetMaskBits(mask, VRect(0, 0, 1, 1) + pixel);
  }
}

// Sets one bit for each step along the dominant axis: that of the pixel left of or above the step,
// whichever way the line runs, so that lines with the same heading join without gaps.
void DrawLine(MaskContext& mask, const VRect& clip, VPoint from, VPoint to) {
  PixelEnds ends;
  // `ends` receives the ends of the uncut line, so that wasCut can tell below whether clipping
  // moved an end.
  std::optional<PixelEnds> visible = kMaskRoutines.clipSegmentToPixels(from, to, clip, ends);
  if (!visible) return;
  const StLineWalk walk(from, to, *visible);

  // The walk stops short of a step out through the clip's bottom or right edge, whose bit is
  // inside.
  const auto wasCut = [&](VPoint end) { return end != ends.first && end != ends.last; };
  for (const VPoint end : {visible->first, visible->last}) {
    const bool atFarEdge = walk.IsAlongRows() ? end.h == clip.right - 1 : end.v == clip.bottom - 1;
    if (atFarEdge && wasCut(end)) SetMaskBits(mask, VRect(0, 0, 1, 1) + end);
  }

  // The run routines only move rightward, so a line that runs left is drawn from its other end.
  // Ends and runs must be turned round together, or the runs would be laid out in the wrong order.
  if (visible->last.h < visible->first.h) {
    std::swap(visible->first, visible->last);
    kMaskRoutines.reverseRuns(walk.Runs());
  }
  if (walk.IsAlongRows()) return kMaskRoutines.setRowRuns(mask, *visible, walk.Runs());
  // A rising line starts one row up, to set the pixels above its steps. Rising from row 10 by a
  // run of 3 it sets rows 9, 8 and 7, the same as a line that falls from row 7 to row 10.
  const VPoint lift(visible->last.v < visible->first.v ? 1 : 0, 0);
  kMaskRoutines.setColumnRuns(mask, {visible->first - lift, visible->last - lift}, walk.Runs());
}

// The direction of a line's dominant axis.
VPoint HeadingOf(VPoint from, VPoint to) {
  // Two 32-bit coordinates can lie further apart than 32 bits can hold.
  const int64_t down = int64_t{to.v} - from.v;
  const int64_t across = int64_t{to.h} - from.h;
  // A tie counts as vertical. A move of 5 down and 9 to the left gives (0, -1).
  return std::abs(across) > std::abs(down) ? VPoint(0, SignOf(across)) : VPoint(SignOf(down), 0);
}

template <class Bits, size_t kSize>
void StampMarker(MaskContext& mask, VPoint point, std::span<const Bits, kSize> drawn,
                 std::span<const Bits, kSize> erased) {
  constexpr int32_t kReach = kSize / 2;
  constexpr Bits kLeftmost = Bits{1} << (8 * sizeof(Bits) - 1);
  const VRect square = VRect(0, 0, 1, 1).GrownBy(kReach) + PixelOf(ToMaskUnits(mask, point));
  const VPoint corner = square.TopLeft() - mask.origin;
  // Both rectangles are now in the record's coordinates. `corner` may be negative where the square
  // sticks out of the mask: with corner.h at -2, column 0 reads the third bit of the pattern's
  // row.
  const VRect visible = ToRecordArea(mask, square);
  for (int32_t v = visible.top; v < visible.bottom; ++v) {
    for (int32_t h = visible.left; h < visible.right; ++h) {
      const Bits bit = kLeftmost >> (h - corner.h);
      const bool isDrawn = drawn[v - corner.v] & bit;
      // A bit in both patterns ends up set, and a pixel in neither keeps its value.
      if (isDrawn || (erased[v - corner.v] & bit)) SetBitAt(mask.record.Row(v), h, isDrawn);
    }
  }
}

}  // namespace

void SetRowRuns(MaskContext& mask, PixelEnds ends, std::span<const int32_t> runs) {
  const int32_t step = ends.last.v < ends.first.v ? -1 : 1;
  VPoint pen = ends.first;
  for (const int32_t run : runs) {
    SetMaskBits(mask, VRect(0, 0, 1, run) + pen);
    // After a run of 4 from row 10, column 20, the pen stands at column 24 of row 11, or of row 9
    // if the line rises.
    pen += {step, run};
  }
}

void SetColumnRuns(MaskContext& mask, PixelEnds ends, std::span<const int32_t> runs) {
  const bool rises = ends.last.v < ends.first.v;
  VPoint pen = ends.first;
  for (const int32_t run : runs) {
    // A rising run includes the pen's row and extends upward from it.
    SetMaskBits(mask, (rises ? VRect(1 - run, 0, 1, 1) : VRect(0, 0, run, 1)) + pen);
    pen += {rises ? -run : run, 1};
  }
}

void FramePolyline(MaskContext& mask, const VRect& clip, std::span<const VPoint> points,
                   bool mapPoints) {
  const VRect visible = clip & kMaskRoutines.getMaskBounds(mask);
  if (points.empty() || visible.IsEmpty()) return;
  const auto place = [&](VPoint point) { return mapPoints ? ToMaskUnits(mask, point) : point; };

  VPoint pen = place(points[0]);
  VPoint heading;
  for (const VPoint point : points.subspan(1)) {
    const VPoint next = place(point);
    // Points that coincide once mapped are no corner, so they leave the heading alone.
    if (next == pen) continue;
    const VPoint nextHeading = HeadingOf(pen, next);
    // While the heading stays the same, the next line carries on where the last one stopped, so
    // only a change of heading needs its point tested.
    if (nextHeading != heading) PlotPoint(mask, visible, pen);
    DrawLine(mask, visible, pen, next);
    pen = next;
    heading = nextHeading;
  }
  // For a single point, or for points that all coincide, this is the only thing drawn.
  PlotPoint(mask, visible, pen);
}

void FrameDoublePolyline(MaskContext& mask, const VRect& clip,
                         std::span<const DoublePoint> points) {
  std::vector<VPoint> rounded(points.size());
  std::transform(points.begin(), points.end(), rounded.begin(), ToSubpixelPoint);
  FramePolyline(mask, clip, rounded, true);
}

void FrameCubic(MaskContext& mask, const VRect& clip, const CubicSegment& segment) {
  const VRect visible = clip & kMaskRoutines.getMaskBounds(mask);
  if (visible.IsEmpty()) return;
  FixedCubicSegment curve = ToSubpixelSegment(segment);
  // Mapping comes before flattening, so that the pieces suit the mask's scale; they are then
  // framed with `mapPoints` false, or they would be mapped twice.
  for (VPoint& point : curve) point = ToMaskUnits(mask, point);
  ForEachFlattenedPiece(curve, ToSubpixelRect(visible), [&](std::span<const VPoint> points) {
    FramePolyline(mask, visible, points, false);
  });
}

void StampMarker7(MaskContext& mask, VPoint point, std::span<const uint8_t, 7> drawn,
                  std::span<const uint8_t, 7> erased) {
  StampMarker(mask, point, drawn, erased);
}

void StampMarker15(MaskContext& mask, VPoint point, std::span<const uint16_t, 15> drawn,
                   std::span<const uint16_t, 15> erased) {
  StampMarker(mask, point, drawn, erased);
}

}  // namespace gvf
