// What a path tells the rasteriser. All of it runs once for every tile of a mask, so whole
// sub-paths are ruled out by their bounds before their segments are looked at.

#include <algorithm>
#include <array>

#include "paths/model/path.h"
#include "paths/raster/mask_routine_table.h"

namespace gvf {
namespace {

constexpr int32_t kAntiAliasMargin = 4;
constexpr int32_t kCrossingsOfFilledRow = 2;

// Counts the stretches over which a sequence of heights, pinned to some rows, keeps rising or keeps
// falling. A curve turns no more often than its control points do, and each stretch crosses a row
// at most once.
class RunCounter {
 public:
  RunCounter(double top, double bottom, DoublePoint start)
      : top_(top), bottom_(bottom), height_(Pinned(start)) {}

  void MoveTo(DoublePoint point) {
    const double height = Pinned(point);
    const int direction = (height > height_) - (height < height_);
    if (direction != 0 && direction != direction_) {
      direction_ = direction;
      ++count_;
    }
    height_ = height;
  }

  int64_t Count() const { return count_; }

 private:
  double Pinned(DoublePoint point) const { return PinToRangeDouble(top_, point.v, bottom_); }

  double top_;
  double bottom_;
  double height_;
  int direction_ = 0;
  int64_t count_ = 0;
};

int64_t CountRuns(const GVSubPath& subPath, int32_t top, int32_t bottom) {
  const DoubleRect& bounds = subPath.GetBounds();
  if (!subPath.HasOutline() || bounds.bottom <= top || bounds.top >= bottom) return 0;

  const DoublePoint start = subPath.Knots().front()->Anchor();
  RunCounter runs(top, bottom, start);
  for (int32_t i = 0; i < subPath.GetSegmentCount(); ++i) {
    const KnotSegment segment = subPath.GetSegment(i);
    runs.MoveTo(segment.first.NextControl());
    runs.MoveTo(segment.second.PrevControl());
    runs.MoveTo(segment.second.Anchor());
  }
  runs.MoveTo(start);
  return runs.Count();
}

// An outline that lies wholly to one side of the area winds around none of it either.
bool Reaches(const GVSubPath& subPath, const VRect& area) {
  return subPath.HasOutline() && RectsTouch(subPath.GetBounds().RoundOut(), area);
}

void AddSubPathCrossings(const GVSubPath& subPath, CrossingTable& table, const VRect& area) {
  for (int32_t i = 0; i < subPath.GetSegmentCount(); ++i) {
    const KnotSegment segment = subPath.GetSegment(i);
    const DoubleRect& leaving = segment.first.NextBounds();
    const DoubleRect& arriving = segment.second.PrevBounds();
    if (std::max(leaving.bottom, arriving.bottom) > area.top &&
        std::min(leaving.top, arriving.top) < area.bottom) {
      kMaskRoutines.addCurveCrossings(table, segment.Points());
    }
  }
  if (!subPath.IsClosed()) {
    const std::array closingLine = {subPath.Knots().back()->Anchor(),
                                    subPath.Knots().front()->Anchor()};
    kMaskRoutines.addPolygonCrossings(table, closingLine);
  }
}

void FrameSubPath(const GVSubPath& subPath, MaskContext& mask, const VRect& area,
                  const DoubleRect& sourceArea) {
  if (!subPath.Intersects(sourceArea)) return;
  for (int32_t i = 0; i < subPath.GetSegmentCount(); ++i) {
    const KnotSegment segment = subPath.GetSegment(i);
    DoubleRect hull = segment.first.NextBounds();
    hull.Union(segment.second.PrevBounds());
    if (hull.Intersects(sourceArea)) kMaskRoutines.frameCubic(mask, area, segment.Points());
  }
}

}  // namespace

VRect& GVPath::OutsetForAntiAlias(VRect& rect) const {
  return rect = rect.GrownBy(kAntiAliasMargin);
}

int32_t GVPath::CountCrossings(int32_t top, int32_t bottom) const {
  int64_t count = IsInitiallyInverted() ? kCrossingsOfFilledRow : 0;
  for (const GVPathComponentRef& component : components_) {
    for (const GVSubPathRef& subPath : component->SubPaths()) {
      count += CountRuns(*subPath, top, bottom);
    }
  }
  return SaturateCast<int32_t>(count);
}

void GVPath::AddCrossings(CrossingTable& table, const VRect& sourceArea) const {
  if (IsInitiallyInverted()) kMaskRoutines.fillCrossingTable(table);
  for (const GVPathComponentRef& component : components_) {
    bool reached = false;
    for (const GVSubPathRef& subPath : component->SubPaths()) {
      if (!Reaches(*subPath, sourceArea)) continue;
      AddSubPathCrossings(*subPath, table, sourceArea);
      reached = true;
    }
    // Intersecting with a component that has nothing here empties the rows.
    if (reached || component->GetOperation() == PathOperation::kIntersect) {
      kMaskRoutines.resolveCrossings(table, component->GetOperation(),
                                     component->IsNonZeroWinding());
    }
  }
}

void GVPath::RenderBitMapArea(MaskContext& mask, const VRect& area, int32_t /*mode*/) const {
  VRect reach = area & kMaskRoutines.getMaskBounds(mask);
  if (reach.IsEmpty()) return;
  OutsetForAntiAlias(reach);

  VRect from, to;
  kMaskRoutines.getMaskMappingRects(mask, from, to);
  const DoubleRect sourceArea =
      from == to ? DoubleRect(reach) : RectMapping(to, from).MapRectToDouble(reach);
  for (const GVPathComponentRef& component : components_) {
    for (const GVSubPathRef& subPath : component->SubPaths()) {
      FrameSubPath(*subPath, mask, area, sourceArea);
    }
  }
}

}  // namespace gvf
