/*
 * Runs an engine transform over document pixels: channels become planes, the engine writes a
 * second set of planes, and the results go back only after the last of them is done, so an
 * exception on the way leaves the pixels unchanged. Document rects put the horizontal axis first
 * and engine rects the vertical, so rects are swapped on the way in and out, while points are
 * already (v, h). Validity and size are checked before planes are made.
 */
#include "pixels/transform/pixel_transform.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/math/rounding.h"
#include "foundation/math/trigonometry.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/storage/plane/plane_bleeding.h"
#include "pixels/storage/plane/plane_set.h"
#include "pixels/transform/engine/distort_transform.h"
#include "pixels/transform/engine/progress_share.h"
#include "pixels/transform/engine/weight_tables.h"

namespace gvf {
namespace {

constexpr double kGeometryShare = 0.001;
constexpr double kBlankPlanesShare = 0.01;
constexpr double kBleedShare = 0.4;

bool IsMaskOrTransparencySlot(int32_t slot) {
  return slot == Teluvar::kUnusedMaskSlot || slot == Teluvar::kTransparencySlot;
}

}  // namespace

GRect CentrePixelRect(const GRect& rect) {
  // Each sum is taken in 64 bits because two int32 edges can overflow. The result is one pixel
  // even for an empty rect: edges 0 and 0 give 0 to 1, edges -3 and 0 give -1 to 0.
  const int32_t x = static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2);
  const int32_t y = static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2);
  return {x, y, x + 1, y + 1};
}

void LoadPlaneSet(const Teluvar::ImageTileArray& array, PlaneSet& set) {
  for (int i = 0; i < array.GetColorChannelCount(); ++i) {
    set.SetSlot(i, MakePlaneFromChannel(array.ChannelAt(i)));
  }
  if (array.HasTransparency()) {
    set.SetSlot(Teluvar::kTransparencySlot,
                MakePlaneFromChannel(array.ChannelAt(kTransparencyIndex)));
  }
}

AffineMatrix SkewMatrix(double horizontalDegrees, double verticalDegrees) {
  // A right angle is not refused here: its tangent is merely enormous, and the limit checks turn
  // the transform down later.
  const double h = NormalizeAngle(horizontalDegrees) * kRadiansPerDegree;
  const double v = NormalizeAngle(verticalDegrees) * kRadiansPerDegree;
  return {1, std::tan(v), std::tan(h), 1, 0, 0};
}

AffineMatrix FreeTransformMatrix(const FreeTransformValues& values) {
  // Translation comes last, so adding to it shifts the finished image by just that much;
  // CentreFreeTransform relies on this.
  return AffineMatrix::Scale(values.horizontalScale, values.verticalScale)
      .Concat(SkewMatrix(values.horizontalSkew, values.verticalSkew))
      .Concat(AffineMatrix::RotationDegrees(values.angle))
      .Concat(AffineMatrix::Translation({values.translateY, values.translateX}));
}

void CentreFreeTransform(FreeTransformValues& values, double centreX, double centreY) {
  // With scales 2 and 0.5, a quarter turn and centre (60, 45), the centre first lands on (-22.5,
  // 120), so the translation grows by 82.5 and -75. A second call adds nothing beyond rounding,
  // because the present translation is part of the matrix.
  const DoublePoint image = FreeTransformMatrix(values).TransformPoint({centreY, centreX});
  values.translateX += centreX - image.h;
  values.translateY += centreY - image.v;
}

