/*
 * Resolves the union, subtract, intersect and exclusive-or operations of a path's components into
 * one outline. GridFit maps the path to integer coordinates and back; components become segment
 * streams, and GatheredArea combines them in order into the area so far. That area may be a
 * complement, so that a path that starts filled can still be held as a finite outline.
 * SegmentsToPath then turns the result into a path, and Simplify wraps it all so that failures
 * come out as an empty list.
 */
#include "paths/resolution/path_simplifier.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "foundation/math/saturate.h"
#include "paths/model/path_builder.h"
#include "paths/segments/segment_stream_combination.h"

namespace gvf {
namespace {

constexpr int32_t kCacheBytes = 1'024'000;
constexpr double kFlatnessInPixels = 0.04;

// Lays a path's bounds over the middle two thirds of the integer grid, each axis on its own.
class GridFit {
 public:
  explicit GridFit(const GVPath& path) {
    // Pixels per grid step for each pixel of extent. With M for kMaxCombinedCoordinate, the bounds
    // cover 2 * 0.66 * M steps around zero, from -0.66 M to 0.66 M.
    constexpr double kStepPerExtent = 1 / (2.0 * kMaxCombinedCoordinate * 0.66);
    DoubleRect bounds(0, 0, -1, -1);
    bool inverted = false;
    path.GetBounds(bounds, inverted);
    scale_.h = std::abs(bounds.right - bounds.left) * kStepPerExtent;
    scale_.v = std::abs(bounds.bottom - bounds.top) * kStepPerExtent;
    offset_.h = (bounds.left + bounds.right) / 2;
    offset_.v = (bounds.top + bounds.bottom) / 2;
    // Refuses a path without width or height, and extents that are infinite or not a number:
    // ToGrid divides by both scales.
    Require(std::isnormal(scale_.h) && std::isnormal(scale_.v));
  }

  GPoint ToGrid(DoublePoint point) const {
    return {RoundToInt32((point.h - offset_.h) / scale_.h),
            RoundToInt32((point.v - offset_.v) / scale_.v)};
  }
  double H(GPoint point) const { return point.x * scale_.h + offset_.h; }
  double V(GPoint point) const { return point.y * scale_.v + offset_.v; }

  int32_t Flatness() const {
    // Turns pixels into grid steps by the mean scale, never below 1: at 0.01 pixel per step it
    // gives 4, at 0.1 it gives 0.4 and thus 1.
    return SaturateCast<int32_t>(std::max(kFlatnessInPixels / ((scale_.h + scale_.v) / 2), 1.0));
  }

