#pragma once

#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "style/effects/effect_settings.h"

namespace gvf {

enum class EffectIndex : int32_t {
  kAll = -1,  // Only where an operation says so.
  kDropShadow = 0,
  kInnerShadow = 1,
  kOuterGlow = 2,
  kInnerGlow = 3,
  kBevel = 4,
  kSatin = 5,
  kStroke = 6,
  kColorFill = 7,
  kGradientFill = 8,
  kPatternFill = 9,
};

inline constexpr int32_t kEffectCount = 10;

// The body that the copies of a CLayerFX share.
struct LayerFXRep {
  DropShadowFX dropShadow;
  OuterGlowFX outerGlow;
  InnerShadowFX innerShadow;
  InnerGlowFX innerGlow;
  BevelFX bevel;
  SatinFX satin;
  StrokeFX stroke;
  ColorFillFX colorFill;
  GradientFillFX gradientFill;
  PatternFillFX patternFill;
  bool masterSwitch = true;

  // Calls `visit(index, pointer to the member)` for each effect, in the order of the indexes.
  template <class Visitor>
  static void ForEachEffect(Visitor&& visit) {
    visit(EffectIndex::kDropShadow, &LayerFXRep::dropShadow);
    visit(EffectIndex::kInnerShadow, &LayerFXRep::innerShadow);
    visit(EffectIndex::kOuterGlow, &LayerFXRep::outerGlow);
    visit(EffectIndex::kInnerGlow, &LayerFXRep::innerGlow);
    visit(EffectIndex::kBevel, &LayerFXRep::bevel);
    visit(EffectIndex::kSatin, &LayerFXRep::satin);
    visit(EffectIndex::kStroke, &LayerFXRep::stroke);
    visit(EffectIndex::kColorFill, &LayerFXRep::colorFill);
    visit(EffectIndex::kGradientFill, &LayerFXRep::gradientFill);
    visit(EffectIndex::kPatternFill, &LayerFXRep::patternFill);
  }

  // Calls `visit(effect)` for one effect or for kAll. Any other index throws the assertion
  // exception.
  template <class Visitor>
  void ForSelectedEffects(EffectIndex index, Visitor&& visit) {
    Require(index >= EffectIndex::kAll && static_cast<int32_t>(index) < kEffectCount);
    ForEachEffect([&](EffectIndex each, auto member) {
      if (index == each || index == EffectIndex::kAll) visit(this->*member);
    });
  }

  // An index that names no effect throws the assertion exception.
  const SingleFX& GetEffect(EffectIndex index) const;
  SingleFX& GetEffect(EffectIndex index);

  bool AnyEffectPresent() const;
  bool AnyEffectOn() const;
  bool AnyEffectActive() const;

  // Restores the default settings of one effect, or of kAll, but not the state.
  void ResetEffect(EffectIndex index);

  // Fixes the foreground and background stops of the gradients in use.
  void ResolveGradients();

  // How far the bevel runs from the edge: its limited size, halved when it lies on both sides.
  Fixed GetBevelReach() const;

  bool operator==(const LayerFXRep& other) const;
  bool LooselyEquals(const LayerFXRep& other) const;

  void ToDescriptor(TActionDescriptor& descriptor) const;
  void FromDescriptor(const TActionDescriptor& descriptor);
};

}  // namespace gvf