std::array<DoublePoint, 4> FreeTransformQuad(const GRect& rect, double horizontalScale,
                                             double verticalScale, double angle,
                                             double horizontalSkew, double verticalSkew) {
  FreeTransformValues values{horizontalScale, verticalScale, angle, horizontalSkew, verticalSkew};
  // Dividing by 2.0 keeps half pixels, so edges 0 and 5 turn about 2.5.
  CentreFreeTransform(values, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  const AffineMatrix matrix = FreeTransformMatrix(values);
  const auto corner = [&](int32_t x, int32_t y) {
    return matrix.TransformPoint({static_cast<double>(y), static_cast<double>(x)});
  };
  return {corner(rect.left, rect.top), corner(rect.right, rect.top),
          corner(rect.right, rect.bottom), corner(rect.left, rect.bottom)};
}

namespace Teluvar {

PixelTransform::PixelTransform(std::unique_ptr<engine::PixelTransform> engine)
    : engine_(std::move(engine)) {}

PixelTransform::PixelTransform(const PixelTransform& other)
    : engine_(other.engine_ ? other.engine_->Clone() : nullptr) {}

PixelTransform& PixelTransform::operator=(const PixelTransform& other) {
  if (this != &other) engine_ = other.engine_ ? other.engine_->Clone() : nullptr;
  return *this;
}

PixelTransform::~PixelTransform() = default;

GRect PixelTransform::MapBounds(const GRect& rect) const {
  return SwapRectAxes(engine_->MapBounds(SwapRectAxes(rect)));
}

void PixelTransform::RequireWithinLimits(const GRect& bounds) const {
  // Empty bounds skip the mapping and pass an empty rect, which leaves the engine only the reach
  // of its own corners to object to; RequireValid depends on this.
  engine_->RequireWithinLimits(bounds.IsEmpty() ? VRect()
                                                : engine_->MapBounds(SwapRectAxes(bounds)));
}

DoublePoint PixelTransform::MapPoint(DoublePoint point) const { return engine_->MapPoint(point); }

std::optional<AffineMatrix> PixelTransform::GetAffineMatrix() const {
  return engine_->GetAffineMatrix();
}

bool PixelTransform::GetAffineFlags(bool& affine, bool& untwisted) const {
  return engine_->GetAffineFlags(affine, untwisted);
}

void PixelTransform::SetEngineInterpolation(int32_t kind) const {
  // The test is on the full 32 bits, before the narrowing: 65536 would shrink to 0 and pass as
  // that kind, but counts as bicubic here. The kind stays set in the engine after the call,
  // although the method is const.
  const bool passes = kind == kInterpolationNearest || kind == kInterpolationBilinear ||
                      kind == kInterpolationSmoother || kind == kInterpolationSharper;
  engine_->SetInterpolation(static_cast<uint16_t>(passes ? kind : kInterpolationBicubic));
}

void PixelTransform::TransformChannel(TiledChannel& channel, int32_t kind, bool replicateEdges,
                                      uint8_t fill, LProgressScope& progress) const {
  RequireValid();
  GRect bounds = channel.GetBounds();
  GRect mapped;
  const bool empty = bounds.IsEmpty();
  if (!empty) mapped = MapBounds(bounds);
  if (empty) bounds = CentrePixelRect(bounds);
  // An empty channel is not mapped at all; one that maps to nothing joins it here, and its single
  // pixel is placed by the source bounds, not the destination's.
  if (empty || mapped.IsEmpty()) {
    channel = TiledChannel(CentrePixelRect(bounds), kEmptyColor);
    return;
  }
  engine_->RequireWithinLimits(SwapRectAxes(mapped));
  const PixelPlaneRef destination = MakeBlankPlane(SwapRectAxes(mapped));
  const PixelPlaneRef source = MakePlaneFromChannel(channel);
  GVProgressScope scope(&progress, 1.0);
  SetEngineInterpolation(kind);
  engine_->Apply(destination, source, fill, replicateEdges);
  channel = destination->GetChannel();
  scope.SetProgress(1.0);
}

void PixelTransform::TransformTileArray(ImageTileArray& array, int32_t kind, uint8_t fill,
                                        LProgressScope& progress) const {
  RequireValid();
  GVProgressScope scope(&progress, 1.0);
  const bool transparency = array.HasTransparency();
  const GRect full = array.GetBounds();
  GRect bounds;
  GRect mapped;
  {
    InProgressShare(kGeometryShare, [&] {
      SetEngineInterpolation(kind);
      // A content-bounded engine is sized by the layer's content alone, so clear margins do not
      // count towards the size limit. Others, such as a flip, map the full bounds and so leave an
      // empty layer its size.
      bounds = engine_->IsContentBounded() ? array.GetContentBounds() : full;
      if (!bounds.IsEmpty()) mapped = MapBounds(bounds);
    });
  }
  const bool empty = bounds.IsEmpty();
  if (empty) bounds = CentrePixelRect(full);
  if (empty || mapped.IsEmpty()) {
    // For an empty layer of 100 by 60 at the origin this is the pixel (50, 30), wholly clear,
    // whatever the destination.
    array.ResetWith(CentrePixelRect(bounds), kEmptyColor, 0);
    return;
  }
  engine_->RequireWithinLimits(SwapRectAxes(mapped));

  PlaneSet source;
  LoadPlaneSet(array, source);
  PlaneSet destination;
  {
    InProgressShare(kBlankPlanesShare, [&] {
      for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
        if (source[slot]) destination.SetSlot(slot, MakeBlankPlane(SwapRectAxes(mapped)));
      }
    });
  }
  PlaneSet input = source;
  // The destination was sized from the content bounds, so the planes to be read are cropped to the
  // same rect.
  if (engine_->IsContentBounded() && transparency && bounds != full) {
    for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
      if (source[slot]) input.SetSlot(slot, MakePlaneView(source[slot], SwapRectAxes(bounds)));
    }
  }
  if (engine_->Resamples() && engine_->GetInterpolation() != kInterpolationNearest &&
      transparency) {
    // Colour is carried into the clear pixels first, so that resampling mixes in none of theirs.
    InProgressShare(kBleedShare, [&] {
      // Bleeding writes to fresh colour planes, which then take the place of those in the input;
      // the transparency gets no plane here, so the resampling still reads it unaltered.
      PlaneSet bled;
      for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
        if (input[slot] && !IsMaskOrTransparencySlot(slot))
          bled.SetSlot(slot, MakeBlankPlaneLike(*input[slot]));
      }
      BinarizePlane(input, bled, input[kTransparencySlot]);
      input.MergeFrom(bled);
    });
  }
  const int32_t colors = array.GetColorChannelCount();
  int32_t steps = 0;
  // Counted by the same test as the loop below skips by, so that the fractions add up to the
  // whole: three colours and a transparency make four quarters.
  for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
    if (destination[slot] && input[slot]) ++steps;
  }
  int32_t step = 0;
  for (int32_t slot = 0; slot < PlaneSet::kSlotCount; ++slot) {
    if (!destination[slot] || !input[slot]) continue;
    const bool color = slot < colors;
    // Under a transparency the coverage decides what shows, so colour may repeat past its edge;
    // the transparency itself gets no repetition and a fill of 0, so what lies outside stays
    // clear.
    const bool replicate = (transparency && !IsMaskOrTransparencySlot(slot)) ||
                           (color && engine_->ExtendsColorEdges());
    PushProgressFraction(step++, steps);
    engine_->Apply(destination[slot], input[slot], color ? fill : 0, replicate);
    PopProgressRange();
  }
  for (int i = 0; i < colors; ++i) array.SetChannel(destination[i]->GetChannel(), i);
  if (transparency) {
    array.SetChannel(destination[kTransparencySlot]->GetChannel(), kTransparencyIndex);
  }
  scope.SetProgress(1.0);
}