 private:
  DoublePoint scale_;
  DoublePoint offset_;
};

void AppendSubPath(const GVSubPath& subPath, const GridFit& fit, PathSegmentStream& stream) {
  if (!subPath.HasOutline()) return;
  stream.Append(PathSegment::Move(fit.ToGrid(subPath.GetKnot(0).Anchor())));
  for (int32_t index = 0; index < subPath.GetSegmentCount(); ++index) {
    const auto [from, to] = subPath.GetSegment(index);
    const GPoint end = fit.ToGrid(to.Anchor());
    // Tested on the unrounded points, so a short handle that rounds onto its anchor still makes a
    // curve.
    if (from.NextControl() == from.Anchor() && to.PrevControl() == to.Anchor()) {
      stream.Append(PathSegment::Line(end));
    } else {
      stream.Append(PathSegment::Curve(fit.ToGrid(from.NextControl()), fit.ToGrid(to.PrevControl()),
                                       end, !to.IsLinked()));
    }
  }
  if (subPath.IsClosed()) stream.Append(PathSegment::Close());
}

PathSegmentStream ComponentToSegments(const GVPathComponent& component, const GridFit& fit) {
  PathSegmentStream stream(component.IsNonZeroWinding() ? FillRule::kNonZero : FillRule::kEvenOdd);
  for (const GVSubPathRef& subPath : component.SubPaths()) AppendSubPath(*subPath, fit, stream);
  return stream;
}

GVPathRef SegmentsToPath(const PathSegmentStream& stream, const GridFit& fit) {
  if (stream.IsEmpty()) return MakeEmptyPath({}, false);
  GVPathBuilder builder;
  builder.SetNonZeroWinding(stream.fillRule == FillRule::kNonZero);
  std::optional<GPoint> start;
  GPoint current;
  for (const PathSegment segment : stream) {
    const GPoint to = segment.point;
    if (segment.kind == PathSegmentKind::kMove) {
      start = to;
      builder.MoveTo(fit.H(to), fit.V(to));
    } else if (!start) {
      // Drops segments outside a sub-path: before the first move, or after a close without a new
      // move.
      continue;
    } else if (segment.kind == PathSegmentKind::kLine) {
      builder.LineTo(fit.H(to), fit.V(to));
    } else if (segment.kind == PathSegmentKind::kCurve) {
      builder.CurveTo(fit.H(segment.control1), fit.V(segment.control1), fit.H(segment.control2),
                      fit.V(segment.control2), fit.H(to), fit.V(to), !segment.endCorner);
    } else {
      // ClosePath gets an outline that is back at its start, so a gap is bridged by a line first.
      if (current != *start) builder.LineTo(fit.H(*start), fit.V(*start));
      builder.ClosePath();
      start.reset();
    }
    current = to;
  }
  return builder.GetPath();
}

// Neighbours that exclude under the even-odd rule fill the same area as one component would.
std::vector<GVPathComponentRef> JoinExcludingRuns(const GVPath& path) {
  const auto canJoin = [](const GVPathComponentRef& component) {
    // Under non-zero winding the overlap of merged shapes could be filled, so such components stay
    // apart.
    return component->GetOperation() == PathOperation::kExclusiveOr &&
           !component->IsNonZeroWinding();
  };
  std::vector<GVPathComponentRef> joined;
  const auto end = path.Components().end();
  for (auto next = path.Components().begin(); next != end;) {
    if (!canJoin(*next)) {
      joined.push_back(*next++);
      continue;
    }
    // The merged component takes its selection from the first of the run.
    const bool isSelected = (*next)->IsSelected();
    std::vector<GVSubPathRef> subPaths;
    for (; next != end && canJoin(*next); ++next) {
      subPaths.insert(subPaths.end(), (*next)->SubPaths().begin(), (*next)->SubPaths().end());
    }
    joined.push_back(Quellmark::MakeRef<GVPathComponent>(std::move(subPaths), false,
                                                         PathOperation::kExclusiveOr, isSelected));
  }
  return joined;
}

// The area gathered so far: what an outline encloses, or all that it does not.
class GatheredArea {
 public:
  GatheredArea(bool isComplement, int32_t flatness)
      : isComplement_(isComplement), flatness_(flatness) {}

  const PathSegmentStream& Outline() const { return outline_; }
  bool IsComplement() const { return isComplement_; }

  // On a complement the operations change by set algebra, because only the outline A of the
  // excluded part is stored. Not-A united with S is everything outside A minus S; not-A minus S is
  // everything outside A united with S; exclusive-or keeps the complement. Not-A intersected with
  // S is S minus A, which an outline encloses again, so the complement ends there.
  void Apply(PathOperation operation, const PathSegmentStream& shape) {
    switch (operation) {
      case PathOperation::kUnion:
        return SetOutline(isComplement_ ? Minus(outline_, shape)
                                        : Joined(UnionSegmentStreams, shape));
      case PathOperation::kSubtract:
        return SetOutline(isComplement_ ? Joined(UnionSegmentStreams, shape)
                                        : Minus(outline_, shape));
      case PathOperation::kExclusiveOr:
        return SetOutline(Joined(ExcludeSegmentStreams, shape));
      case PathOperation::kIntersect:
        SetOutline(isComplement_ ? Minus(shape, outline_) : Shared(shape));
        // Cleared last, since the line above still chooses by it.
        isComplement_ = false;
    }
  }

 private:
  using Combination = decltype(UnionSegmentStreams);

  PathSegmentStream Combine(Combination& combination, const PathSegmentStream& a,
                            const PathSegmentStream& b) const {
    return combination(a, b, FillRule::kEvenOdd, flatness_, kCacheBytes);
  }

