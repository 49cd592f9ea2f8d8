// What the passes and processors are given for the settings of each effect. Layers belong to a
// document.

#pragma once

#include "effects/passes/bevel_pass.h"
#include "effects/passes/effect_mask_pass.h"
#include "effects/processors/gradient_fill_procs.h"
#include "style/effects/effect_geometry.h"
#include "style/effects/layer_fx_rep.h"

namespace gvf::fx {

// The layer's effects, with their offsets cached for its document's light.
const LayerFXRep& EffectsWithOffsets(const CLayer& layer);

// --- Shadows and glows

// The two orders in which size and percentage are multiplied. They can differ by a pixel, as at 29%
// of 50, and each use keeps to its own.
enum class SpreadRounding { kPercentFirst, kProductFirst };

EffectMaskSettings MaskSettingsOf(const DropShadowFX& shadow, SpreadRounding rounding);
EffectMaskSettings MaskSettingsOf(const InnerShadowFX& shadow, SpreadRounding rounding);
EffectMaskSettings MaskSettingsOf(const OuterGlowFX& glow, SpreadRounding rounding);
EffectMaskSettings MaskSettingsOf(const InnerGlowFX& glow, SpreadRounding rounding);

// --- Bevels

enum class BevelHalf { kInside, kOutside };

// Whether the layer has a bevel to draw, and that bevel this half.
bool HasBevelHalf(const CLayer& layer, BevelHalf half);

// The outside half is dithered.
BevelSettings BevelSettingsOf(const CLayer& layer, BevelHalf half);

// --- Paints

inline Blending BlendingOf(const SingleFX& effect) { return {effect.blendMode, effect.opacity}; }

template <class Effect>
ColorPaint ColorPaintOf(const Effect& effect) {
  return {effect.color, BlendingOf(effect)};
}

BevelPaints BevelPaintsOf(const BevelFX& bevel);

// What a gradient spans: the layer's shape when it is aligned with that, or else the document.
DoubleRect GetGradientReferenceRect(const CLayer& layer, bool align);

GradientPaint GradientPaintOf(const CLayer& layer, const GradientFillFX& fill);
GradientPaint GradientPaintOf(const CLayer& layer, const StrokeFX& stroke);
PatternPaint PatternPaintOf(const CLayer& layer, const PatternFillFX& fill);
PatternPaint PatternPaintOf(const CLayer& layer, const StrokeFX& stroke);

}  // namespace gvf::fx