void PixelTransform::RequireValid() const {
  if (IsValid()) return;
  RequireWithinLimits(GRect());  // a distortion too large to plan is too large, not unsupported
  ThrowSupportError(kSupportTransformationNotSupported);
}

PixelRotation::PixelRotation(const GRect& rect, double degrees)
    : PixelTransform(std::make_unique<engine::PixelRotation>(DoubleRect(SwapRectAxes(rect)),
                                                             FloorToInt32(degrees * 100 + 0.5))) {}

ScalingTransform::ScalingTransform(const GRect& source, const GRect& destination)
    : PixelTransform(std::make_unique<engine::ScalingTransform>(SwapRectAxes(source),
                                                                SwapRectAxes(destination))) {}

PixelFlip::PixelFlip(const GRect& rect, bool horizontally, bool vertically)
    : PixelTransform(
          std::make_unique<engine::PixelFlip>(SwapRectAxes(rect), horizontally, vertically)) {}

namespace {

PlanningMode PlanningModeOf(int32_t planning) {
  switch (planning) {
    case 1:
      return PlanningMode::kNoTwist;
    case 2:
      return PlanningMode::kAffineOnly;
    default:
      return PlanningMode::kAllowTwist;
  }
}

}  // namespace

DistortTransform::DistortTransform(const GRect& rect, const std::array<DoublePoint, 4>& corners,
                                   int32_t planning)
    : PixelTransform(std::make_unique<engine::DistortTransform>(
          DoubleRect(SwapRectAxes(rect)), corners, PlanningModeOf(planning))) {}

// A scaled, skewed and turned rect is a parallelogram, which an affine map reaches exactly, hence
// planning 2, affine only.
DistortTransform::DistortTransform(const GRect& rect, double horizontalScale, double verticalScale,
                                   double angle, double horizontalSkew, double verticalSkew)
    : DistortTransform(rect,
                       FreeTransformQuad(rect, horizontalScale, verticalScale, angle,
                                         horizontalSkew, verticalSkew),
                       2) {}

bool DistortTransform::IsValid() const {
  // The cast holds because both constructors install an engine::DistortTransform and copying
  // clones it.
  return engine_ && static_cast<const engine::DistortTransform&>(*engine_).IsPlanValid();
}

}  // namespace Teluvar
}  // namespace gvf
