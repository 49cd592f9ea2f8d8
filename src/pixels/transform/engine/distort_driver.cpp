/*
 * Carries out a distortion plan plane by plane: the sizes are checked, the source is turned if the
 * orientation asks for it, and each pass then reads what the step before it wrote. A pass goes to
 * one of two workers, perspective or skew, with a flag telling whether samples move along rows or
 * columns. Both workers settle first which destination lines the source reaches, then which source
 * samples feed them, and leave the resampling to the resize or stretch code. The `kind` argument
 * is handed on to that code and is unrelated to `pass.kind`, which picks the worker.
 */
#include "pixels/transform/engine/distort_driver.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/math/rounding.h"
#include "foundation/math/saturate.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/resize_passes.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/engine/stretch_passes.h"

namespace gvf {
namespace {

// Source samples taken beside those that a destination span maps back to.
constexpr int32_t kFeedSlack = 2;

// The lines of the destination rect that source lines reach, the rect filled first when that is
// not all of it. Empty when nothing is left to do.
VRect LimitLinesToSource(const DistortPass& pass, const PixelPlaneRef& source,
                         const PixelPlaneRef& destination, const VRect& rect, bool columns,
                         uint8_t fill) {
  // Lines are columns when samples move vertically and rows otherwise, so only that axis is cut
  // here. With source rows 0..100, an offset of 20 and a rect of rows 0..110, the limited rows are
  // 20..110.
  const VRect bounds = source->GetBounds();
  VRect limited = rect;
  if (columns) {
    limited.left = std::max(rect.left, SaturatedSum(bounds.left, pass.offset));
    limited.right = std::min(rect.right, SaturatedSum(bounds.right, pass.offset));
  } else {
    limited.top = std::max(rect.top, SaturatedSum(bounds.top, pass.offset));
    limited.bottom = std::min(rect.bottom, SaturatedSum(bounds.bottom, pass.offset));
  }
  // The fill covers the whole rect, not just the uncovered lines, so it has to come before the
  // pass writes the limited part over it.
  if (limited.IsEmpty() || limited != rect) destination->FillRect(rect, fill);
  return limited.IsEmpty() ? VRect() : limited;
}

// The source rect that feeds the limited destination lines.
VRect FeedingRect(const DistortPass& pass, const PixelPlaneRef& source, const VRect& limited,
                  bool columns) {
  // This goes back from destination lines to source lines, so the offset is subtracted. Along the
  // moving axis the source's full extent is kept; the perspective worker narrows it afterwards
  // with FeedingSpan.
  const VRect bounds = source->GetBounds();
  return columns ? VRect(bounds.top, SaturatedDifference(limited.left, pass.offset), bounds.bottom,
                         SaturatedDifference(limited.right, pass.offset))
                 : VRect(SaturatedDifference(limited.top, pass.offset), bounds.left,
                         SaturatedDifference(limited.bottom, pass.offset), bounds.right);
}

// The source samples that the destination's moving span reads, with a little room beside them,
// so that a window of an enlargement is not taken for a reduction.
VRect FeedingSpan(const DistortPass& pass, const VRect& from, const VRect& limited, bool columns) {
  const auto& p = pass.p;
  const double d0 = columns ? limited.top : limited.left;
  const double d1 = columns ? limited.bottom : limited.right;
  // Both ends of the destination span are mapped back. Either may come out as the lower one, hence
  // the min and max below. Ends at 10.3 and 20.6 round outward to 10 and 21, and with the slack
  // the span is 8..23.
  const double a = PerspectiveUnmap(d0, p[0], p[1], p[2], p[3], p[4], p[5]);
  const double b = PerspectiveUnmap(d1, p[0], p[1], p[2], p[3], p[4], p[5]);
  const int32_t low = SaturatedDifference(FloorToInt32(std::min(a, b)), kFeedSlack);
  const int32_t high = SaturatedSum(CeilToInt32(std::max(a, b)), kFeedSlack);
  VRect span = from;
  if (columns) {
    span.top = std::max(from.top, low);
    span.bottom = std::min(from.bottom, high);
  } else {
    span.left = std::max(from.left, low);
    span.right = std::min(from.right, high);
  }
  // A span that misses the source altogether falls back to the full extent, so the table is never
  // built over an empty source range.
  return span.IsEmpty() ? from : span;
}

void PerspectivePass(const DistortPass& pass, const PixelPlaneRef& source,
                     const PixelPlaneRef& destination, const VRect& rect, int32_t kind,
                     int16_t edge, uint8_t fill, bool columns) {
  const VRect limited = LimitLinesToSource(pass, source, destination, rect, columns, fill);
  if (limited.IsEmpty()) return;
  const VRect from =
      FeedingSpan(pass, FeedingRect(pass, source, limited, columns), limited, columns);
  // The limited rect serves as both the target and the exact rect, since its edges are already
  // whole samples.
  const DoubleRect exact(limited);
  const auto& p = pass.p;
  if (columns) {
    // The table gets the trimmed spans beside the pass's own intervals p0 to p3, so trimming does
    // not change the mapping it is built from.
    const auto table = MakeEdgeResizeTable(p[4], p[5], from.top, from.bottom, limited.top,
                                           limited.bottom, p[0], p[1], p[2], p[3], kind);
    ResizeColumns(source, destination, from, limited, limited, exact, *table, edge, kUnlimitedRows);
  } else {
    const auto table = MakeEdgeResizeTable(p[4], p[5], from.left, from.right, limited.left,
                                           limited.right, p[0], p[1], p[2], p[3], kind);
    ResizeRows(source, destination, from, limited, limited, exact, *table, edge, kUnlimitedRows);
  }
}

void SkewPass(const DistortPass& pass, const PixelPlaneRef& source,
              const PixelPlaneRef& destination, const VRect& rect, int32_t kind, int16_t edge,
              uint8_t fill, bool columns) {
  const VRect limited = LimitLinesToSource(pass, source, destination, rect, columns, fill);
  if (limited.IsEmpty()) return;
  const VRect from = FeedingRect(pass, source, limited, columns);
  // The moving ends a and b are source positions, while y0 and y1 are destination lines, because
  // the skew edges are given at lines that already include the offset.
  const double a = columns ? from.top : from.left;
  const double b = columns ? from.bottom : from.right;
  const double y0 = columns ? limited.left : limited.top;
  const double y1 = columns ? limited.right : limited.bottom;
  const SkewCorners c = columns ? SkewPassV::MapCorners(pass, a, b, y0, y1)
                                : SkewPassH::MapCorners(pass, a, b, y0, y1);
  const double start = columns ? limited.top : limited.left;
  // The stretch takes a start and a length at the first line and at the last, with starts counted
  // from the limited rect's own edge. Corners ay0 12, by0 52, ay1 20, by1 50 and an edge at 10
  // give starts 2 and 10, lengths 40 and 30.
  const StretchSpan span{c.ay0 - start, c.ay1 - start, c.by0 - c.ay0, c.by1 - c.ay1};
  if (columns) {
    StretchColumnsPass(source, destination, from, limited, span, kind, edge, true);
  } else {
    StretchRowsPass(source, destination, from, limited, span, kind, edge, true);
  }
}

}  // namespace

void RequireWithinPlaneLimits(const VRect& rect) {
  // A side of exactly 30000 still passes; 30001 is refused.
  if (rect.Width() > kLongestIntermediate || rect.Height() > kLongestIntermediate) {
    ThrowSupportError(kSupportShapeTooBig);
  }
}

void RequirePlanWithinLimits(const DistortPlan& plan,
                             const std::array<VRect, kMaxDistortPasses>& rects, const VRect& area) {
  RequireWithinPlaneLimits(area);
  // The last pass's rectangle is left out because DistortPlane writes that pass over `area`, which
  // is checked above. With no passes or one, the loop does not run.
  for (int32_t k = 0; k + 1 < plan.count; ++k) RequireWithinPlaneLimits(rects[size_t(k)]);
}

void RunDistortPass(const DistortPass& pass, const PixelPlaneRef& source,
                    const PixelPlaneRef& destination, const VRect& destinationRect, int32_t kind,
                    int16_t edge, uint8_t fill) {
  switch (pass.kind) {
    case DistortPassKind::kPerspectiveRows:
      return PerspectivePass(pass, source, destination, destinationRect, kind, edge, fill, false);
    case DistortPassKind::kPerspectiveColumns:
      return PerspectivePass(pass, source, destination, destinationRect, kind, edge, fill, true);
    case DistortPassKind::kSkewRows:
      return SkewPass(pass, source, destination, destinationRect, kind, edge, fill, false);
    case DistortPassKind::kSkewColumns:
      return SkewPass(pass, source, destination, destinationRect, kind, edge, fill, true);
    // A pass of no kind is an error here, although the mapping functions treat it as leaving
    // geometry unchanged.
    default:
      ThrowAssertionFailed("a pass of kind 1 to 4");
  }
}

void DistortPlane(const DistortPlan& plan, const std::array<VRect, kMaxDistortPasses>& rects,
                  const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                  int32_t kind, int16_t edge) {
  // An empty area returns before the limits are checked, so an oversized plan raises nothing when
  // there is nothing to write.
  if (area.IsEmpty()) return;
  RequirePlanWithinLimits(plan, rects, area);
  // A negative edge is no sample value, so uncovered lines get 0; the passes still receive the
  // edge itself.
  const uint8_t fill = edge >= 0 ? static_cast<uint8_t>(edge) : 0;
  // The turn counts as a step of its own: a turn and two passes make three. The max keeps the
  // count at one or more for a plan without passes.
  const int32_t steps = std::max<int32_t>(plan.count, 1) + (plan.orientation.IsIdentity() ? 0 : 1);
  int32_t step = 0;
  PixelPlaneRef current = source;
  if (!plan.orientation.IsIdentity()) {
    // The whole source turns, placed by the plan's rectangle: samples outside that rectangle are
    // carried along, not dropped.
    const VRect from = source->GetBounds();
    const VRect oriented = plan.OrientRect(from);
    // With no passes and a turned source that matches the area exactly, the turn can write
    // straight into the destination and needs no intermediate plane.
    if (plan.count == 0 && oriented == area) {
      ReorientPlane(source, destination, from, oriented, plan.orientation);
      return;
    }
    PushProgressFraction(step++, steps);
    const PixelPlaneRef turned = MakeBlankPlane(oriented);
    ReorientPlane(source, turned, from, oriented, plan.orientation);
    PopProgressRange();
    current = turned;
  }
  // Without passes the result is a plain copy, from the turned plane if there was a turn and from
  // the source otherwise.
  if (plan.count == 0) {
    destination->CopyRectFromPlane(*current, area);
    return;
  }
  for (int32_t k = 0; k < plan.count; ++k) {
    const DistortPass& pass = plan.passes[static_cast<size_t>(k)];
    PushProgressFraction(step++, steps);
    if (k + 1 == plan.count) {
      // The last pass writes over the area the caller asked for, so its entry in `rects` is not
      // read.
      RunDistortPass(pass, current, destination, area, kind, edge, fill);
    } else {
      const VRect rect = rects[static_cast<size_t>(k)];
      const PixelPlaneRef next = MakeBlankPlane(rect);
      RunDistortPass(pass, current, next, rect, kind, edge, fill);
      // The next pass must read this result, in the coordinates of the rectangle it was made over.
      current = next;
    }
    PopProgressRange();
  }
}

}  // namespace gvf
