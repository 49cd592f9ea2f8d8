#pragma once

// The engine transform that maps a source rectangle onto any quadrilateral: skew, perspective and
// free distortion. It is planned once, at construction, as a reorientation and at most four
// one-dimensional passes, and applied through the distortion driver.

#include <optional>

#include "foundation/geometry/rect_mapping.h"
#include "pixels/transform/engine/distort_planning.h"
#include "pixels/transform/engine/pixel_transforms.h"

namespace gvf::engine {

class DistortTransform final : public PixelTransform {
 public:
  DistortTransform(const DoubleRect& source, const Quad& quad, PlanningMode planning);
  // Applies a second plan, made for `secondSource` and the quadrilateral carried through
  // `mapping`, unless `mode` is 0 or that planning fails. With `nearest` it does not interpolate.
  DistortTransform(const DoubleRect& source, const Quad& quad, uint16_t mode,
                   const DoubleRect& secondSource, const RectMapping& mapping,
                   PlanningMode planning, bool nearest);

  DoublePoint MapPoint(DoublePoint point) const override;
  DoublePoint UnmapPoint(DoublePoint point) const;
  VRect MapBounds(const VRect& rect) const override;
  void Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
             bool replicate) const override;
  std::optional<AffineMatrix> GetAffineMatrix() const override;
  bool GetAffineFlags(bool& affine, bool& untwisted) const override;
  TransformKind GetKind() const override { return TransformKind::kDistort; }
  std::unique_ptr<PixelTransform> Clone() const override;
  // Also ShapeTooBig for a quadrilateral that could not be planned and reaches past the limit, or
  // whose planning would offset a pass beyond 32 bits.
  void RequireWithinLimits(const VRect& mapped) const override;

  bool IsPlanValid() const { return valid_; }
  bool IsDegenerate() const { return degenerate_; }
  const DistortPlan& GetPlan() const { return geometric_; }

  // Stores whether the quadrilateral collapses and, if so, the affine map onto it.
  bool SetupDegenerate(const DoubleRect& source, const Quad& quad);
  // Optional settings, only while the application plan is the geometric one.
  void SetSourceArea(const VRect& area);
  void SetBoundsClip(const VRect& clip);
  void SetSourceQuad(const Quad& quad);

 private:
  void Plan(const Quad& quad, PlanningMode planning);
  // The part of the source that the application plan runs over; nothing when none of it counts.
  std::optional<VRect> SourceArea(const PixelPlaneRef& source, int16_t edge) const;
  void RequireValidOrTooLarge() const;

  DistortPlan geometric_;
  DistortPlan application_;
  bool valid_ = false;
  bool untwisted_ = false;
  bool affine_ = false;
  bool degenerate_ = false;
  AffineMatrix matrix_;
  std::optional<VRect> sourceArea_;
  std::optional<VRect> boundsClip_;
  std::optional<Quad> sourceQuad_;
  DoubleRect source_;
  // The quadrilateral reaches past the sides that a plane may have, or its planning past 32 bits.
  bool tooLarge_ = false;
};

}  // namespace gvf::engine
