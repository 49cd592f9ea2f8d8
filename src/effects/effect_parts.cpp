/*
 * Renders one effect of a layer into a tile array and returns the paint with which those pixels
 * are to be blended. RenderEffectPart builds a PartRenderer for the one call, and Render picks the
 * helper and the rectangle for the part. Parts of a single colour go through a mask channel and
 * report that colour; patterns, strokes and gradients of several colours leave their colours in
 * the tiles and report none. The stroke emboss differs in that it shades pixels which the tiles
 * must already hold.
 */
#include "effects/effect_parts.h"

#include "document/layers/layer.h"
#include "effects/pass_settings.h"
#include "effects/passes/satin_pass.h"
#include "effects/stroke_paint.h"

namespace gvf {
namespace {

using namespace fx;

constexpr BoundsDirection kForward = BoundsDirection::kForward;
// AddEffectsCoverage asks for kProductFirst instead, so its masks need not match these exactly.
constexpr SpreadRounding kRounding = SpreadRounding::kPercentFirst;

EffectPartPaint ManyColored(const SingleFX& effect) {
  return {std::nullopt, effect.blendMode, effect.opacity};
}

// Holds references to the layer, the tiles and the progress, so it must not outlive the call that
// made it.
class PartRenderer {
 public:
  PartRenderer(const CLayer& layer, Teluvar::ImageTileArray& tiles, LProgressScope& progress)
      : layer_(layer),
        record_(layer.GetEffects()),
        effects_(EffectsWithOffsets(layer)),
        bounds_(layer.GetBounds()),
        tiles_(tiles),
        progress_(progress) {}

  EffectPartPaint Render(EffectPart part);

 private:
  EffectPartPaint Masked(const ColorPaint& paint, const TiledChannel& mask) {
    FillTileArrayWithMaskedColor(mask, tiles_, paint.color);
    return {paint.color, paint.blending.mode, paint.blending.opacity};
  }

  template <class Effect>
  EffectPartPaint Shadow(const Effect& shadow, const GRect& rect) {
    const EffectMaskSettings settings = MaskSettingsOf(shadow, kRounding);
    return Masked(ColorPaintOf(shadow),
                  ExtractEffectMaskToChannel(layer_, rect, settings, progress_));
  }

  EffectPartPaint Glow(const GlowFX& glow, const EffectMaskSettings& settings, const GRect& rect);
  EffectPartPaint Fill(const SingleFX& effect, Teluvar::ImageTileProcessor&& filler);
  EffectPartPaint Stroke(EffectPart part);
  EffectPartPaint Bevel(BevelHalf half, BevelTone tone);
  EffectPartPaint StrokeEmboss(LProgressScope& progress);

  // The outer half spreads past the layer, so its rectangle is grown by the bevel's reach; the
  // inner half stays within the layer's bounds.
  GRect BevelRect(BevelHalf half) const {
    return half == BevelHalf::kOutside ? record_.GetBevelBounds(bounds_, kForward) : bounds_;
  }

