#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "paths/model/path_knot.h"
#include "paths/model/path_ref.h"

namespace gvf {

class FloatPointMapper;
struct AffineMatrix;

// Which parts of a path an operation works on.
enum class PathScope : int32_t {
  kNothing = 0,
  kAll = 1,
  kSelectedComponents = 2,
  kSelectedKnots = 3,  // Of the selected components.
};

// An open or closed chain of knots. An edit leaves it as it is and answers a new sub-path that
// shares the unchanged knots. A null knot or an index out of range fails an assertion, unless
// stated otherwise.
class GVSubPath {
 public:
  GVSubPath(std::vector<GVPathKnotRef> knots, bool closed);
  GVSubPath(const GVSubPath& other) : GVSubPath(other.knots_, other.closed_) {}
  GVSubPath& operator=(const GVSubPath&) = delete;

  bool IsClosed() const { return closed_; }
  const std::vector<GVPathKnotRef>& Knots() const { return knots_; }
  int32_t GetKnotCount() const { return static_cast<int32_t>(knots_.size()); }

  // On a closed sub-path any index wraps around. Throws OperationFailedException when there is no
  // such knot.
  const GVPathKnot& GetKnot(int32_t index) const;
  GVPathKnotRef KnotAt(int32_t index) const;

  // A closed sub-path has a segment from its last knot back to its first.
  int32_t GetSegmentCount() const {
    return closed_ || knots_.empty() ? GetKnotCount() : GetKnotCount() - 1;
  }
  // `index` is not checked.
  KnotSegment GetSegment(int32_t index) const { return {*knots_[index], *knots_[After(index)]}; }

  // Whether there is anything to fill or to draw.
  bool HasOutline() const { return GetSegmentCount() > 0; }

  // The union of the knots' bounds: it holds the outline with at least a pixel to spare.
  const DoubleRect& GetBounds() const;
  bool Intersects(const DoubleRect& rect) const { return GetBounds().Intersects(rect); }

  // Of the flattened outline, in pixels.
  double Length() const;

  // --- Edits

  GVSubPathRef SetKnot(int32_t index, const GVPathKnotRef& knot) const;
  GVSubPathRef RemoveKnot(int32_t index) const;
  // Only for an open sub-path.
  GVSubPathRef AppendKnot(const GVPathKnotRef& knot) const;

  // The result holds private copies of the knots, which are handed out to be changed in place
  // before its bounds are first asked for.
  GVSubPathRef EditKnot(int32_t index, GVPathKnotRef& knot) const;
  GVSubPathRef EditSegment(int32_t index, GVPathKnotRef& first, GVPathKnotRef& second) const;

  // Replaces a segment's two knots by copies of these three, and deselects all other knots.
  GVSubPathRef SplitSegment(int32_t index, const GVPathKnot& first, const GVPathKnot& middle,
                            const GVPathKnot& second) const;

  // The knots from `from` up to but not including `to`, as an open sub-path. The indices wrap
  // around a closed sub-path.
  GVSubPathRef SubRange(int32_t from, int32_t to) const;

  // A deep clone has knots of its own; it needs at least one.
  GVSubPathRef Clone(bool deep) const;
  // A clone with private copies of the knots that an edit of this scope would change.
  GVSubPathRef Copy(PathScope scope) const;
  GVSubPathRef ClearSelection() const;

  // --- In place. These write into the knots, and so into everything that shares them.

  void Offset(DoublePoint delta);
  // Sets the knots to the mapped ones of `source`. Nothing happens when the two differ in shape.
  void Transform(const GVSubPath& source, bool allKnots, const AffineMatrix& matrix);
  void MapPoints(const GVSubPath& source, const FloatPointMapper& mapper);

 private:
  size_t After(size_t index) const { return index + 1 == knots_.size() ? 0 : index + 1; }

  std::vector<GVPathKnotRef> knots_;
  bool closed_;
  mutable std::optional<DoubleRect> bounds_;
};

// `count` knots, at least one, at the origin.
GVSubPathRef MakeSubPath(int32_t count, bool closed);
// The list must not be empty.
GVSubPathRef MakeSubPathFromList(std::vector<GVPathKnotRef> knots, bool closed);

}  // namespace gvf
