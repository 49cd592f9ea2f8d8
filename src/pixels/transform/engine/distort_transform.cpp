/*
 * Plans a distortion at construction, then maps points and bounds or writes pixels with it. The
 * plan in geometric_ answers the mapping queries, while Apply runs application_; the two agree
 * unless the longer constructor stored a second plan and a non-zero distortionMode_. Collapsed
 * quadrilaterals skip planning and become valid affine transforms for which Apply only fills.
 */
#include "pixels/transform/engine/distort_transform.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/geometry/quadrilateral.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/distort_driver.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/resize_passes.h"

namespace gvf::engine {
namespace {

constexpr double kFillShare = 0.01;
constexpr double kBoundsShare = 0.01;
// The source area is widened by this much for the kernels' reach.
constexpr int32_t kSourceAreaSlack = 10;

// Rounds outwards so that partly covered samples count: 0.3 to 9.1 becomes 0 to 10.
VRect OutwardBounds(const DoubleRect& r) {
  return {FloorToInt32(r.top), FloorToInt32(r.left), CeilToInt32(r.bottom), CeilToInt32(r.right)};
}

bool ReachesTooFar(const Quad& quad) {
  Quadrilateral shape;
  shape.corners = quad;
  return shape.IsTooLarge();
}

}  // namespace

DistortTransform::DistortTransform(const DoubleRect& source, const Quad& quad,
                                   PlanningMode planning)
    : PixelTransform(true), source_(source), tooLarge_(ReachesTooFar(quad)) {
  if (SetupDegenerate(source, quad)) return;
  Plan(quad, planning);
  if (valid_) application_ = geometric_;
}

DistortTransform::DistortTransform(const DoubleRect& source, const Quad& quad, uint16_t mode,
                                   const DoubleRect& secondSource, const RectMapping& mapping,
                                   PlanningMode planning, bool nearest)
    : PixelTransform(true), source_(source), tooLarge_(ReachesTooFar(quad)) {
  // Set before the early returns, so that it holds for degenerate and single-plan transforms too.
  if (nearest) interpolation_ = 0;
  if (SetupDegenerate(source, quad)) return;
  Plan(quad, planning);
  if (!valid_) return;
  application_ = geometric_;
  if (mode == 0) return;
  Quad mapped;
  for (size_t k = 0; k < quad.size(); ++k) mapped[k] = mapping.MapDoublePoint(quad[k]);
  // Writes straight into application_, and a failed planning leaves that plan cleared, hence the
  // copy back below.
  const PlanOutcome second = PlanDistortion(application_, OutwardBounds(secondSource), secondSource,
                                            mapped, PlanningMode::kAllowTwist);
  if (second.planned) {
    distortionMode_ = mode;
  } else {
    application_ = geometric_;
  }
}

void DistortTransform::Plan(const Quad& quad, PlanningMode planning) {
  const PlanOutcome outcome =
      PlanDistortion(geometric_, OutwardBounds(source_), source_, quad, planning);
  valid_ = outcome.planned;
  tooLarge_ = tooLarge_ || outcome.tooLarge;
  affine_ = outcome.affine;
  untwisted_ = outcome.untwisted;
  matrix_ = outcome.matrix;
  // Without passes at most a reorientation is left, which moves whole samples.
  if (valid_ && geometric_.count == 0) resamples_ = false;
  distortionMode_ = 0;
}

bool DistortTransform::SetupDegenerate(const DoubleRect& source, const Quad& quad) {
  degenerate_ = QuadIsDegenerate(quad);
  if (!degenerate_) return false;
  const double width = source.right - source.left;
  const double height = source.bottom - source.top;
  // The matrix scales by the inverse of the source's sides, so a source without width or height
  // leaves matrix_ unchanged.
  if (width > 0 && height > 0) matrix_ = RectToQuadMatrix(source, quad);
  application_ = geometric_;
  valid_ = true;
  affine_ = true;
  untwisted_ = true;
  resamples_ = false;
  distortionMode_ = 0;
  return true;
}

// The three settings act in different places: the area narrows what SourceArea returns, the clip
// cuts only MapBounds, and the quadrilateral goes to PassBounds in Apply.
void DistortTransform::SetSourceArea(const VRect& area) {
  Require(distortionMode_ == 0);
  sourceArea_ = area;
}

void DistortTransform::SetBoundsClip(const VRect& clip) {
  Require(distortionMode_ == 0);
  boundsClip_ = clip;
}

void DistortTransform::SetSourceQuad(const Quad& quad) {
  Require(distortionMode_ == 0);
  sourceQuad_ = quad;
}

std::unique_ptr<PixelTransform> DistortTransform::Clone() const {
  return std::make_unique<DistortTransform>(*this);
}

// Degenerate shapes count as affine and must use the matrix, as they have no passes to map a point
// with.
DoublePoint DistortTransform::MapPoint(DoublePoint point) const {
  return affine_ ? matrix_.TransformPoint(point) : geometric_.MapPoint(point);
}

DoublePoint DistortTransform::UnmapPoint(DoublePoint point) const {
  return affine_ ? matrix_.Inverted().TransformPoint(point) : geometric_.UnmapPoint(point);
}

// Uses the passes even for affine shapes, so the bounds follow the pass arithmetic and not the
// matrix.
VRect DistortTransform::MapBounds(const VRect& rect) const {
  if (degenerate_ || !valid_) return VRect();
  const VRect mapped = geometric_.MapRect(rect);
  return boundsClip_ ? mapped.Intersect(*boundsClip_) : mapped;
}

void DistortTransform::RequireWithinLimits(const VRect& mapped) const {
  RequireValidOrTooLarge();
  RequireWithinPlaneLimits(mapped);
}

void DistortTransform::RequireValidOrTooLarge() const {
  // Near a right angle of skew the corners reach too far to plan, or plan onto a shape too large
  // to write: both answer alike.
  if (!valid_ && tooLarge_) ThrowSupportError(kSupportShapeTooBig);
}

std::optional<AffineMatrix> DistortTransform::GetAffineMatrix() const {
  if (!affine_) return std::nullopt;
  return matrix_;
}

// The return value repeats `untwisted`, not `affine`: an untwisted perspective returns true with
// `affine` false.
bool DistortTransform::GetAffineFlags(bool& affine, bool& untwisted) const {
  affine = affine_;
  untwisted = untwisted_;
  return untwisted_;
}

void DistortTransform::Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source,
                             int16_t fill, bool replicate) const {
  const int16_t edge = EdgeValue(fill, replicate);
  // The plan's rectangles are settled, and refused when too large, before the destination is
  // touched.
  std::optional<VRect> area;
  std::array<VRect, kMaxDistortPasses> rects{};
  if (valid_ && !degenerate_) {
    area = SourceArea(source, edge);
    if (area) {
      // From here on `area` is the rectangle in the destination that the last pass writes, no
      // longer a part of the source; `rects` receives the rectangle of each pass.
      area = application_.PassBounds(*area, sourceQuad_, destination->GetBounds(), rects);
      RequirePlanWithinLimits(application_, rects, *area);
    }
  }
  InProgressShare(kFillShare, [&] { destination->FillWithByte(static_cast<uint8_t>(fill)); });
  // A collapsed shape covers no samples, so the fill is the whole result.
  if (degenerate_) return;
  RequireValidOrTooLarge();
  if (!valid_) ThrowSupportError(kSupportTransformationNotSupported);
  // An empty `area` means that nothing in the source counts, and the fill stands alone.
  if (area) DistortPlane(application_, rects, source, destination, *area, interpolation_, edge);
}

std::optional<VRect> DistortTransform::SourceArea(const PixelPlaneRef& source, int16_t edge) const {
  VRect area = source->GetBounds();
  // The area was set for the geometric plan, so a second plan ignores it. Rows 20 to 30 grow to 10
  // to 40 and are then cut to the plane.
  if (distortionMode_ == 0 && sourceArea_) {
    area = sourceArea_->GrownBy(kSourceAreaSlack).Intersect(area);
    if (area.IsEmpty()) return std::nullopt;
  }
  // Only a non-negative edge is a sample value to trim against; otherwise the area stays whole.
  if (edge >= 0) {
    area = InProgressShare(kBoundsShare, [&] {
      // The channel takes its rectangles with the axes swapped, so the area is swapped on the way
      // in and the answer on the way out.
      return SwapRectAxes(
          source->Channel().GetNonZeroBoundsIn(SwapRectAxes(area), static_cast<uint8_t>(edge)));
    });
    if (area.IsEmpty()) return std::nullopt;
  }
  return area;
}

}  // namespace gvf::engine
