/*
 * Works out, before any drawing, which buffers a layer needs over a rectangle. PrepareLayerBlend
 * first turns away layers that cannot change the rectangle, then cuts it to the layer's own bounds
 * and reads from the settings whether a mask pass and an isolated copy are needed. LayerPasses
 * acts on the result. Nothing here changes the layer or keeps state between calls.
 */
#include "document/composite/layer_blend_info.h"

#include "document/composite/layer_reach.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// The parts returned here are left out of the earlier blends, so that no opacity or mask counts
// twice. With a global layer mask alone, the result is opacity, destination ranges and the layer
// mask.
LayerParts MaskPassPartsOf(const CLayer& layer) {
  const LayerSettings& settings = layer.GetSettings();
  const LayerParts globalMasks = (HasGlobalLayerMask(layer) ? kLayerMaskPart : 0) |
                                 (HasGlobalVectorMask(layer) ? kVectorMaskPart : 0);
  // Effects are painted beside the content, so only a last pass can fade both together. An opacity
  // of 255 fades nothing.
  const bool fadesAsAWhole =
      layer.GetOpacity() != 255 &&
      (layer.GetBlendMode() == BlendMode::kDissolve || layer.HasActiveEffects());
  const bool needsPass = globalMasks != 0 || fadesAsAWhole ||
                         !settings.GetChannelRestrictions().IsEmpty() ||
                         settings.GetBlendRanges().IsNotDefault(BlendRangeSide::kDestination);
  return needsPass ? kOpacityPart | kDestinationRangesPart | globalMasks : 0;
}

// For a layer with active effects: whether one of them has to be cut to the layer's shape.
bool EffectsNeedIsolation(const LayerSettings& settings) {
  constexpr bool kVisible = true;
  const CLayerFX& effects = settings.GetEffects();
  // A centred stroke is painted after the isolated copy is merged, and interior effects blended
  // with the content are already part of it, so neither asks for a cut.
  return effects.HasBehindEffects(kVisible) || effects.HasInnerShadow(kVisible) ||
         HasSplitBevel(effects) ||
         (effects.HasStroke(kVisible) && effects.GetStrokeStyle() != StrokeStyle::kCenter) ||
         (effects.HasInteriorEffects(kVisible) && !settings.GetBlendInterior());
}

}  // namespace

bool CanChangePixels(const CLayer& layer) {
  // Fill opacity is not tested, because effects still show at fill opacity 0.
  return layer.IsVisible() && layer.GetOpacity() != 0 &&
         layer.GetSettings().GetChannelRestrictions().Count() !=
             layer.RequireImage().GetColorSpace()->GetChannelCount();
}

std::optional<LayerBlendInfo> PrepareLayerBlend(const GRect& rect, const CLayer& layer) {
  if (rect.IsEmpty() || !CanChangePixels(layer)) return std::nullopt;

  LayerBlendInfo info;
  info.rect = GetLayerCompositeBounds(layer, /*withEffects=*/false).Intersect(rect);
  const bool hasEffects = layer.HasActiveEffects();
  // A shadow can fall in the rectangle though the body does not, so an empty body ends the work
  // only without effects.
  if (info.rect.IsEmpty() && !hasEffects) return std::nullopt;

  info.knockout = layer.GetSettings().GetKnockout();
  info.maskPassParts = MaskPassPartsOf(layer);
  // Without a body in the rectangle there is no shape to merge a copy through. LayerPasses also
  // isolates layers whose clipped layers blend one by one.
  info.needsIsolation =
      !info.rect.IsEmpty() &&
      (info.knockout != Knockout::kNone || IsIsolatingBlendMode(layer.GetBlendMode()) ||
       (hasEffects && EffectsNeedIsolation(layer.GetSettings())));
  return info;
}

bool IsIsolatingBlendMode(BlendMode mode) {
  switch (mode) {
    case BlendMode::kDissolve:
    case BlendMode::kDifference:
    case BlendMode::kColorDodge:
    case BlendMode::kColorBurn:
    case BlendMode::kLinearBurn:
    case BlendMode::kLinearDodge:
    case BlendMode::kLinearLight:
    case BlendMode::kVividLight:
    case BlendMode::kHardMix:
      return true;
    default:
      return false;
  }
}

bool IsGroupBlending(const CLayer& divider) {
  return !divider.IsBoundingDivider() && divider.GetBlendMode() != BlendMode::kPassThrough;
}

bool HasSplitBevel(const CLayerFX& effects) {
  return effects.IsEffectOn(EffectIndex::kBevel) &&
         effects.GetBevelStyle() != BevelStyle::kEmboss &&
         effects.GetBevelStyle() != BevelStyle::kStrokeEmboss;
}

}  // namespace gvf::Teluvar
