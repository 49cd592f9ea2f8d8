/*
 * Answers questions about a layer's effects and changes them, mostly by walking the effect members
 * with ForEachEffect, so that lookup, tests and comparisons cover the same list. ResolveGradients
 * and GetBevelReach name their members directly, so a new effect with a gradient must be added to
 * the former by hand.
 */
#include "style/effects/layer_fx_rep.h"

#include <type_traits>
#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

template <bool (SingleFX::*test)() const>
bool AnyEffect(const LayerFXRep& rep) {
  bool any = false;
  LayerFXRep::ForEachEffect([&](EffectIndex, auto member) { any = any || (rep.*member.*test)(); });
  return any;
}

template <class Comparer>
bool AllEffectsAgree(const LayerFXRep& a, const LayerFXRep& b, Comparer same) {
  bool all = true;
  LayerFXRep::ForEachEffect(
      [&](EffectIndex, auto member) { all = all && same(a.*member, b.*member); });
  return all;
}

}  // namespace

const SingleFX& LayerFXRep::GetEffect(EffectIndex index) const {
  const SingleFX* effect = nullptr;
  ForEachEffect([&](EffectIndex each, auto member) {
    if (each == index) effect = &(this->*member);
  });
  // An index that matches no member leaves the pointer null and fails here.
  Require(effect != nullptr);
  return *effect;
}

SingleFX& LayerFXRep::GetEffect(EffectIndex index) {
  return const_cast<SingleFX&>(std::as_const(*this).GetEffect(index));
}

bool LayerFXRep::AnyEffectPresent() const { return AnyEffect<&SingleFX::IsPresent>(*this); }
bool LayerFXRep::AnyEffectOn() const { return AnyEffect<&SingleFX::IsOn>(*this); }
bool LayerFXRep::AnyEffectActive() const { return AnyEffect<&SingleFX::IsActive>(*this); }

void LayerFXRep::ResetEffect(EffectIndex index) {
  ForSelectedEffects(index, [](auto& effect) {
    std::remove_reference_t<decltype(effect)> defaults;
    // The state goes into the defaults first, so that Assign cannot reset it.
    defaults.state = effect.state;
    effect.Assign(defaults);
  });
}

void LayerFXRep::ResolveGradients() {
  if (gradientFill.IsOn()) gradientFill.gradient.ResolveColorKinds();
  if (stroke.IsOn() && stroke.paintType == StrokePaintType::kGradient) {
    stroke.gradient.ResolveColorKinds();
  }
  if (outerGlow.IsOn()) outerGlow.gradient.ResolveColorKinds();
  if (innerGlow.IsOn()) innerGlow.gradient.ResolveColorKinds();
}

Fixed LayerFXRep::GetBevelReach() const {
  const bool onCenteredStroke =
      bevel.bevelStyle == BevelStyle::kStrokeEmboss && stroke.style == StrokeStyle::kCenter;
  const Fixed size = LimitForRendering(EffectMeasure::kBlur, bevel.blur);
  // Half lies on each side of the edge: a blur of 10 pixels, if within the limit, reaches 5.
  return bevel.StraddlesEdge() || onCenteredStroke ? size >> 1 : size;
}

bool LayerFXRep::operator==(const LayerFXRep& other) const {
  return masterSwitch == other.masterSwitch &&
         AllEffectsAgree(*this, other, [](const auto& a, const auto& b) { return a.Equals(b); });
}

bool LayerFXRep::LooselyEquals(const LayerFXRep& other) const {
  if (masterSwitch && other.masterSwitch) {
    return AllEffectsAgree(*this, other,
                           [](const auto& a, const auto& b) { return a.LooselyEquals(b); });
  }
  const auto draws = [](const LayerFXRep& rep) {
    return rep.masterSwitch && rep.AnyEffectActive();
  };
  // With a switch off, settings no longer matter. Two records that are both off are alike; one
  // that is off matches one that is on only if the latter has no active effect.
  return !draws(*this) && !draws(other);
}

}  // namespace gvf
