// From outlines to the crossings of a CrossingTable.
//
// Edges are moved by half a subsample on both axes. The step that an edge's walk takes between rows
// v and v + 1 then happens where the edge passes the middle of row v, and the column that the walk
// is in is the nearest boundary between subsamples.

#include <algorithm>

#include "foundation/math/wide.h"
#include "paths/raster/mask_routine_table.h"

namespace gvf {
namespace {

VPoint MovedByHalf(VPoint point) {
  constexpr int32_t kHalf = kSubpixelsPerPixel / 2;
  return {SaturatedSum(point.v, kHalf), SaturatedSum(point.h, kHalf)};
}

VPoint ToTableUnits(const CrossingTable& table, VPoint point) {
  return table.mapping.IsIdentity() ? point : table.mapping.MapPoint(point, MapRounding::kHalfUp);
}

// Follows an edge from row to row, leaving a crossing with each step.
class EdgeCursor {
 public:
  EdgeCursor(CrossingTable& table, int32_t row, bool downward)
      : table_(table), row_(row), downward_(downward) {}

  void Step(int32_t rows, int32_t column) {
    for (; rows > 0; --rows) {
      const int32_t crossed = downward_ ? row_++ : --row_;
      if (!table_.RowAt(crossed).AddCrossing(column - table_.bounds.left, downward_)) {
        table_.overflowed = true;
      }
    }
  }

  void StepTo(int32_t row, int32_t column) { Step(downward_ ? row - row_ : row_ - row, column); }

  // Crosses the rows up to `row` beside the table.
  void PassTo(int32_t row, bool left) {
    if (table_.sidePasses.empty())
      return StepTo(row, left ? table_.bounds.left : table_.bounds.right);
    const int32_t first = downward_ ? row_ : row;
    const int32_t end = downward_ ? row : row_;
    if (first < end) {
      const std::span<int32_t> counts = table_.SidePasses(left, downward_);
      ++counts[first - table_.bounds.top];
      --counts[end - table_.bounds.top];
    }
    row_ = row;
  }

 private:
  CrossingTable& table_;
  int32_t row_;
  bool downward_;
};

// For an edge that misses the table, though it passes its rows: whether it does so on the left.
bool PassesOnLeft(VPoint from, VPoint to, const VRect& bounds) {
  if (from.v > to.v) std::swap(from, to);
  // Held against the middle of the table, which is too far from the edge for rounding to matter.
  const Wide v = std::max<Wide>(from.v, Wide{bounds.top} * kSubpixelsPerPixel);
  const Wide middle = (Wide{bounds.left} + bounds.right + 1) * (kSubpixelsPerPixel / 2);
  return Wide128Multiply(v - from.v, Wide{to.h} - from.h) <
         Wide128Multiply(middle - from.h, Wide{to.v} - from.v);
}

void FollowWalk(const StLineWalk& walk, PixelEnds ends, EdgeCursor& cursor) {
  const int32_t direction = ends.last.h < ends.first.h ? -1 : 1;
  const std::span<const int32_t> runs = walk.Runs();
  int32_t column = ends.first.h;
  if (walk.IsAlongRows()) {
    for (const int32_t run : runs.first(runs.size() - 1)) {
      column += direction * run;
      cursor.Step(1, column);
    }
  } else {
    for (const int32_t run : runs) {
      cursor.Step(run, column);
      column += direction;
    }
  }
}

void AddEdge(CrossingTable& table, VPoint from, VPoint to) {
  from = MovedByHalf(from);
  to = MovedByHalf(to);
  const VRect& bounds = table.bounds;
  const int32_t firstRow = PinToRange(bounds.top, PixelOf(from).v, bounds.bottom);
  const int32_t lastRow = PinToRange(bounds.top, PixelOf(to).v, bounds.bottom);
  if (firstRow == lastRow) return;

  // The table's bottom and right edges are places that a walk can be in.
  const VRect clip(bounds.top, bounds.left, SaturatedSum(bounds.bottom, 1),
                   SaturatedSum(bounds.right, 1));
  EdgeCursor cursor(table, firstRow, lastRow > firstRow);
  PixelEnds ends;
  const std::optional<PixelEnds> visible = kMaskRoutines.clipSegmentToPixels(from, to, clip, ends);
  if (!visible) {
    return cursor.PassTo(lastRow, PassesOnLeft(from, to, bounds));
  }
  cursor.StepTo(visible->first.v, visible->first.h);
  FollowWalk(StLineWalk(from, to, *visible), *visible, cursor);
  cursor.StepTo(lastRow, visible->last.h);
}

}  // namespace

void AddPolylineCrossings(CrossingTable& table, std::span<const VPoint> points) {
  for (size_t i = 1; i < points.size(); ++i) AddEdge(table, points[i - 1], points[i]);
}

void AddPolygonCrossings(CrossingTable& table, std::span<const DoublePoint> points) {
  if (points.size() < 2) return;
  const VPoint start = ToTableUnits(table, ToSubpixelPoint(points[0]));
  VPoint previous = start;
  for (const DoublePoint point : points.subspan(1)) {
    const VPoint next = ToTableUnits(table, ToSubpixelPoint(point));
    AddEdge(table, previous, next);
    previous = next;
  }
  if (points.size() > 2) AddEdge(table, previous, start);
}

void AddCurveCrossings(CrossingTable& table, const CubicSegment& segment) {
  FixedCubicSegment curve = ToSubpixelSegment(segment);
  for (VPoint& point : curve) point = ToTableUnits(table, point);
  const VRect clip = ToSubpixelRect(table.bounds);
  // Away from the table only the ends matter: whatever the curve does between them cancels out.
  if (!RectsTouch(ControlBounds(curve), clip)) return AddEdge(table, curve[0], curve[3]);
  ForEachFlattenedPiece(
      curve, clip, [&](std::span<const VPoint> points) { AddPolylineCrossings(table, points); });
}

}  // namespace gvf
