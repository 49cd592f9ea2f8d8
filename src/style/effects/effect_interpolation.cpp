/*
 * Produces the effects of a frame that lies between two others, for animation. The result starts
 * as a copy of the first frame and is changed in place, one effect at a time, toward the second.
 * An effect that is on in both frames has its settings blended; one that is on in a single frame
 * keeps that frame's settings and only fades in or out. Settings that cannot be mixed, such as two
 * different paint types, stay as they are in the first frame.
 */
#include "style/effects/effect_interpolation.h"

#include <type_traits>

#include "style/effects/gradient_interpolation.h"
#include "style/effects/value_interpolation.h"

namespace gvf {
namespace {

// Moves the settings of an effect, which start as those of the first frame, toward the second's.
// Numbers are stored as the record's setters would store them.
class Tween {
 public:
  Tween(double t, EffectLight lightA, EffectLight lightB)
      : t_(t), lightA_(lightA), lightB_(lightB) {}

  template <class Effect>
  void Apply(Effect& effect, const Effect& b) const {
    // Has to be read before Assign, which replaces the effect's settings with those of the second
    // frame.
    const bool onInA = effect.IsOn();
    if (!onInA && !b.IsOn()) return;
    // The effect appears between the frames, so it takes its look from the second frame, and its
    // opacity below starts from 0.
    if (!onInA) effect.Assign(b);

    const auto fade = [&](uint8_t Effect::*opacity) {
      // A frame in which the effect is off counts as opacity 0, whatever value it has stored, so
      // the effect fades instead of popping in or out.
      effect.*opacity = InterpolateByte(onInA ? effect.*opacity : 0, b.IsOn() ? b.*opacity : 0, t_);
    };
    fade(&Effect::opacity);
    // The shadow of a bevel has an opacity of its own and would otherwise stay at full strength
    // while the highlight fades.
    if constexpr (std::is_same_v<Effect, BevelFX>) fade(&BevelFX::shadowOpacity);

    if (onInA && b.IsOn()) Settings(effect, b);
  }

 private:
  // Drop and inner shadows both arrive here through their common base, so settings that only one
  // of them has are not blended.
  void Settings(ShadowFX& shadow, const ShadowFX& b) const {
    Blend(shadow.color, b.color);
    Blend(shadow.blur, b.blur, kEffectBlurRange);
    Blend(shadow.distance, b.distance, kEffectDistanceRange);
    Blend(shadow.chokeMatte, b.chokeMatte);
    // Must come before the next line, because it reads the first frame's useGlobalAngle from the
    // very object that is being changed.
    BlendLight(shadow, b, &ShadowFX::localLightingAngle, &EffectLight::angle);
    // The result follows the global light only if both frames do. Otherwise it uses the local
    // angle that was just blended from the angles really in use.
    shadow.useGlobalAngle = shadow.useGlobalAngle && b.useGlobalAngle;
    // Truncated, unlike the noise of a glow.
    shadow.noise = SaturateCast<uint8_t>(InterpolateNumber(shadow.noise, b.noise, t_));
    Blend(shadow.transferSpec, b.transferSpec);
  }

  void Settings(GlowFX& glow, const GlowFX& b) const {
    Blend(glow.gradient, b.gradient);
    Blend(glow.blur, b.blur, kEffectBlurRange);
    Blend(glow.chokeMatte, b.chokeMatte);
    Blend(glow.shadingNoise, b.shadingNoise);
    Blend(glow.noise, b.noise);
    Blend(glow.inputRange, b.inputRange);
    Blend(glow.transferSpec, b.transferSpec);
  }

  void Settings(BevelFX& bevel, const BevelFX& b) const {
    Blend(bevel.highlightColor, b.highlightColor);
    Blend(bevel.shadowColor, b.shadowColor);
    Blend(bevel.blur, b.blur, kEffectBlurRange);
    Blend(bevel.softness, b.softness);
    Blend(bevel.strengthRatio, b.strengthRatio, kBevelStrengthRange);
    BlendLight(bevel, b, &BevelFX::localLightingAngle, &EffectLight::angle);
    BlendLight(bevel, b, &BevelFX::localLightingAltitude, &EffectLight::altitude);
    // Comes after both the angle and the altitude, since each of them still needs the first
    // frame's flag.
    bevel.useGlobalAngle = bevel.useGlobalAngle && b.useGlobalAngle;
    Blend(bevel.transferSpec, b.transferSpec);
    Blend(bevel.mappingShape, b.mappingShape);
    Blend(bevel.inputRange, b.inputRange);
    Blend(bevel.phase, b.phase);
    Blend(bevel.scale, b.scale);
    Blend(bevel.textureDepth, b.textureDepth);
  }

  void Settings(SatinFX& satin, const SatinFX& b) const {
    Blend(satin.color, b.color);
    // Satin has only its local angle, so there is no choice of light to make here.
    satin.localLightingAngle =
        LightAngle(FixedAsDouble(satin.localLightingAngle), FixedAsDouble(b.localLightingAngle));
    Blend(satin.distance, b.distance, kEffectDistanceRange);
    Blend(satin.blur, b.blur, kSatinBlurRange);
    Blend(satin.mappingShape, b.mappingShape);
  }

