// Equals and LooselyEquals of the effect classes. Each class lists its fields once, for both.

#include "color/spaces/rgb_color_space.h"
#include "style/effects/effect_settings.h"

namespace gvf {
namespace {

using Teluvar::Gradient;
using Teluvar::GVPatternRef;

// Compares fields of two effects. A loose comparison looks at colours as RGB pixels, and skips the
// fields that the effect is not using.
template <class Effect>
class Comparison {
 public:
  // Keeps references only, so a comparison must not outlive the two effects it was made from.
  Comparison(const Effect& a, const Effect& b, bool loose) : a_(a), b_(b), loose_(loose) {}

  const Effect& First() const { return a_; }

  // Takes member pointers of any type, including those of a base class that several effects share.
  // The fold stops at the first field that differs, so later fields are not read.
  template <class... Members>
  bool Same(Members... members) const {
    return (SameValue(a_.*members, b_.*members) && ...);
  }

  // `used` matters only in a loose comparison; an exact one compares the fields in any case.
  // Callers first establish that both effects agree on the setting behind `used`, so reading it
  // from the first effect is enough.
  template <class... Members>
  bool SameIfUsed(bool used, Members... members) const {
    return (loose_ && !used) || Same(members...);
  }

 private:
  // Serves the types that have no overload below. For an exact type match the compiler prefers the
  // plain overloads to this template, so colours, gradients and patterns do not end up here.
  template <class Value>
  bool SameValue(const Value& a, const Value& b) const {
    return a == b;
  }
  bool SameValue(const SharedColor& a, const SharedColor& b) const {
    // Two colours stored in different spaces can therefore be loosely equal while the exact
    // comparison tells them apart.
    return loose_ ? a.EqualsInSpace(b, *Teluvar::RGBColorSpace::Instance()) : a == b;
  }
  bool SameValue(const Gradient& a, const Gradient& b) const {
    return loose_ ? a.EqualsInSpace(b, *Teluvar::RGBColorSpace::Instance()) : a == b;
  }
  bool SameValue(const GVPatternRef& a, const GVPatternRef& b) const {
    // Equal references settle the matter without looking at the patterns. Different references may
    // still lead to equal patterns, so the contents decide then: the pixels alone when loose, the
    // whole pattern when exact.
    return a == b || (loose_ ? a->SamePixels(*b) : *a == *b);
  }

