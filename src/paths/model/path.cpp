/*
 * Keeps a path as an ordered list of shared components and works out its area, bounds and
 * selection by walking that list. An edit changes a copy of the list and hands it to
 * WithComponents, which makes a new path with the same name, initial fill and winding rule.
 * Offset, Transform and MapPoints instead write into the sub-paths themselves, which other paths
 * may share. The functions at the end all make their paths through MakePathFromComponents, and the
 * constructor rejects a list with an empty handle.
 */
#include "paths/model/path.h"

#include "paths/model/handle_lists.h"
#include "paths/records/path_records.h"

namespace gvf {
namespace {

using namespace handle_lists;
using Quellmark::MakeRef;

// Calls `visit` with each sub-path of `path` and its counterpart in `source`, leaving out whatever
// has no counterpart.
template <class Visit>
void ForEachSubPathPair(const GVPath& path, const GVPath& source, bool allComponents, Visit visit) {
  // Counterparts are matched by position alone, so with differing counts nothing is visited.
  if (path.GetComponentCount() != source.GetComponentCount()) return;
  for (int32_t i = 0; i < path.GetComponentCount(); ++i) {
    const GVPathComponent& component = *path.Components()[i];
    const GVPathComponent& original = *source.Components()[i];
    // The selection in `source` decides; that in `path` is not looked at.
    if (!allComponents && !original.IsSelected()) continue;
    if (component.GetSubPathCount() != original.GetSubPathCount()) continue;
    for (int32_t j = 0; j < component.GetSubPathCount(); ++j) {
      visit(*component.SubPaths()[j], *original.SubPaths()[j]);
    }
  }
}

}  // namespace

GVPath::GVPath(const UnicodeString& name, bool initialFill,
               std::vector<GVPathComponentRef> components)
    : components_(std::move(components)), name_(name), initialFill_(initialFill) {
  RequireAllSet(components_);
  SetWindingRule(false);
}

GVPathRef GVPath::EmptyPath() {
  static const GVPathRef empty = MakeEmptyPath(UnicodeString(), false);
  return empty;
}

GVPathComponentRef GVPath::GetComponent(int32_t index) const { return At(components_, index); }

GVSubPathRef GVPath::GetSubPath(GVSubPathIndex index) const {
  return At(components_, index.component)->GetSubPath(index.subPath);
}

bool GVPath::IsInitiallyInverted() const {
  for (const GVPathComponentRef& component : components_) {
    // A component without area is passed over, so an empty one that subtracts does not invert the
    // path.
    if (!component->ContributesArea(true)) continue;
    const PathOperation operation = component->GetOperation();
    if (operation == PathOperation::kExclusiveOr) break;
    return operation != PathOperation::kUnion;
  }
  return initialFill_;
}

void GVPath::GetBounds(DoubleRect& bounds, bool& inverted) const {
  inverted = IsInitiallyInverted();
  bounds = DoubleRect::Empty();
  for (const GVPathComponentRef& component : components_) {
    // The operation plays no part here: a component that subtracts enlarges these bounds too, so
    // they can exceed the area that is covered.
    for (const GVSubPathRef& subPath : component->SubPaths()) bounds.Union(subPath->GetBounds());
    if (component->GetOperation() == PathOperation::kIntersect) inverted = false;
  }
}

// With a first component that unites and spans 0 to 100 across, and a second that intersects and
// spans 50 to 150, `combine` gives 50 to 100, and its absence 0 to 150. `inverted` starts from the
// whole path, whatever the scope. The outputs are set even when the answer is false.
bool GVPath::ComputeBounds(DoubleRect& bounds, bool& inverted, PathScope scope,
                           bool combine) const {
  inverted = IsInitiallyInverted();
  bounds = DoubleRect::Empty();
  if (scope == PathScope::kNothing) return false;

  for (const GVPathComponentRef& component : components_) {
    if (combine && !component->ContributesArea(scope == PathScope::kAll)) continue;
    PathOperation operation = component->GetOperation();
    if (operation == PathOperation::kIntersect && inverted) {
      inverted = false;
      // Intersecting the whole plane leaves the component itself.
      if (bounds.IsEmpty()) operation = PathOperation::kUnion;
    }
    // Taking area away cannot enlarge the bounds. They are not shrunk either, so they may be wider
    // than what is left.
    if (combine && operation == PathOperation::kSubtract) continue;

    const std::optional<DoubleRect> curves = component->ComputeCurveBounds(scope);
    if (!combine || operation != PathOperation::kIntersect) {
      if (curves) bounds.Union(*curves);
    } else if (curves) {
      bounds.Intersect(*curves);
    } else {
      // Intersecting with a component that has no curves in scope leaves nothing; later components
      // can still add to the bounds.
      bounds = DoubleRect::Empty();
    }
  }
  return bounds.HasArea();
}

DoublePoint GVPath::GetReferencePoint() const {
  DoubleRect bounds;
  bool inverted;
  // Without `combine`, changing a component's operation does not move the point. Bounds without
  // area give the origin as well.
  return ComputeBounds(bounds, inverted, PathScope::kAll, false) ? bounds.TopLeft() : DoublePoint();
}

PathSelection GVPath::SelectionSummary(bool wantAll) const {
  if (IsEmpty()) return PathSelection::kEmptyPath;
  int64_t selectedSubPaths = 0;
  bool allSelected = true;
  for (const GVPathComponentRef& component : components_) {
    // Selection is kept by component, so one selected component with three sub-paths counts as
    // several. If the selected components hold no sub-path at all, the answer is the same as for
    // no selection.
    if (component->IsSelected()) selectedSubPaths += component->GetSubPathCount();
    allSelected &= component->IsSelected();
  }
  if (selectedSubPaths == 0 || (wantAll && allSelected)) return PathSelection::kWholePath;
  return selectedSubPaths == 1 ? PathSelection::kOneSubPath : PathSelection::kSeveralSubPaths;
}

GVPathRef GVPath::WithComponents(std::vector<GVPathComponentRef> components) const {
  GVPathRef path = MakePathFromComponents(name_, initialFill_, std::move(components));
  // The constructor sets the even-odd rule, so without this line every edit would lose a non-zero
  // one.
  path->SetWindingRule(IsNonZeroWinding());
  return path;
}

GVPathRef GVPath::SetComponent(int32_t index, const GVPathComponentRef& component) const {
  return WithComponents(Replaced(components_, index, component));
}

GVPathRef GVPath::RemoveComponent(int32_t index) const {
  return WithComponents(Without(components_, index));
}

GVPathRef GVPath::AddComponent(const GVPathComponentRef& component) const {
  return WithComponents(Appended(components_, component));
}

GVPathRef GVPath::AppendComponents(const GVPath& other) const {
  // Only the components of `other` are taken over; its name, initial fill and winding rule are
  // not. They are shared, not cloned.
  std::vector<GVPathComponentRef> components = components_;
  components.insert(components.end(), other.components_.begin(), other.components_.end());
  return WithComponents(std::move(components));
}

GVPathRef GVPath::RemoveSubPath(GVSubPathIndex at, GVSubPathIndex& current) const {
  const GVPathComponent& component = *At(components_, at.component);
  const bool removesComponent = component.GetSubPathCount() < 2;
  GVPathRef path = removesComponent
                       ? RemoveComponent(at.component)
                       : SetComponent(at.component, component.RemoveSubPath(at.subPath));

  // Indices behind the removed part move down by one. If component 1 goes with its only sub-path,
  // a `current` of {2, 0} becomes {1, 0}; if only sub-path 0 of component 1 goes, {1, 2} becomes
  // {1, 1}. A `current` that names none stays as it is.
  if (current.component != at.component) {
    if (removesComponent && current.component > at.component) --current.component;
  } else if (removesComponent || current.subPath == at.subPath) {
    current = {};
  } else if (current.subPath > at.subPath) {
    --current.subPath;
  }
  return path;
}

GVPathRef GVPath::Clone(bool deep) const {
  // A shallow clone is a new path around the same components, so writing into its knots would
  // change this path too.
  return WithComponents(EachEdited(components_, [&](const GVPathComponentRef& component) {
    return deep ? component->Clone(true) : component;
  }));
}

GVPathRef GVPath::ClearSelection() const {
  return WithComponents(EachEdited(components_, [](const GVPathComponentRef& component) {
    return component->ClearSelection();
  }));
}

GVPathRef GVPath::WithName(const UnicodeString& name) const {
  // The same name still gives a new path, but one that keeps the selection.
  if (name == name_) return Clone(false);
  GVPathRef path = ClearSelection();
  // The path was made just above and nobody else holds it yet, so it can still be written to.
  path->name_ = name;
  return path;
}

void GVPath::Offset(DoublePoint delta) {
  for (const GVPathComponentRef& component : components_) {
    // The handles are const but the sub-paths behind them are not: one that another path shares
    // moves there too.
    for (const GVSubPathRef& subPath : component->SubPaths()) subPath->Offset(delta);
  }
}

void GVPath::Transform(const GVPath& source, PathScope scope, const AffineMatrix& matrix) {
  if (scope == PathScope::kNothing) return;
  ForEachSubPathPair(*this, source, scope == PathScope::kAll,
                     [&](GVSubPath& subPath, const GVSubPath& original) {
                       // For kSelectedKnots the walk is narrowed twice, to the selected components
                       // and then to the knots selected in them. As each result is computed from
                       // `source`, repeated calls do not add up: a shift by 5 and then one by 8
                       // leave the path 8 away from `source`, not 13.
                       subPath.Transform(original, scope != PathScope::kSelectedKnots, matrix);
                     });
}

void GVPath::MapPoints(const GVPath& source, bool allComponents, const FloatPointMapper& mapper) {
  ForEachSubPathPair(
      *this, source, allComponents,
      [&](GVSubPath& subPath, const GVSubPath& original) { subPath.MapPoints(original, mapper); });
}

void GVPath::WriteRecords(const VRect& frame, SWriteStream& out) const {
  WritePathRecords(*this, frame, out);
}

GVPathRef GVPath::ReadRecords(const UnicodeString& name, const VRect& frame, SReadStream& in,
                              int64_t endPosition) {
  return ReadPathRecords(name, frame, in, endPosition);
}

GVPathRef MakeEmptyPath(const UnicodeString& name, bool initialFill) {
  return MakePathFromComponents(name, initialFill, {});
}

GVPathRef MakePathWithComponent(const UnicodeString& name, bool initialFill,
                                const GVPathComponentRef& component) {
  return MakePathFromComponents(name, initialFill, {component});
}

GVPathRef MakePathWithSubPath(const UnicodeString& name, bool initialFill,
                              const GVSubPathRef& subPath, bool nonZeroWinding,
                              PathOperation operation, bool selected) {
  // The winding rule, operation and selection go to the component; the path around it keeps the
  // even-odd rule.
  return MakePathWithComponent(name, initialFill,
                               MakeComponent(nonZeroWinding, operation, selected, subPath));
}

GVPathRef MakePathFromComponents(const UnicodeString& name, bool initialFill,
                                 std::vector<GVPathComponentRef> components) {
  return MakeRef<GVPath>(name, initialFill, std::move(components));
}

}  // namespace gvf
