/*
 * Implements the flip, the scaling and the rotation on top of the plane drivers. Each Apply maps
 * the source's bounds, fills the destination where the result may not cover it, and hands the
 * drivers a target that spans the whole mapped rect. That target is the destination itself, a view
 * of it, or a temporary plane whose overlap is copied back. The affine matrices describe the same
 * geometry for points, as translations to and from a fixed origin around a scale or a turn.
 */
#include "pixels/transform/engine/pixel_transforms.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/geometry/rect_mapping.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/distort_driver.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/reorientation.h"
#include "pixels/transform/engine/resize_passes.h"
#include "pixels/transform/engine/rotation.h"

namespace gvf::engine {
namespace {

// Fractions of the progress for the steps of a rotation. Its longest path, through a temporary
// plane, uses the first twice and the second once, 0.92 in total, which stays within the whole.
constexpr double kSetUpShare = 0.01;
constexpr double kRotateShare = 0.9;

// Runs `write` into the destination when `mapped` lies inside it, else into a blank plane over
// `mapped` whose overlap with the destination is then copied in.
template <class Write>
void WriteMapped(const PixelPlaneRef& destination, const VRect& mapped, Write write) {
  // Either way `write` gets a plane that holds all of `mapped`, so it needs no clipping of its
  // own.
  const VRect bounds = destination->GetBounds();
  if (bounds.Encloses(mapped)) {
    write(destination);
    return;
  }
  const PixelPlaneRef temporary = MakeBlankPlane(mapped);
  write(temporary);
  destination->CopyRectFromPlane(*temporary, mapped);
}

}  // namespace

// The flip, the scaling and the rotation build their matrix anew on each call, so mapping many
// points pays for it every time.
DoublePoint PixelTransform::MapPoint(DoublePoint point) const {
  const std::optional<AffineMatrix> matrix = GetAffineMatrix();
  return matrix ? matrix->TransformPoint(point) : point;
}

bool PixelTransform::GetAffineFlags(bool& affine, bool& untwisted) const {
  const bool has = GetAffineMatrix().has_value();
  affine = has;
  untwisted = has;
  return has;
}

bool PixelTransform::SetInterpolation(uint16_t kind) {
  const bool changed = kind != interpolation_;
  interpolation_ = kind;
  return changed;
}

// The replicate marker travels in the same argument as the fill value, so with `replicate` the
// fill does not reach the driver.
int16_t PixelTransform::EdgeValue(int16_t fill, bool replicate) {
  return replicate ? kEdgeReplicate : fill;
}

// --- Flip

PixelFlip::PixelFlip(const VRect& rect, bool horizontally, bool vertically)
    : PixelTransform(false), rect_(rect), horizontally_(horizontally), vertically_(vertically) {}

// The base's copy constructor is protected, so a copy through a base pointer goes through here. It
// takes the settings along, the interpolation kind included.
std::unique_ptr<PixelTransform> PixelFlip::Clone() const {
  return std::make_unique<PixelFlip>(*this);
}

// Only the leading edge is mirrored, and the size then gives the other one. In a rect spanning 0
// to 20, columns 3 to 8 start at 20 - 8 + 0 = 12 and end at 17. `r` may reach outside the flip's
// rect.
VRect PixelFlip::MapBounds(const VRect& r) const {
  VRect out = r;
  if (horizontally_) out.left = rect_.right - r.right + rect_.left;
  if (vertically_) out.top = rect_.bottom - r.bottom + rect_.top;
  out.right = out.left + r.Width();
  out.bottom = out.top + r.Height();
  return out;
}

std::optional<AffineMatrix> PixelFlip::GetAffineMatrix() const {
  // Dividing by 2.0 keeps the half sample of an odd size: a span of 0 to 5 turns about 2.5, so the
  // edge at 0 lands on 5.
  const DoublePoint centre((rect_.top + rect_.bottom) / 2.0, (rect_.left + rect_.right) / 2.0);
  return AffineMatrix::Translation({-centre.v, -centre.h})
      .Concat(AffineMatrix::Scale(horizontally_ ? -1 : 1, vertically_ ? -1 : 1))
      .Concat(AffineMatrix::Translation(centre));
}

void PixelFlip::Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
                      bool /*replicate*/) const {
  Require(distortionMode_ == 0);
  const VRect bounds = source->GetBounds();
  const VRect mapped = MapBounds(bounds);
  // With equal bounds the flip overwrites every sample, so filling first would be wasted.
  if (destination->GetBounds() != mapped) destination->FillWithByte(static_cast<uint8_t>(fill));
  WriteMapped(destination, mapped, [&](const PixelPlaneRef& target) {
    ReorientPlane(source, target, bounds, mapped, {horizontally_, vertically_, false});
  });
}

// --- Scaling

ScalingTransform::ScalingTransform(const VRect& source, const VRect& destination)
    : PixelTransform(true), source_(source), destination_(destination) {
  // Nothing can be scaled from a rectangle without samples: every mapping would divide by 0.
  if (source.IsEmpty()) ThrowSupportError(kSupportSourceEmpty);
  extendColorEdges_ = true;
}

std::unique_ptr<PixelTransform> ScalingTransform::Clone() const {
  return std::make_unique<ScalingTransform>(*this);
}

// Rounding outward keeps partly covered samples: scaling 3 to 4 maps 1..2 to 1.33..2.67, which
// becomes 1..3. MapExact keeps the fractions, and Apply passes both to the driver.
VRect ScalingTransform::MapBounds(const VRect& r) const {
  return RectMapping(source_, destination_).MapRect(r, CornerRounding::kOutward);
}

