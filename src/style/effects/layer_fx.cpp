/*
 * Implements the record of a layer's effects as a handle on a body that several records can share.
 * Queries read the body through rep_, while changes go through Edit(), which first makes the body
 * this record's own. A reference into the body taken before Edit() may therefore be stale after
 * it. The Has... queries combine the caller's visibility flag with the states of the effects, and
 * the pattern methods work on the three slots that PatternsOf lists.
 */
#include "style/effects/layer_fx.h"

#include <algorithm>
#include <array>

namespace gvf {
namespace {

// In the order in which patterns enter a list.
template <class Rep>
auto PatternsOf(Rep& rep) {
  // ResolvePatterns uses positions in this array as slot numbers across separate calls, so the
  // order and length must not vary with the record's state.
  return std::array{&rep.patternFill.pattern, &rep.stroke.pattern, &rep.bevel.pattern};
}

// Takes over only the settings listed here. Others, such as the offset, stay as they were in
// `fill`.
void AdoptGradientFill(GradientFillFX& fill, const GradientFillFX& source) {
  fill.SetEnabled(true);
  fill.gradient = source.gradient;
  fill.blendMode = source.blendMode;
  fill.opacity = source.opacity;
  fill.gradientType = source.gradientType;
  fill.angle = source.angle;
  fill.dither = source.dither;
  fill.reverse = source.reverse;
}

void AdoptPatternFill(PatternFillFX& fill, const PatternFillFX& source) {
  fill.SetEnabled(true);
  fill.pattern = source.pattern;
  fill.blendMode = source.blendMode;
  fill.opacity = source.opacity;
  fill.align = source.align;
  fill.phase = source.phase;
}

}  // namespace

LayerFXRep& LayerFXFields::Edit() { return rep_.MakeUnique(); }

// Shares the body of Empty() until the first edit.
CLayerFX::CLayerFX() : CLayerFX(Empty()) {}

// The int only sets this apart from the default constructor. Empty() can't use that one, since it
// copies Empty() and would re-enter the static's initialization.
CLayerFX::CLayerFX(int) : LayerFXFields(Quellmark::MakeRef<Rep>()) {}

const CLayerFX& CLayerFX::Empty() {
  static const CLayerFX empty(0);
  return empty;
}

bool CLayerFX::operator==(const CLayerFX& other) const {
  if (rep_ == other.rep_) return true;
  // The Empty() object equals only records that share its body. A record that was edited and then
  // set back has its own body and compares unequal to it, even with identical fields.
  if (this == &Empty() || &other == &Empty()) return false;
  return *rep_ == *other.rep_;
}

void CLayerFX::SetEffectState(EffectIndex index, EffectState state) {
  Rep& rep = Edit();
  rep.ForSelectedEffects(index, [state](SingleFX& effect) { effect.state = state; });
  rep.ResolveGradients();
}

void CLayerFX::SetEffectEnabled(EffectIndex index, bool enabled) {
  Rep& rep = Edit();
  rep.ForSelectedEffects(index, [enabled](SingleFX& effect) { effect.SetEnabled(enabled); });
  rep.ResolveGradients();
}

void CLayerFX::SetEffectPresent(EffectIndex index, bool present) {
  Edit().GetEffect(index).SetPresence(present);
}

void CLayerFX::SetAllEffectsAbsent(bool absent) {
  // Passing false turns nothing on: every effect becomes off, including those that were on.
  SetEffectState(EffectIndex::kAll, absent ? EffectState::kAbsent : EffectState::kOff);
}

void CLayerFX::CopyEffectFrom(const CLayerFX& other, EffectIndex index) {
  Rep& rep = Edit();
  Rep::ForEachEffect([&](EffectIndex each, auto member) {
    if (each == index) (rep.*member).Assign(other.GetRep().*member);
  });
}

void CLayerFX::CopyFillEffectsFrom(const CLayerFX& other) {
  const Rep& source = other.GetRep();
  const bool takesGradient = source.gradientFill.IsOn() && !rep_->gradientFill.IsOn();
  const bool takesPattern = source.patternFill.IsOn() && !rep_->patternFill.IsOn();
  // Deciding before Edit() leaves the body shared when nothing is taken. A source that is this
  // record, or shares its body, also ends here, because no fill can be both on and not on.
  // `source` is thus never the body that Edit() replaces.
  if (!takesGradient && !takesPattern) return;

  Rep& rep = Edit();
  if (takesGradient) AdoptGradientFill(rep.gradientFill, source.gradientFill);
  if (takesPattern) AdoptPatternFill(rep.patternFill, source.patternFill);
  rep.ResolveGradients();
}

bool CLayerFX::HasBehindEffects(bool effectsVisible) const {
  // A drop shadow that the layer doesn't conceal is left to HasUnconcealedShadow, so one shadow
  // never answers to both.
  const bool concealedShadow = rep_->dropShadow.IsActive() && rep_->dropShadow.layerConceals;
  return IsShown(effectsVisible) && (concealedShadow || rep_->outerGlow.IsActive());
}

bool CLayerFX::HasUnconcealedShadow(bool effectsVisible) const {
  return IsShown(effectsVisible) && rep_->dropShadow.IsActive() && !rep_->dropShadow.layerConceals;
}

bool CLayerFX::HasInnerShadow(bool effectsVisible) const {
  return IsShown(effectsVisible) && rep_->innerShadow.IsActive();
}

bool CLayerFX::HasInteriorEffects(bool effectsVisible) const {
  return IsShown(effectsVisible) &&
         (rep_->innerGlow.IsActive() || rep_->satin.IsActive() || rep_->colorFill.IsActive() ||
          rep_->patternFill.IsActive() || rep_->gradientFill.IsActive());
}

bool CLayerFX::HasEmboss(bool effectsVisible) const {
  // Goes by the stored style, so a stroke emboss doesn't count here even where
  // GetEffectiveBevelStyle turns it into kEmboss.
  return IsShown(effectsVisible) && rep_->bevel.IsOn() && GetBevelStyle() == BevelStyle::kEmboss;
}

bool CLayerFX::HasStroke(bool effectsVisible) const {
  return IsShown(effectsVisible) && rep_->stroke.IsOn();
}

bool CLayerFX::HasBevel(bool effectsVisible) const {
  BevelStyle style;
  return IsShown(effectsVisible) && GetEffectiveBevelStyle(style);
}

bool CLayerFX::GetEffectiveBevelStyle(BevelStyle& style) const {
  // Set before the first return, so the caller receives a style even when the answer is false.
  style = GetBevelStyle();
  if (!rep_->bevel.IsOn()) return false;
  if (style != BevelStyle::kStrokeEmboss) return rep_->bevel.HasShapeStyle();

  switch (GetStrokeStyle()) {
    case StrokeStyle::kOutside:
      style = BevelStyle::kOuterBevel;
      break;
    case StrokeStyle::kInside:
      style = BevelStyle::kInnerBevel;
      break;
    case StrokeStyle::kCenter:
      style = BevelStyle::kEmboss;
      break;
  }
  // A stroke emboss takes its form from the stroke's position, so with the stroke off it doesn't
  // count, even though the bevel is on.
  return rep_->stroke.IsOn();
}

bool CLayerFX::IsCenteredStrokePass() const {
  // A bevel that is on, in any style but these two, rules out the centered pass.
  const bool bevelAllows = !rep_->bevel.IsOn() || GetBevelStyle() == BevelStyle::kEmboss ||
                           GetBevelStyle() == BevelStyle::kStrokeEmboss;
  return rep_->stroke.IsOn() && GetStrokeStyle() == StrokeStyle::kCenter && bevelAllows;
}

bool CLayerFX::FollowsLayerBounds() const {
  return rep_->gradientFill.FollowsLayerBounds() || rep_->stroke.FollowsLayerBounds();
}

void CLayerFX::CollectPatterns(Teluvar::GVPatternList& list) const {
  // Nothing here asks whether an effect is on, so patterns of effects that are off enter the list
  // too.
  for (const Teluvar::GVPatternRef* pattern : PatternsOf(GetRep())) list.AddIfAbsent(*pattern);
}

bool CLayerFX::HasUnresolvedPatterns() const {
  return std::ranges::any_of(PatternsOf(GetRep()), [](const Teluvar::GVPatternRef* pattern) {
    return IsUnresolvedReference(**pattern);
  });
}

void CLayerFX::ResolvePatterns(const Teluvar::GVPatternList& list, const PatternIDMap* idMap) {
  for (size_t slot = 0; slot < PatternsOf(GetRep()).size(); ++slot) {
    // Looked up afresh, since the body is replaced when it is first changed.
    const Teluvar::GVPattern& pattern = **PatternsOf(GetRep())[slot];
    if (!IsUnresolvedReference(pattern)) continue;
    // Edit() waits for a match, so a record with nothing to fill in keeps its shared body. A
    // reference without a match stays as it is, and a later call with another list can still
    // resolve it.
    if (const auto found = FindPattern(pattern.GetID(), list, idMap)) {
      *PatternsOf(Edit())[slot] = found;
    }
  }
}

bool CLayerFX::CanUseInColorSpace(ColorRecordSpace space) const {
  const auto convert = [space](const auto&... paints) {
    return (paints.CanConvertTo(space) && ...);
  };
  // An unresolved pattern matters only if its effect is on and uses it; the bevel's is ignored
  // while useTexture is false. The colors and gradients passed to `convert` are tested whether
  // their effects are on or off.
  const auto lacksPattern = [](const auto& effect, bool usesPattern) {
    return effect.IsOn() && usesPattern && IsUnresolvedReference(*effect.pattern);
  };
  const Rep& rep = *rep_;
  return convert(rep.dropShadow.color, rep.innerShadow.color, rep.bevel.highlightColor,
                 rep.bevel.shadowColor, rep.colorFill.color, rep.satin.color,
                 rep.outerGlow.gradient, rep.innerGlow.gradient) &&
         !lacksPattern(rep.patternFill, true) &&
         !lacksPattern(rep.stroke, rep.stroke.paintType == StrokePaintType::kPattern) &&
         !lacksPattern(rep.bevel, rep.bevel.useTexture);
}

}  // namespace gvf
