/*
 * Does the geometry of distortion passes: where rects and points land after a pass, where they
 * came from, and how much of an earlier pass a later one needs. The formulas are written once for
 * movement along h; the column versions swap the axes or apply the same edge functions to the
 * other coordinate. Free functions dispatch on the pass kind, and the plan runs its orientation
 * first and then its passes in order, or all of it backwards to unmap. PassBounds ties this
 * together by sizing the passes forward and then trimming them from the last to the first.
 */
#include "pixels/transform/engine/distort_passes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "foundation/math/saturate.h"
#include "pixels/transform/engine/resize_table.h"
#include "pixels/transform/lerp.h"

namespace gvf {
namespace {

// No mapped position comes closer than this to the vanishing line.
constexpr double kHorizonGap = 0.1;
// The bounding box of a mapped quadrilateral is grown by this much before it limits a pass.
constexpr int32_t kPassSlack = 10;
// An exclusive limit: QuadWithin30000 wants spans below it.
constexpr int32_t kLongestSide = 30000;

DoublePoint Swapped(DoublePoint p) { return {p.h, p.v}; }
// Rects are built as top, left, bottom, right, so this exchanges the two axes; swapping twice
// gives the original back.
VRect Swapped(const VRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// --- Perspective along h; the v twin swaps the axes around it.

double Horizon(const DistortPass& pass) {
  return PerspectiveHorizon(pass.p[2], pass.p[3], pass.p[4], pass.p[5]);
}
double Forward(const DistortPass& pass, double x) {
  return PerspectiveMap(x, pass.p[0], pass.p[1], pass.p[2], pass.p[3], pass.p[4], pass.p[5]);
}
double Backward(const DistortPass& pass, double x) {
  return PerspectiveUnmap(x, pass.p[0], pass.p[1], pass.p[2], pass.p[3], pass.p[4], pass.p[5]);
}
// Compares lengths without their signs. The answer decides which end of a mapped span is held off
// the horizon: the low end when the far edge is longer, the high end when it is shorter. With
// equal lengths neither test holds and no limit applies.
bool FarEdgeLonger(const DistortPass& pass) { return std::fabs(pass.p[5]) > std::fabs(pass.p[4]); }
bool FarEdgeShorter(const DistortPass& pass) { return std::fabs(pass.p[5]) < std::fabs(pass.p[4]); }

// At least one sample wide. Spans far out, as a perspective makes of what lies beyond its horizon,
// saturate at the last positions, and rects are moved with saturation, so that they stay far out.
void RoundSpan(double a, double b, int32_t& low, int32_t& high) {
  // Both ends round to the nearest, so 2.2..5.4 becomes 2..5. If that leaves nothing, the span is
  // taken outward instead: 3.6..3.9 rounds to 4..4 and so becomes 3..4.
  low = FloorToInt32(a + 0.5);
  high = FloorToInt32(b + 0.5);
  if (high <= low) {
    low = FloorToInt32(a);
    high = std::max(CeilToInt32(b), SaturatedSum(low, 1));
    // When low already sits at the largest position, high cannot go past it, so low steps back to
    // keep one sample.
    low = std::min(low, high - 1);
  }
}

// Lines are only shifted by the offset, while the moving axis is mapped and then cut at the
// horizon. The result is at least one sample wide, even where the cut removes the whole span.
VRect PerspectiveRowsRect(const DistortPass& pass, const VRect& r) {
  VRect o(SaturatedSum(r.top, pass.offset), 0, SaturatedSum(r.bottom, pass.offset), 0);
  const double a = Forward(pass, r.left);
  const double b = Forward(pass, r.right);
  RoundSpan(a, b, o.left, o.right);
  const double horizon = Horizon(pass);
  if (FarEdgeLonger(pass)) {
    // Rounding up after adding the gap keeps the first sample clear of the horizon: at 12.5 the
    // limit is 12.6, so the span starts at 13 or later.
    o.left = std::max(o.left, CeilToInt32(horizon + kHorizonGap));
    // If the cut passed the right end, that end is rebuilt from the unrounded value, or one sample
    // past the new start.
    if (o.right <= o.left) o.right = std::max(CeilToInt32(b), SaturatedSum(o.left, 1));
    o.left = std::min(o.left, o.right - 1);
  } else if (FarEdgeShorter(pass)) {
    // The mirror case, rounding down: a horizon at 40.05 less the gap is 39.95, so the span ends
    // at 39 or earlier.
    o.right = std::min(o.right, FloorToInt32(horizon - kHorizonGap));
    if (o.right <= o.left) o.left = std::min(FloorToInt32(a), SaturatedDifference(o.right, 1));
    o.right = std::max(o.right, o.left + 1);
  }
  return o;
}

// Holds a point to the same limits as the rect, but without rounding. With a horizon at 50 and a
// shorter far edge, a point mapped to 70 is put at 49.9. Points moved in this way do not return to
// their origin when unmapped.
DoublePoint PerspectiveRowsPoint(const DistortPass& pass, DoublePoint point) {
  double h = Forward(pass, point.h);
  const double horizon = Horizon(pass);
  if (FarEdgeLonger(pass) && h < horizon + kHorizonGap) h = horizon + kHorizonGap;
  if (FarEdgeShorter(pass) && h > horizon - kHorizonGap) h = horizon - kHorizonGap;
  return {point.v + pass.offset, h};
}

// Trims the input rect of a pass to the lines its output keeps, leaving the moving axis whole.
// With an offset of 5 and later rows 10..20, the earlier rect is held to rows 5..15.
void LimitLines(const DistortPass& pass, VRect& earlier, const VRect& later) {
  earlier.top = std::max(earlier.top, SaturatedDifference(later.top, pass.offset));
  earlier.bottom = std::min(earlier.bottom, SaturatedDifference(later.bottom, pass.offset));
}

// --- Skew along h

double Low(const DistortPass& pass, double line) {
  // Positions and values go in as pairs: p0 with p2, p1 with p3. High pairs the same two positions
  // with p4 and p5.
  return LerpMap(pass.p[0], pass.p[2], pass.p[1], pass.p[3], line);
}
double High(const DistortPass& pass, double line) {
  return LerpMap(pass.p[0], pass.p[4], pass.p[1], pass.p[5], line);
}

// Carries a source position in proportion from p6..p7 to the low and high edge at the given
// destination line. With a source of 0..100 and edges at 20 and 70, 40 maps to 20 + 50 * 0.4 = 40.
double SkewEdgeMap(const DistortPass& pass, double moving, double line) {
  const double low = Low(pass, line);
  const double high = High(pass, line);
  // A source interval of almost no length would divide by zero, so everything goes to the middle
  // of the edges.
  if (std::fabs(pass.p[7] - pass.p[6]) < kLerpEpsilon) return (low + high) / 2;
  return low + (high - low) * (moving - pass.p[6]) / (pass.p[7] - pass.p[6]);
}

double SkewEdgeUnmap(const DistortPass& pass, double moving, double line) {
  const double low = Low(pass, line);
  const double high = High(pass, line);
  // Where the two edges meet, one destination position stands for the whole source interval, and
  // its middle is the answer.
  if (std::fabs(high - low) < kLerpEpsilon) return (pass.p[6] + pass.p[7]) / 2;
  return (moving - low) * (pass.p[7] - pass.p[6]) / (high - low) + pass.p[6];
}

SkewCorners SkewMapCorners(const DistortPass& pass, double a, double b, double y0, double y1) {
  // The values follow the field order of SkewCorners: both ends at y0, then both at y1.
  return {SkewEdgeMap(pass, a, y0), SkewEdgeMap(pass, b, y0), SkewEdgeMap(pass, a, y1),
          SkewEdgeMap(pass, b, y1)};
}

VRect SkewRowsRect(const DistortPass& pass, const VRect& r) {
  VRect o(SaturatedSum(r.top, pass.offset), 0, SaturatedSum(r.bottom, pass.offset), 0);
  // The edges are evaluated at the output's lines, after the offset. Each end moves in a straight
  // line between the first and last line, so the four corners hold the extremes, whichever way the
  // edges slant.
  const SkewCorners c = SkewMapCorners(pass, r.left, r.right, o.top, o.bottom);
  RoundSpan(std::min({c.ay0, c.by0, c.ay1, c.by1}), std::max({c.ay0, c.by0, c.ay1, c.by1}), o.left,
            o.right);
  return o;
}

// The slots of `p` mean different things for perspective and skew, so a pass of the wrong kind
// would give plausible but meaningless numbers.
void RequireKind(const DistortPass& pass, DistortPassKind kind) { Require(pass.kind == kind); }

}  // namespace

VRect PerspectivePassH::MapRect(const DistortPass& pass, const VRect& r) {
  RequireKind(pass, DistortPassKind::kPerspectiveRows);
  return PerspectiveRowsRect(pass, r);
}
void PerspectivePassH::LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later) {
  RequireKind(pass, DistortPassKind::kPerspectiveRows);
  LimitLines(pass, earlier, later);
}
DoublePoint PerspectivePassH::MapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kPerspectiveRows);
  return PerspectiveRowsPoint(pass, point);
}
DoublePoint PerspectivePassH::UnmapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kPerspectiveRows);
  // No horizon limit applies on the way back.
  return {point.v - pass.offset, Backward(pass, point.h)};
}

