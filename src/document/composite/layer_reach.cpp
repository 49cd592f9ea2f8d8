#include "document/composite/layer_reach.h"

#include "document/image/image.h"
#include "pixels/blend/composite_options.h"

namespace gvf {
namespace {

// The part of `reach` that the masks let through. The layer's own answer ends at its pixels, which
// is too soon when they do not shape it.
GRect MaskedPartOf(GRect reach, const CLayer& layer) {
  const LayerSettings& settings = layer.GetSettings();
  if (settings.GetTransparencyShapesLayer()) return layer.GetMaskedBounds();
  if (layer.HasActiveLayerMask() && layer.GetLayerMaskDefaultColor() == 0) {
    reach = layer.GetLayerMaskContentBounds(/*aboveHalf=*/false);
  }
  return reach & layer.GetConfiningPathBounds(settings, /*exact=*/false).value_or(reach);
}

}  // namespace

GRect GetLayerCompositeBounds(const CLayer& layer, bool withEffects) {
  if (!layer.IsVisible()) return {};
  const CImage* image = layer.GetImage();

  GRect bounds = layer.GetBounds();
  // Its effects, its knockout and the layers clipped to it then cover the whole document.
  if (!layer.GetSettings().GetTransparencyShapesLayer())
    bounds.UnionWith(layer.GetDocumentBounds());
  if (image) image->AdjustLayerBoundsByExtensions(bounds, layer.GetID());
  if (layer.HasActiveMask() && (GetCompositeLayerMasks() || GetCompositeVectorMasks())) {
    GRect masked = MaskedPartOf(bounds, layer);
    if (image) image->AdjustMaskBoundsByExtensions(masked, layer.GetID());
    bounds = bounds & masked;
  }
  if (withEffects) layer.ExpandRectForEffects(bounds);
  return bounds;
}

bool IsSingleSimpleLayer(const LayerList& layers) {
  if (layers.size() != 1) return false;
  const CLayer& layer = *layers.front();
  if (layer.IsBackground()) return true;
  const LayerSettings& settings = layer.GetSettings();
  return layer.GetBlendMode() == BlendMode::kNormal && layer.HasPixels() &&
         !layer.HasActiveMask() && !layer.HasActiveEffects() &&
         !settings.GetBlendRanges().IsNotDefault() && settings.GetChannelRestrictions().IsEmpty();
}

}  // namespace gvf
