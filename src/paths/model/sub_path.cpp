/*
 * Implements a chain of shared knots in two styles. The const edits build a new knot list and wrap
 * it in a new sub-path, copying a knot only where it will differ. The in-place operations write
 * through the knot handles, so a caller first takes a clone or copy with private knots and then
 * maps the original into it. Bounds are computed on demand and kept until an in-place operation on
 * the same sub-path drops them.
 */
#include "paths/model/sub_path.h"

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/curve_fitting.h"
#include "paths/model/handle_lists.h"
#include "paths/model/segment_geometry.h"

namespace gvf {
namespace {

using namespace handle_lists;
using Quellmark::MakeRef;

GVPathKnotRef PrivateCopy(const GVPathKnotRef& knot) { return MakeRef<GVPathKnot>(*knot); }

GVPathKnotRef Deselected(const GVPathKnotRef& knot) {
  // Handing back the same handle keeps unselected knots shared between the old and new sub-paths.
  if (!knot->HasSelection()) return knot;
  GVPathKnotRef copy = PrivateCopy(knot);
  copy->ClearSelection();
  return copy;
}

template <class Map>
void SetMappedPoints(GVPathKnot& knot, const GVPathKnot& source, Map map) {
  // All three points are mapped before SetPoints runs, so source and target may be the same knot,
  // as in Offset.
  knot.SetPoints(map(source.PrevControl()), map(source.Anchor()), map(source.NextControl()));
}

}  // namespace

GVSubPath::GVSubPath(std::vector<GVPathKnotRef> knots, bool closed)
    : knots_(std::move(knots)), closed_(closed) {
  RequireAllSet(knots_);
}

const GVPathKnot& GVSubPath::GetKnot(int32_t index) const {
  // With four knots, -1 becomes 3 and 4 becomes 0. An empty list skips this, which avoids a
  // division by zero, and fails the range check below.
  if (closed_ && !knots_.empty()) index = FloorMod(index, GetKnotCount());
  if (index < 0 || index >= GetKnotCount()) {
    ThrowOperationFailed("$$$/GVSupport/Err/Paths/Logic=An internal error occurred.");
  }
  return *knots_[index];
}

GVPathKnotRef GVSubPath::KnotAt(int32_t index) const { return At(knots_, index); }

const DoubleRect& GVSubPath::GetBounds() const {
  // Changing a knot through its handle does not reset this cache, so such changes must come before
  // the first call.
  if (!bounds_) {
    bounds_ = DoubleRect::Empty();
    for (const GVPathKnotRef& knot : knots_) {
      bounds_->Union(knot->PrevBounds());
      bounds_->Union(knot->NextBounds());
    }
  }
  return *bounds_;
}

double GVSubPath::Length() const {
  double length = 0;
  for (int32_t i = 0; i < GetSegmentCount(); ++i) length += SegmentLength(GetSegment(i).Points());
  return length;
}

GVSubPathRef GVSubPath::SetKnot(int32_t index, const GVPathKnotRef& knot) const {
  return MakeRef<GVSubPath>(Replaced(knots_, index, knot), closed_);
}

GVSubPathRef GVSubPath::RemoveKnot(int32_t index) const {
  return MakeRef<GVSubPath>(Without(knots_, index), closed_);
}

GVSubPathRef GVSubPath::AppendKnot(const GVPathKnotRef& knot) const {
  Require(!closed_);
  return MakeRef<GVSubPath>(Appended(knots_, knot), closed_);
}

GVSubPathRef GVSubPath::EditKnot(int32_t index, GVPathKnotRef& knot) const {
  knot = PrivateCopy(At(knots_, index));
  return SetKnot(index, knot);
}

GVSubPathRef GVSubPath::EditSegment(int32_t index, GVPathKnotRef& first,
                                    GVPathKnotRef& second) const {
  Require(index < GetSegmentCount());
  GVSubPathRef edited = EditKnot(index, first);
  // Writing into the new sub-path's list is fine here, since nobody else has seen it and its
  // bounds are not yet computed.
  GVPathKnotRef& next = edited->knots_[After(index)];
  // In a closed sub-path of one knot, both ends are the same knot. A second copy would replace the
  // one already handed out as `first`.
  if (next != first) next = PrivateCopy(next);
  second = next;
  return edited;
}

GVSubPathRef GVSubPath::SplitSegment(int32_t index, const GVPathKnot& first,
                                     const GVPathKnot& middle, const GVPathKnot& second) const {
  Require(index >= 0 && index < GetSegmentCount());
  std::vector<GVPathKnotRef> knots = EachEdited(knots_, Deselected);
  knots[index] = MakeRef<GVPathKnot>(first);
  // This must come before the insertion, which shifts the later slots. When splitting the closing
  // segment of three knots, index 2, `second` goes to slot 0 and `middle` is added at the end as
  // slot 3.
  knots[After(index)] = MakeRef<GVPathKnot>(second);
  knots.insert(knots.begin() + index + 1, MakeRef<GVPathKnot>(middle));
  return MakeRef<GVSubPath>(std::move(knots), closed_);
}

GVSubPathRef GVSubPath::SubRange(int32_t from, int32_t to) const {
  const int32_t count = GetKnotCount();
  Require(from < to && count > 0 && (closed_ || (from >= 0 && to <= count)));
  std::vector<GVPathKnotRef> knots;
  // The knots are shared, not copied. On a closed sub-path of four, the range 3 to 6 gives knots
  // 3, 0 and 1.
  for (int32_t index = from; index < to; ++index) knots.push_back(knots_[FloorMod(index, count)]);
  return MakeSubPathFromList(std::move(knots), false);
}

GVSubPathRef GVSubPath::Clone(bool deep) const {
  // The copy constructor passes on the knots and the closed flag but not the cached bounds, so the
  // clone computes its own.
  if (!deep) return MakeRef<GVSubPath>(*this);
  return MakeSubPathFromList(EachEdited(knots_, PrivateCopy), closed_);
}

GVSubPathRef GVSubPath::Copy(PathScope scope) const {
  // kNothing gives a shallow clone; kAll and kSelectedComponents give a deep one, as both can
  // change every knot of this sub-path.
  if (scope != PathScope::kSelectedKnots) return Clone(scope != PathScope::kNothing);
  const auto copyIfSelected = [](const GVPathKnotRef& knot) {
    return knot->HasSelection() ? PrivateCopy(knot) : knot;
  };
  return MakeRef<GVSubPath>(EachEdited(knots_, copyIfSelected), closed_);
}

GVSubPathRef GVSubPath::ClearSelection() const {
  return MakeRef<GVSubPath>(EachEdited(knots_, Deselected), closed_);
}

void GVSubPath::Offset(DoublePoint delta) {
  bounds_.reset();
  for (const GVPathKnotRef& knot : knots_) {
    SetMappedPoints(*knot, *knot, [&](DoublePoint point) { return point + delta; });
  }
}

void GVSubPath::Transform(const GVSubPath& source, bool allKnots, const AffineMatrix& matrix) {
  if (knots_.size() != source.knots_.size()) return;
  bounds_.reset();
  for (size_t i = 0; i < knots_.size(); ++i) {
    // The selection is read from the source. Knots passed over keep the points they already have,
    // which in a fresh copy are the source's.
    if (!allKnots && !source.knots_[i]->IsAnchorSelected()) continue;
    SetMappedPoints(*knots_[i], *source.knots_[i],
                    [&](DoublePoint point) { return matrix.TransformPoint(point); });
  }
}

void GVSubPath::MapPoints(const GVSubPath& source, const FloatPointMapper& mapper) {
  // Nothing in `source` may be a knot of this sub-path: segment 0 writes knot 1 before segment 1
  // reads it.
  if (closed_ != source.closed_ || GetSegmentCount() != source.GetSegmentCount()) return;
  bounds_.reset();
  const auto mapped = [&](DoublePoint point, double t) {
    mapper.MapPoint(point, t);
    return point;
  };
  for (int32_t i = 0; i < GetSegmentCount(); ++i) {
    const KnotSegment segment = source.GetSegment(i);
    CubicSegment curve = segment.Points();
    MapCubic(curve, mapper);
    // The outer handles belong to the neighbouring segments. They are mapped here as stand-by
    // values, which matter at the two ends of an open sub-path, where no neighbour supplies a
    // fitted handle.
    const DoublePoint before = mapped(segment.first.PrevControl(), 0.0);
    const DoublePoint after = mapped(segment.second.NextControl(), 1.0);

    // A handle that has been fitted to its own segment wins over one that was merely mapped.
    GVPathKnot& first = *knots_[i];
    GVPathKnot& second = *knots_[After(i)];
    // From the second segment on, the previous pass has already stored this knot's fitted incoming
    // handle, so it is kept.
    first.SetPoints(i == 0 ? before : first.PrevControl(), curve[0], curve[1]);
    // On the closing segment `second` is knot 0, whose outgoing handle segment 0 has fitted, so it
    // is kept. Elsewhere `after` holds until the next segment overwrites it, or for good at an
    // open end.
    second.SetPoints(curve[2], curve[3], After(i) == 0 ? second.NextControl() : after);
  }
}

GVSubPathRef MakeSubPath(int32_t count, bool closed) {
  Require(count >= 1);
  std::vector<GVPathKnotRef> knots(count);
  // Each slot gets a knot of its own, so that an in-place change to one does not move the others.
  for (GVPathKnotRef& knot : knots) knot = MakeRef<GVPathKnot>(DoublePoint());
  return MakeSubPathFromList(std::move(knots), closed);
}

GVSubPathRef MakeSubPathFromList(std::vector<GVPathKnotRef> knots, bool closed) {
  Require(!knots.empty());
  return MakeRef<GVSubPath>(std::move(knots), closed);
}

}  // namespace gvf