VRect PerspectivePassV::MapRect(const DistortPass& pass, const VRect& r) {
  RequireKind(pass, DistortPassKind::kPerspectiveColumns);
  // Swapping turns columns into the lines of the shared routine, so the offset moves left and
  // right here; the outer swap restores the axes.
  return Swapped(PerspectiveRowsRect(pass, Swapped(r)));
}
void PerspectivePassV::LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later) {
  RequireKind(pass, DistortPassKind::kPerspectiveColumns);
  // The lines of a column pass are columns, so the trim falls on left and right instead of top and
  // bottom.
  earlier.left = std::max(earlier.left, SaturatedDifference(later.left, pass.offset));
  earlier.right = std::min(earlier.right, SaturatedDifference(later.right, pass.offset));
}
DoublePoint PerspectivePassV::MapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kPerspectiveColumns);
  return Swapped(PerspectiveRowsPoint(pass, Swapped(point)));
}
DoublePoint PerspectivePassV::UnmapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kPerspectiveColumns);
  return {Backward(pass, point.v), point.h - pass.offset};
}

VRect SkewPassH::MapRect(const DistortPass& pass, const VRect& r) {
  RequireKind(pass, DistortPassKind::kSkewRows);
  return SkewRowsRect(pass, r);
}
void SkewPassH::LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later) {
  RequireKind(pass, DistortPassKind::kSkewRows);
  LimitLines(pass, earlier, later);
}
DoublePoint SkewPassH::MapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kSkewRows);
  // The offset is added first because the skew edges are defined at output lines. UnmapPoint
  // therefore looks the edges up at the line it is given and takes the offset off only in its
  // result.
  const double v = point.v + pass.offset;
  return {v, SkewEdgeMap(pass, point.h, v)};
}
DoublePoint SkewPassH::UnmapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kSkewRows);
  return {point.v - pass.offset, SkewEdgeUnmap(pass, point.h, point.v)};
}
SkewCorners SkewPassH::MapCorners(const DistortPass& pass, double a, double b, double y0,
                                  double y1) {
  RequireKind(pass, DistortPassKind::kSkewRows);
  return SkewMapCorners(pass, a, b, y0, y1);
}
// Takes `line` as an output line, with the offset already in it, and leaves the kind check to the
// caller.
double SkewPassH::EdgeMap(const DistortPass& pass, double moving, double line) {
  return SkewEdgeMap(pass, moving, line);
}
double SkewPassH::EdgeUnmap(const DistortPass& pass, double moving, double line) {
  return SkewEdgeUnmap(pass, moving, line);
}