  const Effect& a_;
  const Effect& b_;
  const bool loose_;
};

template <class FX>
bool SameLight(const Comparison<FX>& pair) {
  // With the global angle on in both effects, local angles of 30 and 120 are loosely equal,
  // because neither is in use, but they still make the exact comparison fail.
  return pair.Same(&FX::useGlobalAngle) &&
         pair.SameIfUsed(!pair.First().useGlobalAngle, &FX::localLightingAngle);
}

template <class FX>
bool SameShadow(const Comparison<FX>& pair) {
  // The cached offset is left out on purpose: it is derived from angle and distance, and
  // refreshing it must not make two equal effects differ.
  return SameLight(pair) && pair.Same(&FX::color, &FX::blur, &FX::distance, &FX::noise,
                                      &FX::antiAlias, &FX::chokeMatte, &FX::transferSpec);
}

template <class FX>
bool SameGlow(const Comparison<FX>& pair) {
  return pair.Same(&FX::gradient, &FX::blur, &FX::chokeMatte, &FX::shadingNoise, &FX::noise,
                   &FX::glowTechnique, &FX::antiAlias, &FX::inputRange, &FX::transferSpec);
}

bool SameSettings(const Comparison<DropShadowFX>& pair) {
  return SameShadow(pair) && pair.Same(&DropShadowFX::layerConceals);
}

bool SameSettings(const Comparison<InnerShadowFX>& pair) { return SameShadow(pair); }
bool SameSettings(const Comparison<OuterGlowFX>& pair) { return SameGlow(pair); }

bool SameSettings(const Comparison<InnerGlowFX>& pair) {
  return SameGlow(pair) && pair.Same(&InnerGlowFX::innerGlowSource);
}

bool SameSettings(const Comparison<BevelFX>& pair) {
  using FX = BevelFX;
  // The texture switch is compared before the texture's own fields, so a loose comparison of two
  // bevels without texture ignores leftover patterns and scales.
  return SameLight(pair) && pair.Same(&FX::useTexture) &&
         pair.SameIfUsed(pair.First().useTexture, &FX::pattern, &FX::scale, &FX::textureDepth,
                         &FX::align, &FX::invertTexture, &FX::phase) &&
         pair.Same(&FX::shadowMode, &FX::shadowOpacity, &FX::highlightColor, &FX::shadowColor,
                   &FX::blur, &FX::softness, &FX::strengthRatio, &FX::bevelStyle,
                   &FX::bevelTechnique, &FX::bevelDirection, &FX::antiAlias, &FX::antialiasGloss,
                   &FX::useShape, &FX::localLightingAltitude, &FX::inputRange, &FX::mappingShape,
                   &FX::transferSpec);
}

bool SameSettings(const Comparison<SatinFX>& pair) {
  using FX = SatinFX;
  // Satin has no choice between global and local light, so its angle is compared in both modes.
  return pair.Same(&FX::color, &FX::localLightingAngle, &FX::distance, &FX::blur, &FX::invert,
                   &FX::mappingShape, &FX::antiAlias);
}

bool SameSettings(const Comparison<StrokeFX>& pair) {
  using FX = StrokeFX;
  // Both flags come from the first stroke. That is sound because the paint type is compared first,
  // and a difference there ends the comparison before the flags are used.
  const bool usesGradient = pair.First().paintType == StrokePaintType::kGradient;
  const bool usesColor = pair.First().paintType == StrokePaintType::kSolidColor;
  return pair.Same(&FX::paintType, &FX::size, &FX::style) &&
         pair.SameIfUsed(usesGradient, &FX::gradient, &FX::gradientType, &FX::angle, &FX::reverse,
                         &FX::gradientScale, &FX::offset, &FX::align) &&
         pair.SameIfUsed(usesColor, &FX::color) &&
         pair.SameIfUsed(!usesGradient && !usesColor, &FX::pattern, &FX::patternScale, &FX::phase,
                         &FX::linked);
}

bool SameSettings(const Comparison<ColorFillFX>& pair) { return pair.Same(&ColorFillFX::color); }

bool SameSettings(const Comparison<GradientFillFX>& pair) {
  using FX = GradientFillFX;
  return pair.Same(&FX::gradient, &FX::gradientType, &FX::angle, &FX::dither, &FX::reverse,
                   &FX::scale, &FX::offset, &FX::align);
}

bool SameSettings(const Comparison<PatternFillFX>& pair) {
  using FX = PatternFillFX;
  return pair.Same(&FX::pattern, &FX::align, &FX::phase, &FX::scale);
}

template <class FX>
bool Exact(const FX& a, const FX& b) {
  // Being exact, this pair ignores the `used` conditions, so fields that have no visible effect at
  // the moment count as well.
  const Comparison<FX> pair(a, b, false);
  return pair.Same(&FX::state, &FX::opacity, &FX::blendMode) && SameSettings(pair);
}

template <class FX>
bool Loose(const FX& a, const FX& b) {
  // Two inactive effects are equal whatever their settings, and an active one never equals an
  // inactive one. Past this line both are active, which is why the state itself is not compared
  // below.
  if (!a.IsActive() || !b.IsActive()) return a.IsActive() == b.IsActive();
  const Comparison<FX> pair(a, b, true);
  return pair.Same(&FX::opacity, &FX::blendMode) && SameSettings(pair);
}

}  // namespace

// The pairs from here on differ only in their type, which selects the matching SameSettings
// overload. A new effect class needs such an overload before either function compiles for it.
bool DropShadowFX::Equals(const DropShadowFX& other) const { return Exact(*this, other); }
bool DropShadowFX::LooselyEquals(const DropShadowFX& other) const { return Loose(*this, other); }

bool InnerShadowFX::Equals(const InnerShadowFX& other) const { return Exact(*this, other); }
bool InnerShadowFX::LooselyEquals(const InnerShadowFX& other) const { return Loose(*this, other); }

bool OuterGlowFX::Equals(const OuterGlowFX& other) const { return Exact(*this, other); }
bool OuterGlowFX::LooselyEquals(const OuterGlowFX& other) const { return Loose(*this, other); }

bool InnerGlowFX::Equals(const InnerGlowFX& other) const { return Exact(*this, other); }
bool InnerGlowFX::LooselyEquals(const InnerGlowFX& other) const { return Loose(*this, other); }

bool BevelFX::Equals(const BevelFX& other) const { return Exact(*this, other); }
bool BevelFX::LooselyEquals(const BevelFX& other) const { return Loose(*this, other); }

bool SatinFX::Equals(const SatinFX& other) const { return Exact(*this, other); }
bool SatinFX::LooselyEquals(const SatinFX& other) const { return Loose(*this, other); }

bool StrokeFX::Equals(const StrokeFX& other) const { return Exact(*this, other); }
bool StrokeFX::LooselyEquals(const StrokeFX& other) const { return Loose(*this, other); }

bool ColorFillFX::Equals(const ColorFillFX& other) const { return Exact(*this, other); }
bool ColorFillFX::LooselyEquals(const ColorFillFX& other) const { return Loose(*this, other); }

bool GradientFillFX::Equals(const GradientFillFX& other) const { return Exact(*this, other); }
bool GradientFillFX::LooselyEquals(const GradientFillFX& other) const {
  return Loose(*this, other);
}

bool PatternFillFX::Equals(const PatternFillFX& other) const { return Exact(*this, other); }
bool PatternFillFX::LooselyEquals(const PatternFillFX& other) const { return Loose(*this, other); }

}  // namespace gvf
