/*
 * Renders a layer's stroke into a copy of the backdrop as soon as it is constructed, and records
 * in one or two masks where it lies. The Paint calls later copy it through those masks into the
 * tiles of the other passes.
 */
#include "document/composite/stroke_pass.h"

#include "document/composite/effect_renderer.h"
#include "document/composite/layer_blend_info.h"
#include "foundation/progress/progress_scope.h"

namespace gvf::Teluvar {

// The buffer's constructor sets paint_, so paint_ must be declared before it; otherwise its null
// initializer would wipe the pointer.
StStrokePass::StStrokePass(const CLayer& layer, const ImageTile& backdrop)
    : paintBuffer_(layer.GetEffects().HasStroke(layer.AreEffectsVisible()), paint_, backdrop) {
  if (!paint_) return;
  MakeMasks(layer.GetEffects());
  Render(layer);
}

void StStrokePass::MakeMasks(const CLayerFX& effects) {
  const GRect& bounds = paint_->GetBounds();
  const StrokeStyle style = effects.GetStrokeStyle();
  // A bevel lies over both halves of a centred stroke, and its own halves go to different tiles.
  const bool isSplit = style == StrokeStyle::kCenter && HasSplitBevel(effects);

  if (style == StrokeStyle::kInside || isSplit) inside_.emplace(bounds);
  if (style == StrokeStyle::kOutside || isSplit) outside_.emplace(bounds);
  if (style == StrokeStyle::kCenter && !isSplit) center_.emplace(bounds);
}

void StStrokePass::Render(const CLayer& layer) {
  const auto planeOf = [](OptionalMask& mask) -> MaskPlane* { return mask ? &*mask : nullptr; };
  const StrokeMasks masks{planeOf(inside_), planeOf(outside_), planeOf(center_)};
  if (LProgressScope progress; !GetEffectRenderer().RenderStroke(layer, paint_, masks, progress)) {
    // Without paint the later Paint calls do nothing, although the masks exist.
    paint_ = nullptr;
    return;
  }

  const CLayerFX& effects = layer.GetEffects();
  if (effects.IsEffectOn(EffectIndex::kBevel) &&
      effects.GetBevelStyle() == BevelStyle::kStrokeEmboss) {
    // The whole bevel goes to one side; a centred stroke counts as outside.
    const bool isInside = effects.GetStrokeStyle() == StrokeStyle::kInside;
    LProgressScope progress;
    GetEffectRenderer().RenderBevel(layer, isInside ? paint_ : nullptr, isInside ? nullptr : paint_,
                                    /*dither=*/false, progress);
  }
}

void StStrokePass::Paint(OptionalMask& mask, ImageTile& tile) {
  if (paint_ && mask) CopyUnderMaskInRect(*paint_, tile, *mask);
}

}  // namespace gvf::Teluvar