VRect SkewPassV::MapRect(const DistortPass& pass, const VRect& r) {
  RequireKind(pass, DistortPassKind::kSkewColumns);
  return Swapped(SkewRowsRect(pass, Swapped(r)));
}
void SkewPassV::LimitRect(const DistortPass& pass, VRect& earlier, const VRect& later) {
  RequireKind(pass, DistortPassKind::kSkewColumns);
  earlier.left = std::max(earlier.left, SaturatedDifference(later.left, pass.offset));
  earlier.right = std::min(earlier.right, SaturatedDifference(later.right, pass.offset));
}
DoublePoint SkewPassV::MapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kSkewColumns);
  const double h = point.h + pass.offset;
  // The column twin of the row case: h is now the line that picks the edges, and v is the
  // coordinate that moves.
  return {SkewEdgeMap(pass, point.v, h), h};
}
DoublePoint SkewPassV::UnmapPoint(const DistortPass& pass, DoublePoint point) {
  RequireKind(pass, DistortPassKind::kSkewColumns);
  return {SkewEdgeUnmap(pass, point.v, point.h), point.h - pass.offset};
}
SkewCorners SkewPassV::MapCorners(const DistortPass& pass, double a, double b, double y0,
                                  double y1) {
  RequireKind(pass, DistortPassKind::kSkewColumns);
  return SkewMapCorners(pass, a, b, y0, y1);
}
double SkewPassV::EdgeMap(const DistortPass& pass, double moving, double line) {
  return SkewEdgeMap(pass, moving, line);
}
double SkewPassV::EdgeUnmap(const DistortPass& pass, double moving, double line) {
  return SkewEdgeUnmap(pass, moving, line);
}

