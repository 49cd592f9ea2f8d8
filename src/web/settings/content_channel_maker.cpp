/*
 * Makes a channel that shows where an image has visible text or vector content, by changing the
 * layers of a copy and taking the transparency of its composite. The content layers stay, opaque
 * layers are turned into erasers and the rest are hidden. The maker itself is shared by the whole
 * process and can be replaced.
 */
#include "web/settings/content_channel_maker.h"

#include "document/image/image.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {
namespace {

// Layers at least this opaque (of 255) in the normal mode cut the content beneath them out.
constexpr uint8_t kEraserOpacity = 229;

Quellmark::auto_ref<CMakeCBOChannelFromDocContent>& ProcessMaker() {
  static Quellmark::auto_ref<CMakeCBOChannelFromDocContent> maker;
  return maker;
}

void SwitchOffEffects(CLayer& layer) {
  if (!layer.GetEffects().HasAnyEffect()) return;
  CLayerFX effects = layer.GetEffects();
  effects.SetEffectEnabled(EffectIndex::kAll, false);
  layer.SetEffects(effects);
}

// Groups stay, so that their members can show.
bool IsContent(const CImage& image, const CLayer& layer, bool text, bool vectors) {
  // A clipped layer is no content of its own, even if it is text; it may still act as an eraser.
  if (image.IsInClippingGroup(layer) && !image.IsClippingBase(layer)) return false;
  switch (layer.GetKind()) {
    case LayerKind::kSectionDivider:
      return true;
    case LayerKind::kText:
      return text;
    case LayerKind::kFill:
      return vectors && layer.HasActiveVectorMask();
    default:
      return false;
  }
}

bool IsEraser(const CImage& image, const CLayer& layer) {
  return !image.IsBackgroundLayer(layer) && layer.GetOpacity() >= kEraserOpacity &&
         layer.GetBlendMode() == BlendMode::kNormal;
}

}  // namespace

// Works on a copy, so the caller's image is unchanged. Text under a normal layer of opacity 240 is
// cut out, as that layer becomes a full clear; at opacity 228 the layer is hidden instead and the
// text stays whole. If no layer is kept, the channel is empty and `made` is false.
TiledChannel CStandardMakeCBOChannelFromDocContent::MakeChannel(const CImage& image,
                                                                bool emphasizeText,
                                                                bool emphasizeVectors, bool& made) {
  made = false;
  if (!emphasizeText && !emphasizeVectors) return TiledChannel();
  CImage copy(image);
  for (int32_t position = 0; position < copy.GetLayerCount(); ++position) {
    CLayer& layer = copy.GetLayer(position);
    if (!copy.IsEffectivelyVisible(layer)) continue;
    if (IsContent(copy, layer, emphasizeText, emphasizeVectors)) {
      SwitchOffEffects(layer);
      made = true;
    } else if (IsEraser(copy, layer)) {
      layer.SetBlendMode(BlendMode::kClear);
      layer.SetOpacity(255);
      SwitchOffEffects(layer);
    } else {
      layer.SetVisible(false);
    }
  }
  if (!made) return TiledChannel();
  LProgressScope progress;
  return copy.GetCompositeChannelTiles(kTransparencyIndex, progress);
}

Quellmark::auto_ref<CMakeCBOChannelFromDocContent> GetContentChannelMaker() {
  auto& maker = ProcessMaker();
  // The standard maker is created on first use, and again if an empty reference has been set.
  if (!maker) {
    maker = Quellmark::auto_ref<CMakeCBOChannelFromDocContent>(
        new CStandardMakeCBOChannelFromDocContent);
  }
  return maker;
}

void SetContentChannelMaker(Quellmark::auto_ref<CMakeCBOChannelFromDocContent> maker) {
  ProcessMaker() = std::move(maker);
}

}  // namespace gvf
