#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "paths/model/path_operation.h"
#include "paths/model/path_ref.h"
#include "paths/model/sub_path.h"

namespace gvf {

// Sub-paths that are filled together under one rule, and the operation by which their area joins
// that of the components before them. An edit answers a new component that shares the unchanged
// sub-paths. A null sub-path or an index out of range fails an assertion.
class GVPathComponent {
 public:
  // Needs at least one sub-path. An unknown operation becomes exclusive or.
  GVPathComponent(std::vector<GVSubPathRef> subPaths, bool nonZeroWinding, PathOperation operation,
                  bool selected);

  // False is the even-odd rule.
  bool IsNonZeroWinding() const { return nonZeroWinding_; }
  PathOperation GetOperation() const { return operation_; }
  bool IsSelected() const { return selected_; }

  const std::vector<GVSubPathRef>& SubPaths() const { return subPaths_; }
  int32_t GetSubPathCount() const { return static_cast<int32_t>(subPaths_.size()); }
  GVSubPathRef GetSubPath(int32_t index) const;

  // Whether it has an outline or, by intersecting, changes the path's area even without one.
  bool ContributesArea(bool ignoreSelection) const;

  // Bounds that are tight around the curves, to 1/32 pixel. Nothing when they have no area.
  std::optional<DoubleRect> ComputeCurveBounds(PathScope scope) const;

  GVPathComponentRef SetSubPath(int32_t index, const GVSubPathRef& subPath) const;
  // The last sub-path cannot be removed.
  GVPathComponentRef RemoveSubPath(int32_t index) const;
  // An unknown operation gives an unchanged copy.
  GVPathComponentRef WithOperation(PathOperation operation) const;
  // A deep clone shares no knot with this component.
  GVPathComponentRef Clone(bool deep) const;
  GVPathComponentRef ClearSelection() const;

 private:
  bool nonZeroWinding_;
  PathOperation operation_;
  std::vector<GVSubPathRef> subPaths_;
  bool selected_;
};

GVPathComponentRef MakeComponent(bool nonZeroWinding, PathOperation operation, bool selected,
                                 const GVSubPathRef& subPath);
// The list must not be empty.
GVPathComponentRef MakeComponentFromList(std::vector<GVSubPathRef> subPaths, bool nonZeroWinding,
                                         PathOperation operation, bool selected);

}  // namespace gvf