VRect MapPassRect(const DistortPass& pass, const VRect& r) {
  switch (pass.kind) {
    case DistortPassKind::kPerspectiveRows:
      return PerspectivePassH::MapRect(pass, r);
    case DistortPassKind::kPerspectiveColumns:
      return PerspectivePassV::MapRect(pass, r);
    case DistortPassKind::kSkewRows:
      return SkewPassH::MapRect(pass, r);
    case DistortPassKind::kSkewColumns:
      return SkewPassV::MapRect(pass, r);
    default:
      return r;
  }
}

void LimitPassRect(const DistortPass& pass, VRect& earlier, const VRect& later) {
  switch (pass.kind) {
    case DistortPassKind::kPerspectiveRows:
      return PerspectivePassH::LimitRect(pass, earlier, later);
    case DistortPassKind::kPerspectiveColumns:
      return PerspectivePassV::LimitRect(pass, earlier, later);
    case DistortPassKind::kSkewRows:
      return SkewPassH::LimitRect(pass, earlier, later);
    case DistortPassKind::kSkewColumns:
      return SkewPassV::LimitRect(pass, earlier, later);
    default:
      return;
  }
}

DoublePoint MapPassPoint(const DistortPass& pass, DoublePoint point) {
  switch (pass.kind) {
    case DistortPassKind::kPerspectiveRows:
      return PerspectivePassH::MapPoint(pass, point);
    case DistortPassKind::kPerspectiveColumns:
      return PerspectivePassV::MapPoint(pass, point);
    case DistortPassKind::kSkewRows:
      return SkewPassH::MapPoint(pass, point);
    case DistortPassKind::kSkewColumns:
      return SkewPassV::MapPoint(pass, point);
    default:
      return point;
  }
}

DoublePoint UnmapPassPoint(const DistortPass& pass, DoublePoint point) {
  switch (pass.kind) {
    case DistortPassKind::kPerspectiveRows:
      return PerspectivePassH::UnmapPoint(pass, point);
    case DistortPassKind::kPerspectiveColumns:
      return PerspectivePassV::UnmapPoint(pass, point);
    case DistortPassKind::kSkewRows:
      return SkewPassH::UnmapPoint(pass, point);
    case DistortPassKind::kSkewColumns:
      return SkewPassV::UnmapPoint(pass, point);
    default:
      return point;
  }
}

void MapQuadThroughPass(const DistortPass& pass, Quad& quad) {
  for (DoublePoint& corner : quad) corner = MapPassPoint(pass, corner);
}

// Leaves `rect` and the passes' numbers and offsets as they were. The zero count makes Used()
// empty, so the old numbers are not applied.
void DistortPlan::Clear() {
  orientation = {};
  count = 0;
  for (DistortPass& pass : passes) pass.kind = DistortPassKind::kNone;
}

// A transposition swaps the origin along with the size: top 10, left 20, bottom 110, right 70
// becomes top 20, left 10, bottom 70, right 110. Its top left corner anchors the orientation of
// rects, points and quads alike.
VRect DistortPlan::OrientedRect() const { return orientation.transpose ? Swapped(rect) : rect; }

VRect DistortPlan::OrientRect(const VRect& r) const {
  return ReorientRect(r, rect, OrientedRect().TopLeft(), orientation);
}

DoublePoint DistortPlan::OrientPoint(DoublePoint point) const {
  return ReorientPoint(point, rect, OrientedRect().TopLeft(), orientation);
}

void DistortPlan::OrientQuad(Quad& quad) const {
  for (DoublePoint& corner : quad) corner = OrientPoint(corner);
}

// Gives the full reach of `r` after all passes, with no clipping; PassBounds is the version that
// trims.
VRect DistortPlan::MapRect(const VRect& r) const {
  VRect mapped = OrientRect(r);
  for (const DistortPass& pass : Used()) mapped = MapPassRect(pass, mapped);
  return mapped;
}

DoublePoint DistortPlan::MapPoint(DoublePoint point) const {
  DoublePoint mapped = OrientPoint(point);
  for (const DistortPass& pass : Used()) mapped = MapPassPoint(pass, mapped);
  return mapped;
}