  const CLayer& layer_;
  const CLayerFX& record_;
  const LayerFXRep& effects_;
  const GRect bounds_;
  Teluvar::ImageTileArray& tiles_;
  LProgressScope& progress_;
};

EffectPartPaint PartRenderer::Render(EffectPart part) {
  switch (part) {
    case EffectPart::kDropShadow:
      return Shadow(effects_.dropShadow, record_.GetDropShadowBounds(bounds_, kForward));
    case EffectPart::kInnerShadow:
      return Shadow(effects_.innerShadow, bounds_);
    case EffectPart::kOuterGlow:
      return Glow(effects_.outerGlow, MaskSettingsOf(effects_.outerGlow, kRounding),
                  record_.GetOuterGlowBounds(bounds_, kForward));
    case EffectPart::kInnerGlow:
      return Glow(effects_.innerGlow, MaskSettingsOf(effects_.innerGlow, kRounding), bounds_);
    case EffectPart::kSatin:
      return Masked(ColorPaintOf(effects_.satin),
                    ExtractSatinMaskToChannel(layer_, bounds_, effects_.satin, progress_));

    case EffectPart::kPatternFill:
      return Fill(effects_.patternFill,
                  StPatternFill(PatternPaintOf(layer_, effects_.patternFill)));
    case EffectPart::kGradientFill:
      return Fill(effects_.gradientFill,
                  StGradientFill(GradientPaintOf(layer_, effects_.gradientFill)));
    // The mask is full everywhere in the bounds, so the result is a plain rectangle of colour,
    // left to be clipped to the layer.
    case EffectPart::kColorFill:
      return Masked(ColorPaintOf(effects_.colorFill), TiledChannel(bounds_, kFull8));

    case EffectPart::kOuterStroke:
    case EffectPart::kInnerStroke:
    case EffectPart::kCenteredStroke:
      return Stroke(part);
    case EffectPart::kStrokeEmboss:
      return StrokeEmboss(progress_);

    case EffectPart::kOuterBevelHighlights:
    case EffectPart::kEmbossHighlights:
      return Bevel(BevelHalf::kOutside, BevelTone::kHighlights);
    case EffectPart::kOuterBevelShadows:
    case EffectPart::kEmbossShadows:
      return Bevel(BevelHalf::kOutside, BevelTone::kShadows);
    case EffectPart::kInnerBevelHighlights:
      return Bevel(BevelHalf::kInside, BevelTone::kHighlights);
    case EffectPart::kInnerBevelShadows:
      return Bevel(BevelHalf::kInside, BevelTone::kShadows);
  }
  // Reached only by a value outside the enumeration; the tiles stay untouched and the paint is
  // normal at full opacity.
  return {};
}

EffectPartPaint PartRenderer::Glow(const GlowFX& glow, const EffectMaskSettings& settings,
                                   const GRect& rect) {
  // A fade of one colour can be expressed as that colour through a mask, which lets the caller
  // have the colour separately; other gradients have to be stored as pixels.
  if (!IsSingleColorFade(glow.gradient, /*reverse=*/false)) {
    ExtractGlowToTileArray(layer_, rect, settings, glow.gradient, tiles_, progress_);
    return ManyColored(glow);
  }
  // Unlike the composite, which draws a single colour steadily, the part keeps its shading noise.
  return Masked({glow.gradient.GetFirstColor(), BlendingOf(glow)},
                ExtractEffectMaskToChannel(layer_, rect, settings, progress_));
}

EffectPartPaint PartRenderer::Fill(const SingleFX& effect, Teluvar::ImageTileProcessor&& filler) {
  tiles_.Reset(bounds_);
  tiles_.ProcessTiles(bounds_, filler, progress_);
  return ManyColored(effect);
}

EffectPartPaint PartRenderer::Stroke(EffectPart part) {
  const StrokeFX& stroke = effects_.stroke;
  // A centred stroke lies half on each side of the edge, so either sign of one halves the size
  // below; the shift drops an odd pixel, 7 giving 3.
  const bool isHalved = part == EffectPart::kCenteredStroke || stroke.style == StrokeStyle::kCenter;
  const bool isEmbossed =
      effects_.bevel.IsOn() && effects_.bevel.bevelStyle == BevelStyle::kStrokeEmboss;
  const GRect rect =
      part == EffectPart::kInnerStroke ? bounds_ : record_.GetStrokeBounds(bounds_, kForward);

  // With an emboss the stroke's progress ends at one half, and `emboss` below takes the rest.
  LProgressScope band(&progress_, isEmbossed ? 0.5 : 1.0);
  ExtractStrokeToTileArray(layer_, rect, stroke, isHalved ? stroke.size >> 1 : stroke.size, tiles_,
                           band);
  if (isEmbossed) {
    // The emboss shades the stroke's colours as though the stroke covered everything, and shows
    // only where the stroke does, as in the composite: the stroke's coverage stays the part's.
    const TiledChannel coverage = tiles_.GetChannel(kTransparencyIndex);
    // The coverage has to be copied before this call, which overwrites it.
    tiles_.MakeOpaque();
    LProgressScope emboss(&progress_);
    // The returned paint is dropped: the part is blended with the stroke's own mode and opacity.
    StrokeEmboss(emboss);
    tiles_.SetChannel(coverage, kTransparencyIndex);
  }
  return ManyColored(stroke);
}

EffectPartPaint PartRenderer::Bevel(BevelHalf half, BevelTone tone) {
  const BevelPaints paints = BevelPaintsOf(effects_.bevel);
  return Masked(tone == BevelTone::kHighlights ? paints.highlight : paints.shadow,
                ExtractBevelMaskToChannel(layer_, BevelRect(half), BevelSettingsOf(layer_, half),
                                          tone, progress_));
}

// Only an inside stroke uses the inner half; an outside or centred one uses the outer. When the
// bevel lacks that half, the tiles keep what they hold. The highlight and shadow paints go into
// the rendering itself, so the paint returned is the default one.
EffectPartPaint PartRenderer::StrokeEmboss(LProgressScope& progress) {
  const BevelHalf half =
      effects_.stroke.style == StrokeStyle::kInside ? BevelHalf::kInside : BevelHalf::kOutside;
  if (HasBevelHalf(layer_, half)) {
    ExtractBevelMaskToTileArray(layer_, BevelRect(half), BevelSettingsOf(layer_, half),
                                BevelPaintsOf(effects_.bevel), tiles_, tiles_, progress);
  }
  return {};
}

}  // namespace

EffectPartPaint RenderEffectPart(const CLayer& layer, EffectPart part,
                                 Teluvar::ImageTileArray& tiles, LProgressScope& progress) {
  return PartRenderer(layer, tiles, progress).Render(part);
}

}  // namespace gvf
