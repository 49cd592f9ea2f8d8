/*
 * Turns a layer's stored effects into the plain settings and paints that the mask, bevel, gradient
 * and pattern renderers take. Shadows and glows share one path: size and percentage are split into
 * choke and blur, the common fields are copied, and each overload then adds its own offset, range
 * or inversion. The two shadow overloads read a cached offset, so EffectsWithOffsets has to run
 * before them, and again once the document's light has turned. Bevel settings are built for one
 * half at a time, and HasBevelHalf tells whether the layer has that half.
 */
#include "effects/pass_settings.h"

#include "document/image/image.h"
#include "style/effects/effect_angles.h"

namespace gvf::fx {
namespace {

SizeSplit SplitSize(Fixed spreadPercent, Fixed size, SpreadRounding rounding) {
  if (rounding == SpreadRounding::kPercentFirst) return SplitSizeBySpread(spreadPercent, size);
  const int32_t percent = FixedToLong(LimitForRendering(EffectMeasure::kSpread, spreadPercent));
  const int32_t pixels = FixedToLong(LimitForRendering(EffectMeasure::kBlur, size));
  // Both factors are whole numbers by now, and the blur is what the spread leaves over, so the
  // parts add up to the size: 50 pixels at 30% give a spread of 15 and a blur of 35.
  const int32_t spread = RoundToInt32(pixels * percent * 0.01);
  return {LongToFixed(pixels - spread), LongToFixed(spread)};
}

// What shadows and glows have in common, as for an effect inside the layer.
template <class Effect>
EffectMaskSettings ChokedAndBlurred(const Effect& effect, SpreadRounding rounding) {
  const SizeSplit split = SplitSize(effect.chokeMatte, effect.blur, rounding);
  EffectMaskSettings settings;
  settings.choke = split.spread;
  settings.blur = split.blur;
  settings.contour = effect.transferSpec;
  settings.antiAlias = effect.antiAlias;
  settings.noise = effect.noise;
  return settings;
}

EffectMaskSettings GlowSettings(const GlowFX& glow, SpreadRounding rounding) {
  EffectMaskSettings settings = ChokedAndBlurred(glow, rounding);
  settings.technique = glow.glowTechnique;
  // The low end is 0 for a glow unless the inner glow's overload replaces the range.
  settings.range = {glow.inputRange, 0};
  settings.jitter = glow.shadingNoise;
  return settings;
}

EffectMaskSettings MovedOutside(EffectMaskSettings settings) {
  // ChokedAndBlurred gives the choke the sign it has inside the layer. Outside, the same spread
  // counts the other way, so this step must be applied just once.
  settings.choke = -settings.choke;
  settings.dither = true;
  settings.ditherAmount = kOutsideDitherAmount;
  return settings;
}

template <class Effect>
GradientPaint LayOutGradient(const CLayer& layer, const Effect& effect, Fixed scalePercent) {
  return {effect.gradient,
          {.bounds = GetGradientReferenceRect(layer, effect.align),
           .style = effect.gradientType,
           .angle = effect.angle,
           .scale = scalePercent * kFixedPercentUnit,
           .offset = effect.offset,
           .reverse = effect.reverse}};
}

template <class Effect>
PatternPaint PlacePattern(const CLayer& layer, const Effect& effect, bool movesWithLayer,
                          Fixed scalePercent) {
  // Without the link the anchor is the origin, so the pattern ignores the layer's reference point.
  // The phase is added in both cases.
  const DoublePoint anchor = movesWithLayer ? layer.GetSettings().GetFXRefPoint() : DoublePoint();
  return {effect.pattern, anchor + effect.phase, scalePercent * kFixedPercentUnit};
}

// A stroke emboss counts as the style that matches its stroke.
InputRange ShapeRangeOf(const CLayerFX& effects) {
  const BevelFX& bevel = effects.GetRep().bevel;
  BevelStyle style;
  effects.GetEffectiveBevelStyle(style);
  // These are the values to start from, handed to BevelRangeSplit by reference. The outside value
  // then becomes the first end of the range and the inside value the second.
  BevelRanges ranges{kFull8, 0};
  BevelRangeSplit(style, bevel.useShape, bevel.inputRange, ranges);
  return {ranges.outside, ranges.inside};
}

}  // namespace

const LayerFXRep& EffectsWithOffsets(const CLayer& layer) {
  // Bringing the angle into a single turn makes -30 and 330 cache the same offsets. The cache lies
  // in the layer's own effects, so it is updated even though the layer is const.
  const int32_t angle = NormalizeDegrees360(layer.GetImage()->GetGlobalAngle());
  layer.GetEffects().UpdateEffectOffsets(LongToFixed(angle));
  return layer.GetEffects().GetRep();
}

EffectMaskSettings MaskSettingsOf(const DropShadowFX& shadow, SpreadRounding rounding) {
  EffectMaskSettings settings = MovedOutside(ChokedAndBlurred(shadow, rounding));
  settings.offset = shadow.offsetCache;
  return settings;
}

EffectMaskSettings MaskSettingsOf(const InnerShadowFX& shadow, SpreadRounding rounding) {
  EffectMaskSettings settings = ChokedAndBlurred(shadow, rounding);
  settings.offset = shadow.offsetCache;
  // The choke keeps its inside sign here; it is the inversion of the finished mask that sets this
  // apart from a drop shadow.
  settings.invertResult = true;
  return settings;
}

EffectMaskSettings MaskSettingsOf(const OuterGlowFX& glow, SpreadRounding rounding) {
  EffectMaskSettings settings = MovedOutside(GlowSettings(glow, rounding));
  // The precise technique is inverted both before and after the matte. For the others both flags
  // are false.
  settings.invertBefore = settings.invertResult = glow.glowTechnique == MatteTechnique::kPrecise;
  return settings;
}

EffectMaskSettings MaskSettingsOf(const InnerGlowFX& glow, SpreadRounding rounding) {
  EffectMaskSettings settings = GlowSettings(glow, rounding);
  settings.invertResult = glow.innerGlowSource;
  if (!glow.innerGlowSource) {
    // With innerGlowSource off, the range is measured down from full instead of up from 0: with
    // 255 as full, an inputRange of 55 gives {255, 200} rather than {55, 0}.
    settings.range = {kFull8, static_cast<uint8_t>(kFull8 - glow.inputRange)};
  }
  return settings;
}

bool HasBevelHalf(const CLayer& layer, BevelHalf half) {
  BevelStyle style;
  if (!layer.GetEffects().GetEffectiveBevelStyle(style)) return false;
  // An outer bevel has no inside half and an inner bevel no outside half. Any other style, such as
  // a pillow emboss, passes for both.
  return style != (half == BevelHalf::kInside ? BevelStyle::kOuterBevel : BevelStyle::kInnerBevel);
}

BevelSettings BevelSettingsOf(const CLayer& layer, BevelHalf half) {
  const CImage& image = *layer.GetImage();
  const BevelFX& bevel = layer.GetEffects().GetRep().bevel;
  const bool isOutside = half == BevelHalf::kOutside;
  const bool isPillow = bevel.bevelStyle == BevelStyle::kPillowEmboss;
  // The comparison acts as an exclusive or. The outside half of a pillow emboss is lit from the
  // opposite side to its inside half, so a bevelDirection of false is turned there and one of true
  // is not.
  const bool isTurned = bevel.bevelDirection != (isOutside && isPillow);

  BevelSettings settings;
  settings.technique = bevel.bevelTechnique;
  settings.size = layer.GetEffects().GetRep().GetBevelReach();
  // Without useShape the contour and its anti-aliasing keep their defaults, while the range below
  // is still worked out.
  if (bevel.useShape) {
    settings.shapeContour = bevel.mappingShape;
    settings.antiAliasShape = bevel.antiAlias;
  }
  settings.range = ShapeRangeOf(layer.GetEffects());

  if (bevel.useTexture) settings.texture = PlacePattern(layer, bevel, bevel.align, bevel.scale);
  // These two are copied even without a texture; the pass reads them only when there is a pattern
  // to apply.
  settings.invertTexture = bevel.invertTexture;
  settings.textureDepth = bevel.textureDepth;

  settings.depth = bevel.strengthRatio;
  const bool isGlobal = bevel.useGlobalAngle;
  // Angle and altitude must come from the same source, the document's light or the bevel's own.
  // Only the angle is affected by turning.
  const int32_t angle = isGlobal ? image.GetGlobalAngle() : FixedToLong(bevel.localLightingAngle);
  settings.angle = FixedToLong(OppositeLightAngle(isTurned, angle));
  settings.altitude =
      isGlobal ? image.GetGlobalAltitude() : FixedToLong(bevel.localLightingAltitude);

  settings.glossContour = bevel.transferSpec;
  settings.antiAliasGloss = bevel.antialiasGloss;
  settings.soften = LimitForRendering(EffectMeasure::kSoftness, bevel.softness);
  settings.dither = isOutside;
  settings.ditherAmount = isOutside ? kOutsideDitherAmount : 0;
  return settings;
}

BevelPaints BevelPaintsOf(const BevelFX& bevel) {
  // The highlight takes the blend mode and opacity that every effect has, while the shadow has a
  // pair of its own.
  return {{bevel.highlightColor, BlendingOf(bevel)},
          {bevel.shadowColor, {bevel.shadowMode, bevel.shadowOpacity}}};
}

DoubleRect GetGradientReferenceRect(const CLayer& layer, bool align) {
  const GRect rect = align ? layer.GetShapeBounds(/*useLayer=*/false, /*aboveHalf=*/true)
                           : layer.GetDocumentBounds();
  // The axes are swapped here, once, so LayOutGradient stores the rectangle as it is.
  return DoubleRect(SwapRectAxes(rect));
}

GradientPaint GradientPaintOf(const CLayer& layer, const GradientFillFX& fill) {
  GradientPaint paint = LayOutGradient(layer, fill, fill.scale);
  // Only the fill carries a dither setting; a stroke's gradient keeps the layout's default.
  paint.layout.dither = fill.dither;
  return paint;
}

GradientPaint GradientPaintOf(const CLayer& layer, const StrokeFX& stroke) {
  GradientPaint paint = LayOutGradient(layer, stroke, stroke.gradientScale);
  // A stroke's gradient is laid out to the precision of 16.16.
  paint.layout.angle = FixedAsDouble(DoubleToFixed(paint.layout.angle));
  paint.layout.scale = FixedAsDouble(DoubleToFixed(paint.layout.scale));
  return paint;
}

PatternPaint PatternPaintOf(const CLayer& layer, const PatternFillFX& fill) {
  return PlacePattern(layer, fill, fill.align, fill.scale);
}

PatternPaint PatternPaintOf(const CLayer& layer, const StrokeFX& stroke) {
  return PlacePattern(layer, stroke, stroke.linked, stroke.patternScale);
}

}  // namespace gvf::fx
