// How far the effects of a CLayerFX reach.

#include <cmath>

#include "foundation/math/trigonometry.h"
#include "style/effects/effect_angles.h"
#include "style/effects/effect_geometry.h"
#include "style/effects/layer_fx.h"

namespace gvf {
namespace {

// Forward asks which area an effect on the rectangle can touch; the other direction asks which
// source area the rectangle depends on.
constexpr BoundsDirection kForward = BoundsDirection::kForward;

void GrowForBlur(GRect& rect, Fixed blur, BoundsDirection direction) {
  const Fixed radius = ScaleBlurSize(blur, 0);
  if (direction == kForward) {
    GrowByBlur(rect, radius);
  } else {
    GrowByRadius(rect, radius);
  }
}

// Only the soft technique spreads like a blur. Any other grows by the size in whole pixels,
// rounded away from zero, and a margin of two.
void GrowForMatte(GRect& rect, Fixed size, MatteTechnique technique, BoundsDirection direction) {
  if (technique == MatteTechnique::kSoft) {
    GrowForBlur(rect, size, direction);
  } else {
    GrowByRadiusPlusTwo(rect, RoundAwayToPixel(size));
  }
}

// An anti-aliased contour looks at each pixel's neighbours to the right and below.
void GrowForAntiAlias(GRect& rect, bool antiAlias, BoundsDirection direction) {
  // Since a pixel looks right and down, a change in it shows to the left and above, and the two
  // directions grow opposite sides. The bools count as 0 or 1 pixel.
  if (antiAlias) GrowRect(rect, direction == kForward, direction != kForward);
}

// What shadows and glows share.
template <class Effect>
GRect SpreadAndBlurred(GRect rect, const Effect& effect, MatteTechnique technique,
                       BoundsDirection direction) {
  // The choke divides the one size into a hard spread and the blur that is left, so the two are
  // not added on top of the full size.
  const auto [blur, spread] = SplitSizeBySpread(effect.chokeMatte, effect.blur);
  if (spread > 0) GrowBySpread(rect, spread);
  GrowForMatte(rect, blur, technique, direction);
  GrowForAntiAlias(rect, effect.antiAlias, direction);
  return rect;
}

GRect ShadowBounds(const ShadowFX& shadow, GRect rect, BoundsDirection direction) {
  // The cached offset has to be current: UpdateOffset runs before this wherever the bounds of
  // active effects are added up. Going backward undoes the move.
  MoveRect(rect, direction == kForward ? shadow.offsetCache : -shadow.offsetCache);
  return SpreadAndBlurred(rect, shadow, MatteTechnique::kSoft, direction);
}

GRect GlowBounds(const GlowFX& glow, const GRect& rect, BoundsDirection direction) {
  return SpreadAndBlurred(rect, glow, glow.glowTechnique, direction);
}

// Writes the cache through a const reference, so even the const methods that call this change
// state shared through rep_.
void UpdateOffset(const ShadowFX& shadow, Fixed globalAngle) {
  const Fixed angle = shadow.useGlobalAngle ? globalAngle : shadow.localLightingAngle;
  shadow.offsetCache = ComputeEffectOffset(angle, FixedToLong(shadow.distance));
}

void UpdateOffset(const SatinFX& satin) {
  // Satin has no choice of the global angle; its own always applies.
  satin.offsetCache = ComputeEffectOffset(satin.localLightingAngle, FixedToLong(satin.distance));
}

// Any number of whole degrees, without overflow.
Fixed FixedAngle(int32_t degrees) { return LongToFixed(NormalizeDegrees360(degrees)); }

// A straight gradient along one axis does not depend on the edges of the other.
bool GradientMoves(Teluvar::GradientStyle type, double degrees, const GRect& from,
                   const GRect& to) {
  // Only linear and reflected gradients can ignore an edge. The other types count as moved
  // whenever the bounds differ.
  if (type != Teluvar::GradientStyle::kLinear && type != Teluvar::GradientStyle::kReflected) {
    return true;
  }
  const double angle = NormalizeAngle(degrees);
  // At 0 degrees, a layer that only grows downward keeps its colors, while one that grows to the
  // right does not.
  if (angle == 0 || angle == 180) return from.left != to.left || from.right != to.right;
  if (std::abs(angle) == 90) return from.top != to.top || from.bottom != to.bottom;
  // A slanted gradient depends on all four edges.
  return true;
}

}  // namespace

GRect CLayerFX::GetDropShadowBounds(const GRect& rect, BoundsDirection direction) const {
  return ShadowBounds(rep_->dropShadow, rect, direction);
}

GRect CLayerFX::GetInnerShadowBounds(const GRect& rect, BoundsDirection direction) const {
  return ShadowBounds(rep_->innerShadow, rect, direction);
}

GRect CLayerFX::GetOuterGlowBounds(const GRect& rect, BoundsDirection direction) const {
  return GlowBounds(rep_->outerGlow, rect, direction);
}

GRect CLayerFX::GetInnerGlowBounds(const GRect& rect, BoundsDirection direction) const {
  return GlowBounds(rep_->innerGlow, rect, direction);
}

GRect CLayerFX::GetBevelBounds(const GRect& rect, BoundsDirection direction) const {
  const BevelFX& bevel = rep_->bevel;
  GRect bounds = rect;
  GrowRect(bounds, 1, 1);  // A slope is taken from the heights on both sides.
  // The contour and the gloss contour are smoothed separately, so each can add its own pixel.
  GrowForAntiAlias(bounds, bevel.antiAlias, direction);
  GrowForAntiAlias(bounds, bevel.antialiasGloss, direction);
  GrowForMatte(bounds, rep_->GetBevelReach(), bevel.bevelTechnique, direction);
  GrowForBlur(bounds, LimitForRendering(EffectMeasure::kSoftness, bevel.softness), direction);
  return bounds;
}

GRect CLayerFX::GetStrokeBounds(const GRect& rect, BoundsDirection) const {
  Fixed size = RoundAwayToPixel(LimitForRendering(EffectMeasure::kStrokeSize, rep_->stroke.size));
  // A centered stroke has half its width on either side of the edge. A width of 3 gives 1.5, which
  // is rounded away to 2 so that the partly covered pixel is included.
  if (GetStrokeStyle() == StrokeStyle::kCenter) size = RoundAwayToPixel(size >> 1);
  GRect bounds = rect;
  GrowByRadiusPlusTwo(bounds, size);
  return bounds;
}

GRect CLayerFX::GetSatinBounds(const GRect& rect, BoundsDirection direction) const {
  const SatinFX& satin = rep_->satin;
  GRect bounds = rect;
  // The offset is used the same way in both directions, unlike the move of a shadow.
  GrowByOffset(bounds, satin.offsetCache.x, satin.offsetCache.y);
  GrowForBlur(bounds, LimitForRendering(EffectMeasure::kBlur, satin.blur), direction);
  GrowForAntiAlias(bounds, satin.antiAlias, direction);
  return bounds;
}

void CLayerFX::AddOuterEffectBounds(GRect& bounds, int32_t globalAngle) const {
  if (bounds.IsEmpty() || !GetMasterSwitch()) return;
  // Each effect is measured from the original bounds, not from the growing union. A shadow and a
  // glow that both reach 10 pixels to the left widen that side by 10, not 20.
  const GRect source = bounds;

  if (rep_->dropShadow.IsActive()) {
    // Refreshes the cached offset that the next call reads. The angle is wrapped first, so -30
    // becomes 330.
    UpdateOffset(rep_->dropShadow, FixedAngle(globalAngle));
    bounds.UnionWith(GetDropShadowBounds(source, kForward));
  }
  if (rep_->outerGlow.IsActive()) bounds.UnionWith(GetOuterGlowBounds(source, kForward));
  // These two styles do not add to the outer bounds.
  if (rep_->bevel.IsActive() && GetBevelStyle() != BevelStyle::kInnerBevel &&
      GetBevelStyle() != BevelStyle::kStrokeEmboss) {
    bounds.UnionWith(GetBevelBounds(source, kForward));
  }
  // A centered stroke passes both this test and the one for inner effects, as it lies on both
  // sides of the edge.
  if (rep_->stroke.IsActive() && GetStrokeStyle() != StrokeStyle::kInside) {
    bounds.UnionWith(GetStrokeBounds(source, kForward));
  }
}

void CLayerFX::AddInnerEffectBounds(GRect& bounds, int32_t globalAngle) const {
  if (bounds.IsEmpty() || !GetMasterSwitch()) return;
  const GRect source = bounds;

  if (rep_->innerShadow.IsActive()) {
    UpdateOffset(rep_->innerShadow, FixedAngle(globalAngle));
    bounds.UnionWith(GetInnerShadowBounds(source, kForward));
  }
  if (rep_->innerGlow.IsActive()) bounds.UnionWith(GetInnerGlowBounds(source, kForward));
  // No bevel style is counted both here and among the outer effects.
  if (rep_->bevel.IsActive() && GetBevelStyle() == BevelStyle::kInnerBevel) {
    bounds.UnionWith(GetBevelBounds(source, kForward));
  }
  // A clear stroke counts here, unlike among the outer effects.
  if (rep_->stroke.IsOn() && GetStrokeStyle() != StrokeStyle::kOutside) {
    bounds.UnionWith(GetStrokeBounds(source, kForward));
  }
  if (rep_->satin.IsActive()) {
    // Satin bounds read the cache as well, so the update has to come first.
    UpdateOffset(rep_->satin);
    bounds.UnionWith(GetSatinBounds(source, kForward));
  }
}

// Brings the caches up to date without computing bounds. The test is IsOn rather than IsActive,
// and the angle is a Fixed that is passed on as it is, not whole degrees to be wrapped.
void CLayerFX::UpdateEffectOffsets(Fixed globalAngle) const {
  if (rep_->dropShadow.IsOn()) UpdateOffset(rep_->dropShadow, globalAngle);
  if (rep_->innerShadow.IsOn()) UpdateOffset(rep_->innerShadow, globalAngle);
  if (rep_->satin.IsOn()) UpdateOffset(rep_->satin);
}

GRect CLayerFX::GetAlignedEffectsRefreshArea(const GRect& oldBounds, const GRect& newBounds,
                                             const GRect& strokeSource) const {
  // Works for the gradient fill and the stroke alike, as both have a gradient type, an angle and
  // FollowsLayerBounds. Equal bounds end the test at once.
  const auto needsRefresh = [&](const auto& effect) {
    return oldBounds != newBounds && effect.FollowsLayerBounds() &&
           GradientMoves(effect.gradientType, effect.angle, oldBounds, newBounds);
  };
  GRect area;
  if (needsRefresh(rep_->gradientFill)) area = newBounds;
  // The stroke is measured from its own source rectangle, not from the new bounds. If neither
  // effect needs a refresh, the area stays as it was constructed.
  if (needsRefresh(rep_->stroke)) area.UnionWith(GetStrokeBounds(strokeSource, kForward));
  return area;
}

}  // namespace gvf
