/*
 * Answers where a group of sub-paths has area and derives edited copies of the group. Each edit
 * builds a new list with the handle_lists helpers and passes it through MakeComponentFromList, so
 * the constructor's checks hold for edited components too. The source's own list is never written
 * to.
 */
#include "paths/model/path_component.h"

#include <algorithm>

#include "paths/model/handle_lists.h"
#include "paths/model/segment_geometry.h"

namespace gvf {

using namespace handle_lists;
using Quellmark::MakeRef;

GVPathComponent::GVPathComponent(std::vector<GVSubPathRef> subPaths, bool nonZeroWinding,
                                 PathOperation operation, bool selected)
    : nonZeroWinding_(nonZeroWinding),
      operation_(IsKnownOperation(operation) ? operation : PathOperation::kExclusiveOr),
      subPaths_(std::move(subPaths)),
      selected_(selected) {
  // The checks read the member, because the parameter of the same meaning has already been moved
  // from.
  Require(!subPaths_.empty());
  RequireAllSet(subPaths_);
}

GVSubPathRef GVPathComponent::GetSubPath(int32_t index) const { return At(subPaths_, index); }

// The selection is tested first, so even an intersecting component answers false when it is
// unselected and the selection counts.
bool GVPathComponent::ContributesArea(bool ignoreSelection) const {
  if (!ignoreSelection && !selected_) return false;
  return operation_ == PathOperation::kIntersect ||
         std::any_of(subPaths_.begin(), subPaths_.end(), [](const GVSubPathRef& subPath) {
           return subPath->IsClosed() || subPath->HasOutline();
         });
}

std::optional<DoubleRect> GVPathComponent::ComputeCurveBounds(PathScope scope) const {
  // Every scope but kAll needs the component itself to be selected, kSelectedKnots included.
  if (scope == PathScope::kNothing || (scope != PathScope::kAll && !selected_)) return std::nullopt;
  DoubleRect bounds = DoubleRect::Empty();
  for (const GVSubPathRef& subPath : subPaths_) {
    for (int32_t i = 0; i < subPath->GetSegmentCount(); ++i) {
      const KnotSegment segment = subPath->GetSegment(i);
      // One selected anchor brings in the segments on both sides of it, since each has that knot
      // as an end. A selected handle alone brings in none.
      if (scope != PathScope::kSelectedKnots || segment.first.IsAnchorSelected() ||
          segment.second.IsAnchorSelected()) {
        bounds.Union(SegmentBounds(segment.Points()));
      }
    }
  }
  return bounds.HasArea() ? std::optional(bounds) : std::nullopt;
}

GVPathComponentRef GVPathComponent::SetSubPath(int32_t index, const GVSubPathRef& subPath) const {
  return MakeComponentFromList(Replaced(subPaths_, index, subPath), nonZeroWinding_, operation_,
                               selected_);
}

// Removing the only sub-path leaves an empty list, which the constructor refuses.
GVPathComponentRef GVPathComponent::RemoveSubPath(int32_t index) const {
  return MakeComponentFromList(Without(subPaths_, index), nonZeroWinding_, operation_, selected_);
}

GVPathComponentRef GVPathComponent::WithOperation(PathOperation operation) const {
  // Checked here because the constructor would turn an unknown operation into exclusive or instead
  // of keeping the current one.
  return MakeComponentFromList(subPaths_, nonZeroWinding_,
                               IsKnownOperation(operation) ? operation : operation_, selected_);
}

// A shallow clone holds the very same sub-paths, so moving their knots in place shows in both
// components.
GVPathComponentRef GVPathComponent::Clone(bool deep) const {
  const auto clone = [&](const GVSubPathRef& subPath) {
    return deep ? subPath->Clone(true) : subPath;
  };
  return MakeComponentFromList(EachEdited(subPaths_, clone), nonZeroWinding_, operation_,
                               selected_);
}

GVPathComponentRef GVPathComponent::ClearSelection() const {
  const auto deselect = [](const GVSubPathRef& subPath) { return subPath->ClearSelection(); };
  return MakeComponentFromList(EachEdited(subPaths_, deselect), nonZeroWinding_, operation_, false);
}

GVPathComponentRef MakeComponent(bool nonZeroWinding, PathOperation operation, bool selected,
                                 const GVSubPathRef& subPath) {
  return MakeComponentFromList({subPath}, nonZeroWinding, operation, selected);
}

GVPathComponentRef MakeComponentFromList(std::vector<GVSubPathRef> subPaths, bool nonZeroWinding,
                                         PathOperation operation, bool selected) {
  return MakeRef<GVPathComponent>(std::move(subPaths), nonZeroWinding, operation, selected);
}

}  // namespace gvf