  // An empty operand needs no combination.
  PathSegmentStream Joined(Combination& combination, const PathSegmentStream& shape) const {
    if (shape.IsEmpty()) return outline_;
    return outline_.IsEmpty() ? shape : Combine(combination, outline_, shape);
  }
  PathSegmentStream Minus(const PathSegmentStream& a, const PathSegmentStream& b) const {
    return a.IsEmpty() || b.IsEmpty() ? a : Combine(SubtractSegmentStreams, a, b);
  }
  PathSegmentStream Shared(const PathSegmentStream& shape) const {
    if (outline_.IsEmpty() || shape.IsEmpty()) return PathSegmentStream(FillRule::kEvenOdd);
    return Combine(IntersectSegmentStreams, outline_, shape);
  }

  void SetOutline(const PathSegmentStream& outline) {
    outline_ = outline;
    // An uncombined shape can become the outline, so its own winding rule has to come along.
    outline_.fillRule = outline.fillRule;
  }

  PathSegmentStream outline_{FillRule::kEvenOdd};
  bool isComplement_;
  int32_t flatness_;
};

using Components = std::span<const GVPathComponentRef>;

// To add or subtract many shapes in turn is to add or subtract their union. That spares each the
// cost of the whole outline so far, as with the thousand letters of a text.
size_t CountAppliedAsOne(Components components) {
  constexpr size_t kShortestWorthwhileRun = 64;
  const PathOperation operation = components.front()->GetOperation();
  // Intersections cannot be grouped by a union, and even-odd exclusive-or runs are already one
  // component.
  if (operation != PathOperation::kUnion && operation != PathOperation::kSubtract) return 1;
  size_t count = 1;
  while (count < components.size() && components[count]->GetOperation() == operation) ++count;
  // A run of 63 goes one by one, one of 64 as a whole. The answer is at least 1, so the caller's
  // loop advances.
  return count >= kShortestWorthwhileRun ? count : 1;
}

// Unites by halves, so that outlines of similar numbers of shapes meet: 1000 components take 10
// levels. `components` must not be empty, as halving an empty span would never end.
PathSegmentStream UnionOf(Components components, const GridFit& fit) {
  if (components.size() == 1) return ComponentToSegments(*components.front(), fit);
  GatheredArea area(/*isComplement=*/false, fit.Flatness());
  const size_t half = components.size() / 2;
  area.Apply(PathOperation::kUnion, UnionOf(components.first(half), fit));
  area.Apply(PathOperation::kUnion, UnionOf(components.subspan(half), fit));
  return area.Outline();
}

}  // namespace

GVPathRef ResolvePathOperations(const GVPath& path) {
  const GridFit fit(path);
  GatheredArea area(path.IsInitiallyInverted(), fit.Flatness());
  const std::vector<GVPathComponentRef> components = JoinExcludingRuns(path);
  // `rest` only views `components`, which has to live through the loop.
  for (Components rest = components; !rest.empty();) {
    const Components step = rest.first(CountAppliedAsOne(rest));
    area.Apply(step.front()->GetOperation(), UnionOf(step, fit));
    rest = rest.subspan(step.size());
  }

  const GVPathRef outline = SegmentsToPath(area.Outline(), fit);
  if (!area.IsComplement()) return outline->WithName(path.GetName());
  // The complement of nothing is everything, which is an empty path with its initial fill on.
  if (outline->IsEmpty()) return MakeEmptyPath(path.GetName(), true);
  // The complement is spelled as a filled start with the outline taken away.
  return MakePathWithComponent(path.GetName(), true,
                               outline->GetComponent(0)->WithOperation(PathOperation::kSubtract));
}

std::vector<GVPathRef> GVPathSimplifier::Simplify() const {
  if (path_->IsEmpty()) return {};
  try {
    return {ResolvePathOperations(*path_)};
  } catch (...) {
    // A path that GridFit refuses ends here too, and gives the same answer as an empty path.
    return {};
  }
}

}  // namespace gvf