  void Settings(StrokeFX& stroke, const StrokeFX& b) const {
    // Blends whole pixels and drops the fraction, so a stroke going from 3 to 6 pixels is 4 wide
    // halfway.
    const double pixels = InterpolateNumber(FixedToLong(stroke.size), FixedToLong(b.size), t_);
    stroke.size = LongToFixed(SaturateCast<int16_t>(pixels));
    // A gradient cannot turn gradually into a colour or a pattern, so only the size moves and the
    // paint stays that of the first frame.
    if (stroke.paintType != b.paintType) return;
    switch (stroke.paintType) {
      case StrokePaintType::kGradient:
        BlendGradientPaint(stroke, b, &StrokeFX::gradientScale);
        break;
      case StrokePaintType::kSolidColor:
        Blend(stroke.color, b.color);
        break;
      case StrokePaintType::kPattern:
        Blend(stroke.patternScale, b.patternScale);
        // The phase is blended only when both frames have the same link setting; otherwise it
        // stays as in the first frame.
        if (stroke.linked == b.linked) Blend(stroke.phase, b.phase);
        break;
    }
  }

  void Settings(ColorFillFX& fill, const ColorFillFX& b) const { Blend(fill.color, b.color); }

  void Settings(GradientFillFX& fill, const GradientFillFX& b) const {
    BlendGradientPaint(fill, b, &GradientFillFX::scale);
  }

  void Settings(PatternFillFX& fill, const PatternFillFX& b) const {
    if (fill.align == b.align) Blend(fill.phase, b.phase);
    Blend(fill.scale, b.scale);
  }

  template <class Effect>
  void BlendGradientPaint(Effect& effect, const Effect& b, Fixed Effect::*scale) const {
    // With different gradient types nothing is blended, not even angle or scale, which keeps the
    // first frame's gradient consistent in itself.
    if (effect.gradientType != b.gradientType) return;
    Blend(effect.gradient, b.gradient);
    Blend(effect.*scale, b.*scale);
    effect.angle = InterpolateAngle(effect.angle, b.angle, t_);
    if (effect.align == b.align) Blend(effect.offset, b.offset);
  }

  // Blends the angles at which the two frames are really lit.
  template <class Effect>
  void BlendLight(Effect& effect, const Effect& b, Fixed Effect::*local,
                  int32_t EffectLight::*global) const {
    // Picks the angle or altitude that a frame really uses. If the first frame follows a global
    // light of 120 degrees and the second has its own 30, the blend runs from 120 to 30 and
    // ignores the first one's unused local value.
    const auto inUse = [&](const Effect& frame, const EffectLight& light) -> double {
      return frame.useGlobalAngle ? light.*global : FixedAsDouble(frame.*local);
    };
    // `effect` still holds the first frame's values at this point, so it is paired with the first
    // frame's light.
    effect.*local = LightAngle(inUse(effect, lightA_), inUse(b, lightB_));
  }

  Fixed LightAngle(double a, double b) const {
    return kEffectAngleRange.ToSetting(InterpolateAngle(a, b, t_));
  }

  double Number(Fixed a, Fixed b) const {
    return InterpolateNumber(FixedAsDouble(a), FixedAsDouble(b), t_);
  }

  void Blend(Fixed& a, Fixed b) const { a = DoubleToFixed(Number(a, b)); }
  // For settings with a limited range; the range also decides how the blended number is stored.
  void Blend(Fixed& a, Fixed b, SettingRange range) const { a = range.ToSetting(Number(a, b)); }
  void Blend(uint8_t& a, uint8_t b) const { a = InterpolateByte(a, b, t_); }
  void Blend(DoublePoint& a, DoublePoint b) const { a = InterpolatePoint(a, b, t_); }
  void Blend(SharedColor& a, const SharedColor& b) const { a = InterpolateColor(a, b, t_); }
  void Blend(Contour& a, const Contour& b) const { a = b.Interpolate(a, t_); }
  void Blend(Teluvar::Gradient& a, const Teluvar::Gradient& b) const {
    a = InterpolateGradient(a, b, t_);
  }

  const double t_;
  const EffectLight lightA_;
  const EffectLight lightB_;
};

}  // namespace

CLayerFX InterpolateLayerFX(const CLayerFX& a, const CLayerFX& b, double t, EffectLight lightA,
                            EffectLight lightB) {
  CLayerFX result = a;
  // Gives the result a record of its own, so the changes below do not reach the first frame, which
  // it was copied from.
  LayerFXRep& rep = result.MakeUnique();
  // On if either frame has it on, so that effects can fade toward a frame in which they are
  // switched off as a whole.
  rep.masterSwitch = a.GetMasterSwitch() || b.GetMasterSwitch();

  const Tween tween(t, lightA, lightB);
  // The member pointer selects the same effect in both records, which keeps the two sides paired
  // by type.
  LayerFXRep::ForEachEffect(
      [&](EffectIndex, auto member) { tween.Apply(rep.*member, b.GetRep().*member); });
  // Called last, when the tween has finished replacing gradients in the record.
  rep.ResolveGradients();
  return result;
}

}  // namespace gvf