DoublePoint DistortPlan::UnmapPoint(DoublePoint point) const {
  DoublePoint p = point;
  // The passes are undone from the last to the first, since each one was defined on the output of
  // the one before.
  for (int32_t k = count - 1; k >= 0; --k) p = UnmapPassPoint(passes[static_cast<size_t>(k)], p);
  const VPoint oriented = OrientedRect().TopLeft();
  // The orientation is undone relative to the oriented origin: first the swap of axes, then the
  // move to the rect's own origin. The flips come last because they mirror on the source's axes.
  p = {p.v - oriented.v, p.h - oriented.h};
  if (orientation.transpose) p = Swapped(p);
  p = {p.v + rect.top, p.h + rect.left};
  // Mirrors within the rect: with top 10 and bottom 110, v 30 becomes 110 - 20 = 90.
  if (orientation.flipVertically) p.v = rect.bottom - (p.v - rect.top);
  if (orientation.flipHorizontally) p.h = rect.right - (p.h - rect.left);
  return p;
}

// Works in two sweeps. Going forward, each pass's rect is the mapped previous one, cut to the box
// around the mapped quad. Going backward, the clipped final rect trims the lines of the pass
// before it, and so on to the first. Entries of `out` past the plan's count are not written.
VRect DistortPlan::PassBounds(const VRect& source, const std::optional<Quad>& quad,
                              const VRect& clip, std::array<VRect, kMaxDistortPasses>& out) const {
  VRect r = OrientRect(source);
  // Without a quad the source's own corners are followed, in order around the rect from the top
  // left.
  Quad q = quad.value_or(
      Quad{DoublePoint(source.top, source.left), DoublePoint(source.top, source.right),
           DoublePoint(source.bottom, source.right), DoublePoint(source.bottom, source.left)});
  OrientQuad(q);
  for (size_t k = 0; k < Used().size(); ++k) {
    const DistortPass& pass = passes[k];
    r = MapPassRect(pass, r);
    MapQuadThroughPass(pass, q);
    double top = q[0].v, left = q[0].h, bottom = q[0].v, right = q[0].h;
    for (const DoublePoint& corner : q) {
      top = std::min(top, corner.v);
      left = std::min(left, corner.h);
      bottom = std::max(bottom, corner.v);
      right = std::max(right, corner.h);
    }
    // Rounding outward keeps partly covered samples: corners reaching from 3.4 to 97.2 give 3..98
    // before the slack is added.
    const VRect box =
        VRect(FloorToInt32(top), FloorToInt32(left), CeilToInt32(bottom), CeilToInt32(right))
            .GrownBy(kPassSlack);
    r = r.Intersect(box);
    // Every empty result is replaced by the same default rect, so no leftover coordinates go on to
    // the next pass.
    if (r.IsEmpty()) r = VRect();
    out[k] = r;
  }
  VRect final = r.Intersect(clip);
  if (final.IsEmpty()) final = VRect();
  // The clip replaces the last pass's entry, which is where the backward sweep starts. With no
  // passes, only the return value carries the result.
  if (count > 0) out[static_cast<size_t>(count - 1)] = final;
  // The order matters: each entry must already be trimmed when it limits the one before it. If the
  // last pass moves along v and keeps columns 100..200 with no offset, the pass before it need
  // only produce those columns.
  for (int32_t k = count - 1; k >= 1; --k) {
    LimitPassRect(passes[static_cast<size_t>(k)], out[static_cast<size_t>(k - 1)],
                  out[static_cast<size_t>(k)]);
  }
  return final;
}

bool QuadWithin30000(const std::array<VPoint, 4>& points) {
  // Wider integers are used because the difference of two far apart 32-bit coordinates can
  // overflow 32 bits.
  int64_t top = points[0].v, bottom = points[0].v, left = points[0].h, right = points[0].h;
  for (const VPoint& p : points) {
    top = std::min<int64_t>(top, p.v);
    bottom = std::max<int64_t>(bottom, p.v);
    left = std::min<int64_t>(left, p.h);
    right = std::max<int64_t>(right, p.h);
  }
  // A span of 29999 is accepted and one of 30000 is not.
  return bottom - top < kLongestSide && right - left < kLongestSide;
}

void SwapPointPairAxes(DoublePoint& a, DoublePoint& b) {
  a = Swapped(a);
  b = Swapped(b);
}

}  // namespace gvf
