#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/unicode_string.h"
#include "paths/model/path_component.h"
#include "paths/model/path_ref.h"
#include "paths/shapes/polygon.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// Names one sub-path of a path; by default, none.
struct GVSubPathIndex {
  int32_t component = -1;
  int32_t subPath = -1;

  constexpr bool IsValid() const { return component >= 0 && subPath >= 0; }
  constexpr bool operator==(const GVSubPathIndex&) const = default;
};

// How much of a path is selected.
enum class PathSelection : int32_t {
  kEmptyPath = 0,
  kWholePath = 1,  // Nothing is selected, or everything where the caller asks for that.
  kOneSubPath = 2,
  kSeveralSubPaths = 3,
};

// A vector path in document pixels: components whose areas are combined in order. It renders
// itself as a mask through GVShape.
//
// Paths are shared, so an edit leaves the path as it is and answers a new one that shares the
// unchanged parts. A null argument or an index out of range fails an assertion.
class GVPath final : public GVPolygon {
 public:
  GVPath(const UnicodeString& name, bool initialFill, std::vector<GVPathComponentRef> components);

  // One path without name or components, shared by all.
  static GVPathRef EmptyPath();

  const UnicodeString& GetName() const { return name_; }
  // Whether the plane counts as covered before the first component; see IsInitiallyInverted.
  bool GetInitialFill() const { return initialFill_; }

  bool IsEmpty() const { return components_.empty(); }
  const std::vector<GVPathComponentRef>& Components() const { return components_; }
  int32_t GetComponentCount() const { return static_cast<int32_t>(components_.size()); }
  GVPathComponentRef GetComponent(int32_t index) const;

  GVSubPathRef GetSubPath(GVSubPathIndex index) const;
  const GVSubPath* GetSubPathPointer(GVSubPathIndex index) const { return GetSubPath(index).get(); }
  bool IsSubPathAt(GVSubPathIndex index, const GVSubPath* subPath) const {
    return GetSubPathPointer(index) == subPath;
  }

  // Whether the components are applied to a covered plane. The first one with any area decides:
  // never when it unites, always when it subtracts or intersects, otherwise by the initial fill.
  bool IsInitiallyInverted() const;

  // The bounds of all anchors and handles, grown by a pixel.
  void GetBounds(DoubleRect& bounds, bool& inverted) const override;

  // Bounds that are tight around the curves, and whether they have any area. With `combine` they
  // follow the components' operations; without, every component adds to them.
  bool ComputeBounds(DoubleRect& bounds, bool& inverted, PathScope scope, bool combine) const;

  // The point by which the path's position is remembered: the top left of the tight bounds of all
  // its components, or the origin when there are none.
  DoublePoint GetReferencePoint() const;

  // With `wantAll`, a path whose components are all selected counts as kWholePath.
  PathSelection SelectionSummary(bool wantAll) const;

  // --- Edits

  GVPathRef SetComponent(int32_t index, const GVPathComponentRef& component) const;
  GVPathRef RemoveComponent(int32_t index) const;
  GVPathRef AddComponent(const GVPathComponentRef& component) const;
  GVPathRef AppendComponents(const GVPath& other) const;
  // A component goes with its last sub-path. `current` goes on naming the same sub-path, or none
  // when that is the one removed.
  GVPathRef RemoveSubPath(GVSubPathIndex at, GVSubPathIndex& current) const;
  // A deep clone shares no knot with this path.
  GVPathRef Clone(bool deep) const;
  GVPathRef ClearSelection() const;
  // A new name also clears the selection.
  GVPathRef WithName(const UnicodeString& name) const;

  // --- In place. These write into the knots: use them on a deep clone.

  void Offset(DoublePoint delta);
  // Set the knots to the mapped ones of `source`, of which this path is a deep clone. Parts in
  // which the two differ in shape are left alone.
  void Transform(const GVPath& source, PathScope scope, const AffineMatrix& matrix);
  void MapPoints(const GVPath& source, bool allComponents, const FloatPointMapper& mapper);

  // --- The stored form; see path_records.h

  void WriteRecords(const VRect& frame, SWriteStream& out) const;
  void WriteRecords(const GRect& frame, SWriteStream& out) const {
    WriteRecords(SwapRectAxes(frame), out);
  }
  static GVPathRef ReadRecords(const UnicodeString& name, const VRect& frame, SReadStream& in,
                               int64_t endPosition);

  // --- The outline, for the rasteriser

  VRect& OutsetForAntiAlias(VRect& rect) const override;
  int32_t CountCrossings(int32_t top, int32_t bottom) const override;
  void RenderBitMapArea(MaskContext& mask, const VRect& area, int32_t mode) const override;
  void AddCrossings(CrossingTable& table, const VRect& sourceArea) const override;

 private:
  GVPathRef WithComponents(std::vector<GVPathComponentRef> components) const;

  std::vector<GVPathComponentRef> components_;
  UnicodeString name_;
  bool initialFill_;
};

// The paths made here have the even-odd rule; their components bring rules of their own.
GVPathRef MakeEmptyPath(const UnicodeString& name, bool initialFill);
GVPathRef MakePathWithComponent(const UnicodeString& name, bool initialFill,
                                const GVPathComponentRef& component);
GVPathRef MakePathWithSubPath(const UnicodeString& name, bool initialFill,
                              const GVSubPathRef& subPath, bool nonZeroWinding,
                              PathOperation operation, bool selected);
GVPathRef MakePathFromComponents(const UnicodeString& name, bool initialFill,
                                 std::vector<GVPathComponentRef> components);

}  // namespace gvf