DoubleRect ScalingTransform::MapExact(const VRect& r) const {
  return RectMapping(source_, destination_).MapRectToDouble(r);
}

std::optional<AffineMatrix> ScalingTransform::GetAffineMatrix() const {
  // The divisors cannot be 0, because the constructor refuses an empty source.
  const double sx = destination_.Width() / static_cast<double>(source_.Width());
  const double sy = destination_.Height() / static_cast<double>(source_.Height());
  return AffineMatrix::Translation(
             {-static_cast<double>(source_.top), -static_cast<double>(source_.left)})
      .Concat(AffineMatrix::Scale(sx, sy))
      .Concat(AffineMatrix::Translation(DoublePoint(destination_.TopLeft())));
}

void ScalingTransform::RequireWithinLimits(const VRect& mapped) const {
  RequireWithinPlaneLimits(mapped);
}

void ScalingTransform::Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source,
                             int16_t fill, bool replicate) const {
  const VRect bounds = source->GetBounds();
  const VRect mapped = MapBounds(bounds);
  // Checked before the fill, so a scaling that is refused leaves the destination as it was.
  RequireWithinLimits(mapped);
  const DoubleRect exact = MapExact(bounds);
  const VRect clip = mapped.Intersect(destination->GetBounds());
  // `clip` equals the destination's bounds when the result covers all of it, and only then can the
  // fill be skipped. With no overlap, the fill is the whole result.
  if (destination->GetBounds() != clip) destination->FillWithByte(static_cast<uint8_t>(fill));
  if (clip.IsEmpty()) return;
  WriteMapped(destination, mapped, [&](const PixelPlaneRef& target) {
    ScalePlane(source, target, bounds, mapped, mapped, exact, interpolation_,
               EdgeValue(fill, replicate), kUnlimitedRows);
  });
}

// --- Rotation

PixelRotation::PixelRotation(const DoubleRect& rect, int32_t angle, double aspect)
    : PixelTransform(true), rect_(rect), angle_(angle), aspect_(aspect) {
  // A residual of 0 means whole quarter turns, such as 27000 or 36000, which move samples without
  // blending them.
  if (ReduceAngle(angle).residual == 0) resamples_ = false;
}

std::unique_ptr<PixelTransform> PixelRotation::Clone() const {
  return std::make_unique<PixelRotation>(*this);
}

DoublePoint PixelRotation::Centre() const {
  return {(rect_.top + rect_.bottom) / 2, (rect_.left + rect_.right) / 2};
}

VRect PixelRotation::MapBounds(const VRect& r) const {
  const DoublePoint centre = Centre();
  return RotatedBounds(r, centre.v, centre.h, angle_);
}

std::optional<AffineMatrix> PixelRotation::GetAffineMatrix() const {
  AffineMatrix rotation;
  // In floating point the cosine of a quarter turn is about 6e-17 rather than 0, so these two
  // angles get exact entries.
  if (angle_ == kQuarterTurn) {
    rotation = {0, 1, -1, 0, 0, 0};
  } else if (angle_ == -kQuarterTurn) {
    rotation = {0, -1, 1, 0, 0, 0};
  } else {
    const double t = angle_ * kRadiansPerHundredth;
    rotation = {std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0};
  }
  const DoublePoint centre = Centre();
  const AffineMatrix toCentre = AffineMatrix::Translation({-centre.v, -centre.h});
  const AffineMatrix back = AffineMatrix::Translation(centre);
  if (aspect_ == 1.0) return toCentre.Concat(rotation).Concat(back);
  // Stretches to square proportions, turns, then undoes the stretch. With an aspect of 2, a
  // quarter turn carries a horizontal offset of 1 to a vertical offset of 2.
  return toCentre.Concat(AffineMatrix::Scale(aspect_, 1))
      .Concat(rotation)
      .Concat(AffineMatrix::Scale(1 / aspect_, 1))
      .Concat(back);
}

void PixelRotation::Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source,
                          int16_t fill, bool replicate) const {
  Require(distortionMode_ == 0);
  // The bounds refuse a result that is too large, so they are computed before the destination is
  // touched.
  const VRect mapped = MapBounds(source->GetBounds());
  const VRect bounds = destination->GetBounds();
  // The other paths call Apply again with a plane over `mapped`, and this branch ends that
  // recursion.
  if (bounds == mapped) {
    destination->FillWithByte(static_cast<uint8_t>(fill));
    RotatePlane(source, destination, angle_, interpolation_, EdgeValue(fill, replicate));
    return;
  }
  {
    InProgressShare(kSetUpShare, [&] { destination->FillWithByte(static_cast<uint8_t>(fill)); });
  }
  if (bounds.Encloses(mapped)) {
    // Nothing is copied back afterwards: what is written through the view is the destination's own
    // content.
    PixelPlaneRef view;
    {
      InProgressShare(kSetUpShare, [&] { view = MakePlaneView(destination, mapped); });
    }
    Apply(view, source, fill, replicate);
  } else if (RectsOverlap(mapped, bounds)) {
    // Without any overlap the fill above is already the complete result.
    PixelPlaneRef temporary;
    {
      InProgressShare(kSetUpShare, [&] { temporary = MakeBlankPlane(mapped); });
    }
    {
      InProgressShare(kRotateShare, [&] { Apply(temporary, source, fill, replicate); });
    }
    destination->CopyRectFromPlane(*temporary, mapped);
  }
}

}  // namespace gvf::engine
