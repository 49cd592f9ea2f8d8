#include "document/composite/layer_reach.h"

#include "document/image/image.h"
#include "pixels/blend/composite_options.h"

namespace gvf {

GRect GetLayerCompositeBounds(const CLayer& layer, bool withEffects) {
  if (!layer.IsVisible()) return {};
  const CImage* image = layer.GetImage();

  GRect bounds = layer.GetBounds();
  // Its effects, its knockout and the layers clipped to it then cover the whole document.
  if (!layer.GetSettings().GetTransparencyShapesLayer())
    bounds.UnionWith(layer.GetDocumentBounds());
  if (image) image->AdjustLayerBoundsByExtensions(bounds, layer.GetID());
  if (layer.HasActiveMask() && (GetCompositeOptionBit0() || GetCompositeOptionBit1())) {
    GRect masked = layer.GetMaskedBounds();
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
