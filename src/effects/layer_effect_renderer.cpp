/*
 * Draws a layer's effects into tiles, with one method for each place in the stacking order. A
 * method returns early if it finds nothing visible to draw; otherwise it turns the settings into
 * mask settings and paints, and hands both to a pass. The shadows, glows, satin and fills read
 * their settings through EffectsWithOffsets, while the bevel paints and the stroke come from the
 * effects' own rep. Nothing is kept between calls: results go to the tiles, the stroke masks and
 * the progress scope. Where two effects share a call, FirstShare leaves half of the progress to
 * the second if that one is drawn too.
 */
#include "effects/layer_effect_renderer.h"

#include "document/layers/layer.h"
#include "effects/pass_settings.h"
#include "effects/passes/satin_pass.h"
#include "effects/passes/stroke_pass.h"
#include "effects/processors/gradient_mapped_procs.h"
#include "effects/stroke_paint.h"
#include "foundation/geometry/rect_tile_iterator.h"

namespace gvf {
namespace {

using namespace fx;
using Teluvar::ImageTile;

// The progress of the first of two effects, which ends half way if the other is drawn too.
LProgressScope FirstShare(LProgressScope& progress, bool anotherFollows) {
  return LProgressScope(&progress, anotherFollows ? 0.5 : 1.0);
}

// Does not ask whether the shadow is on, unlike PaintGlow and PaintSatin, so the callers have to.
void PaintDropShadow(const CLayer& layer, const DropShadowFX& shadow, ImageTile& tile,
                     LProgressScope& progress) {
  // The percentage becomes a fraction before it is multiplied by the blur, so 29% of 50 reaches 14
  // pixels; with kProductFirst, as for the glows, it reaches 15.
  ApplyEffectMask(layer, MaskSettingsOf(shadow, SpreadRounding::kPercentFirst),
                  ColorPaintOf(shadow), tile, progress);
}

template <class Glow>
void PaintGlow(const CLayer& layer, const Glow& glow, ImageTile& tile, LProgressScope progress) {
  if (!glow.IsOn()) return;
  ApplyGlowMask(layer, MaskSettingsOf(glow, SpreadRounding::kProductFirst), glow.gradient,
                BlendingOf(glow), tile, progress);
}

void PaintSatin(const CLayer& layer, const SatinFX& satin, ImageTile& tile,
                LProgressScope progress) {
  if (satin.IsOn()) ApplySatinMask(layer, satin, tile, progress);
}

void PaintColorFill(const ColorFillFX& fill, ImageTile& tile) {
  // The tile is walked in pieces of the scratch size, each painted through its own mask of full
  // coverage.
  const GPoint size = tile.GetScratchPiece().Size();
  for (const GRect& piece : RectTileIterator(tile.GetBounds(), size.x, size.y)) {
    StScratchMaskPlane mask(piece);
    mask.SetConstant(kFull8);
    ColorPaintOf(fill).PaintThrough(mask, tile);
  }
}

void PaintFills(const CLayer& layer, const LayerFXRep& effects, ImageTile& tile) {
  // Later fills are painted over earlier ones, so an opaque colour fill in normal mode hides the
  // gradient and the pattern.
  if (const PatternFillFX& fill = effects.patternFill; fill.IsActive()) {
    PatternPaintOf(layer, fill).BlendInto(tile, BlendingOf(fill));
  }
  if (const GradientFillFX& fill = effects.gradientFill; fill.IsActive()) {
    const GradientPaint paint = GradientPaintOf(layer, fill);
    FillTileWithGradient(paint.gradient, tile, paint.layout, fill.blendMode, fill.opacity);
  }
  if (effects.colorFill.IsActive()) PaintColorFill(effects.colorFill, tile);
}

// A shape burst is painted into the tile on the way.
bool RenderBand(const CLayer& layer, const StrokeFX& stroke, Fixed size, bool expand,
                MaskPlane& mask, ImageTile* tile, LProgressScope progress) {
  const GRect rect = mask.GetBounds();
  // Without a tile, as when only the masks are wanted, a shape burst is extracted like the other
  // strokes.
  if (tile && IsShapeBurst(stroke)) {
    ShapeBurstStrokeFXProc processor(mask, *tile, BlendingOf(stroke), stroke.gradient,
                                     stroke.reverse, size, progress);
    return RenderStrokeMask(layer, rect, size, stroke.style, expand, processor);
  }
  ExtractMaskFXProc processor(mask);
  return RenderStrokeMask(layer, rect, size, stroke.style, expand, processor);
}

}  // namespace

void StLayerEffectRenderer::RenderUnconcealedDropShadow(const CLayer& layer, ImageTile& tile,
                                                        LProgressScope& progress) const {
  if (!layer.GetEffects().HasUnconcealedShadow(layer.AreEffectsVisible())) return;
  PaintDropShadow(layer, EffectsWithOffsets(layer).dropShadow, tile, progress);
}

void StLayerEffectRenderer::RenderBehindEffects(const CLayer& layer, ImageTile& tile,
                                                LProgressScope& progress) const {
  if (!layer.GetEffects().HasBehindEffects(layer.AreEffectsVisible())) return;
  const LayerFXRep& effects = EffectsWithOffsets(layer);
  // A shadow that the layer does not conceal is left to RenderUnconcealedDropShadow; drawing it
  // here too would darken it twice.
  if (effects.dropShadow.IsOn() && effects.dropShadow.layerConceals) {
    LProgressScope share = FirstShare(progress, effects.outerGlow.IsOn());
    PaintDropShadow(layer, effects.dropShadow, tile, share);
  }
  PaintGlow(layer, effects.outerGlow, tile, LProgressScope(&progress));
}

void StLayerEffectRenderer::RenderInteriorEffects(const CLayer& layer, ImageTile& tile,
                                                  LProgressScope& progress) const {
  if (!layer.GetEffects().HasInteriorEffects(layer.AreEffectsVisible())) return;
  const LayerFXRep& effects = EffectsWithOffsets(layer);
  // The fills go first and so lie under the satin and the inner glow; they take no share of the
  // progress.
  PaintFills(layer, effects, tile);

  // A glow from the edge lies over the satin, and one from the centre under it.
  if (effects.innerGlow.innerGlowSource) {
    PaintSatin(layer, effects.satin, tile, FirstShare(progress, effects.innerGlow.IsOn()));
    PaintGlow(layer, effects.innerGlow, tile, LProgressScope(&progress));
  } else {
    PaintGlow(layer, effects.innerGlow, tile, FirstShare(progress, effects.satin.IsOn()));
    PaintSatin(layer, effects.satin, tile, LProgressScope(&progress));
  }
}

void StLayerEffectRenderer::RenderInnerShadow(const CLayer& layer, ImageTile& tile,
                                              LProgressScope& progress) const {
  if (!layer.GetEffects().HasInnerShadow(layer.AreEffectsVisible())) return;
  const InnerShadowFX& shadow = EffectsWithOffsets(layer).innerShadow;
  ApplyEffectMask(layer, MaskSettingsOf(shadow, SpreadRounding::kProductFirst),
                  ColorPaintOf(shadow), tile, progress);
}

void StLayerEffectRenderer::RenderBevel(const CLayer& layer, ImageTile* inside, ImageTile* outside,
                                        bool dither, LProgressScope& progress) const {
  if (!layer.AreEffectsVisible()) return;
  const BevelPaints paints = BevelPaintsOf(layer.GetEffects().GetRep().bevel);
  // Worked out before the outside is drawn, because it decides whether the outside gets half or
  // all of the progress.
  const bool drawsInside = inside && HasBevelHalf(layer, BevelHalf::kInside);

  if (outside && HasBevelHalf(layer, BevelHalf::kOutside)) {
    BevelSettings settings = BevelSettingsOf(layer, BevelHalf::kOutside);
    // Only the outside takes the caller's dithering; the inside keeps what BevelSettingsOf chose.
    settings.dither = dither;
    LProgressScope share = FirstShare(progress, drawsInside);
    ApplyBevelMasks(layer, settings, paints, *outside, share);
  }
  if (drawsInside) {
    LProgressScope share(&progress);
    ApplyBevelMasks(layer, BevelSettingsOf(layer, BevelHalf::kInside), paints, *inside, share);
  }
}

void StLayerEffectRenderer::RenderEmbossOutside(const CLayer& layer, ImageTile& tile,
                                                LProgressScope& progress) const {
  if (!layer.GetEffects().HasEmboss(layer.AreEffectsVisible())) return;
  // Without an inside tile RenderBevel draws the outer half alone.
  RenderBevel(layer, nullptr, &tile, /*dither=*/true, progress);
}

bool StLayerEffectRenderer::RenderStroke(const CLayer& layer, ImageTile* tile,
                                         const StrokeMasks& masks, LProgressScope& progress) const {
  if (!layer.GetEffects().HasStroke(layer.AreEffectsVisible())) return false;
  const StrokeFX& stroke = layer.GetEffects().GetRep().stroke;
  const bool isCentered = stroke.style == StrokeStyle::kCenter;
  // Only a centred stroke may come with a centre mask.
  CheckLayerFXLogic(isCentered || !masks.center);

  const Fixed outward =
      isCentered || stroke.style == StrokeStyle::kOutside ? StrokeReach(stroke) : 0;
  // What the outward part leaves of the limited size, so that both parts add up to it: for an
  // inside stroke outward is 0 and this is all of it.
  const Fixed inward = LimitForRendering(EffectMeasure::kStrokeSize, stroke.size) - outward;

  bool drawn = false;
  if (masks.inside) {
    drawn = RenderBand(layer, stroke, inward, /*expand=*/false, *masks.inside, tile,
                       FirstShare(progress, masks.outside != nullptr));
    // The halves may round to different sizes, so that only the other is drawn.
    if (!drawn) masks.inside->SetConstant(0);
  }
  for (MaskPlane* mask : {masks.outside, masks.center}) {
    if (!mask) continue;
    drawn =
        RenderBand(layer, stroke, outward, /*expand=*/true, *mask, tile, LProgressScope(&progress));
  }
  // The masks are complete by now, and a caller without a tile gets just them.
  if (drawn && tile) FillStrokeTile(layer, stroke, *tile, progress);
  return drawn;
}

}  // namespace gvf
