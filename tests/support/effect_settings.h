// Layer effects whose every setting differs from its default, and the parts to make others from.

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "style/effects/layer_fx.h"

namespace gvf {

// Only the red part of the first color follows the argument, so two gradients made from different
// arguments differ in that part alone. The calls with 27 and 38 start at (27, 0, 0) and (38, 0,
// 0), and both end at (0, 0, 255).
inline Teluvar::Gradient TwoColorGradient(uint8_t red) {
  return {SharedColor(red, 0, 0), SharedColor(0, 0, 255)};
}

// With a fresh identifier.
inline Teluvar::GVPatternRef FlatPattern(uint8_t level) {
  // Each call makes another pattern object, even for the same level. To use one pattern in several
  // settings, keep the reference and pass it on, as SettingChanges does with its parameter.
  const auto pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  pattern->SetTiles(Teluvar::ImageTileArray(GRect(0, 0, 2, 2), Teluvar::RGBColorSpace::Instance(),
                                            level, 255, false));
  return pattern;
}

// Starts from a default CLayerFX and turns on what `index` names, leaving the rest as constructed.
// FullyChangedEffects passes kAll through this same path.
inline CLayerFX WithEffectOn(EffectIndex index) {
  CLayerFX effects;
  effects.SetEffectEnabled(index, true);
  return effects;
}

// One setting as a pair of functions that belong together: `apply` writes a value and `holds`
// tells whether that value is there. Neither is tied to a CLayerFX, so one entry can change one
// object and then check another, such as a copy.
struct SettingChange {
  // A view that owns no text. GVF_SETTING fills it from a string literal, which lives as long as
  // the program, so the name outlasts the vector. An entry made by hand must not point it at a
  // temporary string.
  std::string_view name;
  // Calls a single setter. None of the entries in SettingChanges calls SetEffectEnabled, so
  // applying them does not by itself ask for an effect to be turned on.
  std::function<void(CLayerFX&)> apply;
  // Compares with ==, without a tolerance. The fractional values in the list end in .5 or .25,
  // which binary floating point stores exactly, so 45.5 comes back as 45.5 whether it is kept as a
  // float or a double.
  std::function<bool(const CLayerFX&)> holds;
};

// The name is pasted into both accessors and also becomes the text: DropShadowBlur gives
// SetDropShadowBlur, GetDropShadowBlur and "DropShadowBlur", so a setting needs both methods under
// one name. The value expression is copied into both lambdas and evaluated anew whenever one runs.
// The capture must stay by value, because the functions outlive the call that made them and a
// captured reference to `pattern` could dangle. Commas in a value must lie within parentheses, as
// in SharedColor(4, 51, 204), or the preprocessor splits it into further arguments.
#define GVF_SETTING(Name, value)                              \
  SettingChange {                                             \
#Name, [=](CLayerFX & fx) { fx.Set##Name(value); }, [=    \
    ](const CLayerFX& fx) { return fx.Get##Name() == value; } \
  }

// One for each setting.
inline std::vector<SettingChange> SettingChanges(const Teluvar::GVPatternRef& pattern) {
  // A new entry needs a value other than the default, or `holds` would be true before `apply` has
  // run. The numbers within an effect also differ from one another, such as 13, 45.5, 47.5, 48.25,
  // 19 and 51.5 for the drop shadow, so with all of them applied a mix-up between two of its
  // numbers shows. The three pattern settings share the one reference passed in.
  return {
      GVF_SETTING(MasterSwitch, false),
      GVF_SETTING(DropShadowBlendMode, BlendMode::kHue),
      GVF_SETTING(DropShadowOpacity, 13),
      GVF_SETTING(DropShadowColor, SharedColor(4, 51, 204)),
      GVF_SETTING(DropShadowBlur, 45.5),
      GVF_SETTING(DropShadowUseGlobalAngle, false),
      GVF_SETTING(DropShadowLocalLightingAngle, 47.5),
      GVF_SETTING(DropShadowDistance, 48.25),
      GVF_SETTING(DropShadowNoise, 19),
      GVF_SETTING(DropShadowAntiAlias, true),
      GVF_SETTING(DropShadowChokeMatte, 51.5),
      GVF_SETTING(DropShadowTransferSpec, Contour(3)),
      GVF_SETTING(DropShadowLayerConceals, false),
      GVF_SETTING(InnerShadowBlendMode, BlendMode::kHue),
      GVF_SETTING(InnerShadowOpacity, 25),
      GVF_SETTING(InnerShadowColor, SharedColor(16, 51, 204)),
      GVF_SETTING(InnerShadowBlur, 57.5),
      GVF_SETTING(InnerShadowUseGlobalAngle, false),
      GVF_SETTING(InnerShadowLocalLightingAngle, 59.5),
      GVF_SETTING(InnerShadowDistance, 60.25),
      GVF_SETTING(InnerShadowNoise, 31),
      GVF_SETTING(InnerShadowAntiAlias, true),
      GVF_SETTING(InnerShadowChokeMatte, 63.5),
      GVF_SETTING(InnerShadowTransferSpec, Contour(3)),
      GVF_SETTING(OuterGlowBlendMode, BlendMode::kDarken),
      GVF_SETTING(OuterGlowOpacity, 36),
      GVF_SETTING(OuterGlowGradient, TwoColorGradient(27)),
      GVF_SETTING(OuterGlowBlur, 68.25),
      GVF_SETTING(OuterGlowChokeMatte, 69.5),
      GVF_SETTING(OuterGlowShadingNoise, 40),
      GVF_SETTING(OuterGlowNoise, 41),
      GVF_SETTING(OuterGlowGlowTechnique, MatteTechnique::kPrecise),
      GVF_SETTING(OuterGlowAntiAlias, true),
      GVF_SETTING(OuterGlowTransferSpec, Contour(4)),
      GVF_SETTING(OuterGlowInputRange, 45),
      GVF_SETTING(InnerGlowBlendMode, BlendMode::kOverlay),
      GVF_SETTING(InnerGlowOpacity, 47),
      GVF_SETTING(InnerGlowGradient, TwoColorGradient(38)),
      GVF_SETTING(InnerGlowBlur, 79.5),
      GVF_SETTING(InnerGlowChokeMatte, 80.25),
      GVF_SETTING(InnerGlowShadingNoise, 51),
      GVF_SETTING(InnerGlowNoise, 52),
      GVF_SETTING(InnerGlowGlowTechnique, MatteTechnique::kPrecise),
      GVF_SETTING(InnerGlowAntiAlias, true),
      GVF_SETTING(InnerGlowTransferSpec, Contour(3)),
      GVF_SETTING(InnerGlowInputRange, 56),
      GVF_SETTING(InnerGlowSource, false),
      GVF_SETTING(BevelHighlightMode, BlendMode::kOverlay),
      GVF_SETTING(BevelHighlightOpacity, 59),
      GVF_SETTING(BevelShadowMode, BlendMode::kHue),
      GVF_SETTING(BevelShadowOpacity, 61),
      GVF_SETTING(BevelHighlightColor, SharedColor(52, 51, 204)),
      GVF_SETTING(BevelShadowColor, SharedColor(53, 51, 204)),
      GVF_SETTING(BevelBlur, 44.25),
      GVF_SETTING(BevelSoftness, 45.5),
      GVF_SETTING(BevelUseGlobalAngle, false),
      GVF_SETTING(BevelLocalLightingAngle, 47.5),
      GVF_SETTING(BevelStrengthRatio, 48.25),
      GVF_SETTING(BevelStyle, BevelStyle::kPillowEmboss),
      GVF_SETTING(BevelTechnique, MatteTechnique::kPrecise),
      GVF_SETTING(BevelDirection, true),
      GVF_SETTING(BevelAntiAlias, true),
      GVF_SETTING(BevelAntialiasGloss, true),
      GVF_SETTING(BevelUseShape, true),
      GVF_SETTING(BevelLocalLightingAltitude, 55.5),
      GVF_SETTING(BevelMappingShape, Contour(3)),
      GVF_SETTING(BevelTransferSpec, Contour(4)),
      GVF_SETTING(BevelInputRange, 78),
      GVF_SETTING(BevelPattern, pattern),
      GVF_SETTING(BevelUseTexture, true),
      GVF_SETTING(BevelAlign, false),
      GVF_SETTING(BevelInvertTexture, true),
      GVF_SETTING(BevelPhase, DoublePoint(73, -2.5)),
      GVF_SETTING(BevelScale, 64.25),
      GVF_SETTING(BevelTextureDepth, 65.5),
      GVF_SETTING(SatinBlendMode, BlendMode::kDarken),
      GVF_SETTING(SatinOpacity, 87),
      GVF_SETTING(SatinColor, SharedColor(78, 51, 204)),
      GVF_SETTING(SatinLocalLightingAngle, 69.5),
      GVF_SETTING(SatinDistance, 70.25),
      GVF_SETTING(SatinBlur, 71.5),
      GVF_SETTING(SatinInvert, false),
      GVF_SETTING(SatinAntiAlias, true),
      GVF_SETTING(SatinMappingShape, Contour(3)),
      GVF_SETTING(StrokeBlendMode, BlendMode::kDarken),
      GVF_SETTING(StrokeOpacity, 96),
      GVF_SETTING(StrokeSize, 7),
      GVF_SETTING(StrokeStyle, StrokeStyle::kCenter),
      GVF_SETTING(StrokePaintType, StrokePaintType::kGradient),
      GVF_SETTING(StrokeGradient, TwoColorGradient(90)),
      GVF_SETTING(StrokeColor, SharedColor(91, 51, 204)),
      GVF_SETTING(StrokeGradientType, Teluvar::GradientStyle::kDiamond),
      GVF_SETTING(StrokeAngle, 83.5),
      GVF_SETTING(StrokeReverse, true),
      GVF_SETTING(StrokePattern, pattern),
      GVF_SETTING(StrokePatternScale, 86.25),
      GVF_SETTING(StrokePhase, DoublePoint(97, -2.5)),
      GVF_SETTING(StrokeLinked, false),
      GVF_SETTING(StrokeGradientScale, 89.5),
      GVF_SETTING(StrokeOffset, DoublePoint(100, -2.5)),
      GVF_SETTING(StrokeAlign, false),
      GVF_SETTING(ColorFillBlendMode, BlendMode::kOverlay),
      GVF_SETTING(ColorFillOpacity, 13),
      GVF_SETTING(ColorFillColor, SharedColor(104, 51, 204)),
      GVF_SETTING(GradientFillBlendMode, BlendMode::kOverlay),
      GVF_SETTING(GradientFillOpacity, 16),
      GVF_SETTING(GradientFillGradient, TwoColorGradient(107)),
      GVF_SETTING(GradientFillGradientType, Teluvar::GradientStyle::kDiamond),
      GVF_SETTING(GradientFillAngle, 49.5),
      GVF_SETTING(GradientFillDither, false),
      GVF_SETTING(GradientFillReverse, true),
      GVF_SETTING(GradientFillScale, 52.25),
      GVF_SETTING(GradientFillOffset, DoublePoint(113, -2.5)),
      GVF_SETTING(GradientFillAlign, false),
      GVF_SETTING(PatternFillBlendMode, BlendMode::kDarken),
      GVF_SETTING(PatternFillOpacity, 26),
      GVF_SETTING(PatternFillPattern, pattern),
      GVF_SETTING(PatternFillAlign, false),
      GVF_SETTING(PatternFillPhase, DoublePoint(119, -2.5)),
      GVF_SETTING(PatternFillScale, 60.25),
  };
}

#undef GVF_SETTING

// All ten effects on and all of those changes made, except that the master switch is on.
inline CLayerFX FullyChangedEffects(const Teluvar::GVPatternRef& pattern) {
  // The effects have to be turned on here, since the list holds their settings but not their
  // switches.
  CLayerFX effects = WithEffectOn(EffectIndex::kAll);
  for (const SettingChange& change : SettingChanges(pattern)) change.apply(effects);
  // Must come after the loop, because the list has an entry that sets the master switch to false
  // and would undo an earlier call. For the same reason the `holds` of that entry does not
  // describe the result.
  effects.SetMasterSwitch(true);
  return effects;
}

}  // namespace gvf
