/*
 * Gives typed access to the effect settings of a layer, through a handle on a body that copies of
 * the record share. Getters read straight from rep_; setters go through Edit(), which copies a
 * shared body before the write, so the other records keep their values. Many measures are stored
 * as Fixed but cross this interface as doubles, and the setters apply a range on the way in where
 * the setting has one. Gradient setters and the stroke's paint type then run ResolveGradients on
 * the body, and pattern setters refuse null. Setting a value does not turn its effect on; states
 * are changed through CLayerFX.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/auto_ref.h"
#include "style/effects/layer_fx_rep.h"

namespace gvf {

// The part of CLayerFX that reads and changes single settings. A setter leaves the records that
// shared the body as they are, keeps to the setting's range if it has one, and truncates to 16.16.
// References last until the record is next changed.
class LayerFXFields {
  using Gradient = Teluvar::Gradient;
  using GradientStyle = Teluvar::GradientStyle;
  using GVPatternRef = Teluvar::GVPatternRef;

 public:
  // The switch lies beside the effects in the body, so turning it off leaves their states and
  // settings in place, and turning it on brings them back.
  bool GetMasterSwitch() const { return rep_->masterSwitch; }
  // Setters do not compare with the old value. Storing the value that is already there still ends
  // the sharing of the body, so a default-built record would then no longer equal the object that
  // Empty returns.
  void SetMasterSwitch(bool on) { Edit().masterSwitch = on; }

  // --- Drop shadow

  BlendMode GetDropShadowBlendMode() const { return rep_->dropShadow.blendMode; }
  void SetDropShadowBlendMode(BlendMode mode) { Edit().dropShadow.blendMode = mode; }
  uint8_t GetDropShadowOpacity() const { return rep_->dropShadow.opacity; }
  // Nothing is clamped here. The parameter type alone bounds the value, so an int of 300 would
  // arrive as 44. The same goes for the other uint8_t settings.
  void SetDropShadowOpacity(uint8_t value) { Edit().dropShadow.opacity = value; }
  // If the next setter has to copy a shared body, this reference goes on pointing into the old
  // body, which then only the other records keep alive.
  const SharedColor& GetDropShadowColor() const { return rep_->dropShadow.color; }
  void SetDropShadowColor(const SharedColor& color) { Edit().dropShadow.color = color; }
  double GetDropShadowBlur() const { return FixedAsDouble(rep_->dropShadow.blur); }
  void SetDropShadowBlur(double pixels) {
    // Both shadows, both glows and the bevel share this range; the satin has one of its own.
    Edit().dropShadow.blur = kEffectBlurRange.ToSetting(pixels);
  }
  bool GetDropShadowUseGlobalAngle() const { return rep_->dropShadow.useGlobalAngle; }
  // Leaves the local angle untouched, so switching the flag off again finds the angle that was set
  // before.
  void SetDropShadowUseGlobalAngle(bool on) { Edit().dropShadow.useGlobalAngle = on; }
  double GetDropShadowLocalLightingAngle() const {
    return FixedAsDouble(rep_->dropShadow.localLightingAngle);
  }
  void SetDropShadowLocalLightingAngle(double degrees) {
    Edit().dropShadow.localLightingAngle = kEffectAngleRange.ToSetting(degrees);
  }
  double GetDropShadowDistance() const { return FixedAsDouble(rep_->dropShadow.distance); }
  void SetDropShadowDistance(double pixels) {
    // Writes the distance only, not the cached offset that follows from it. After a new distance
    // or angle, UpdateEffectOffsets must run before GetDropShadowBounds, which works from the
    // cache.
    Edit().dropShadow.distance = kEffectDistanceRange.ToSetting(pixels);
  }
  uint8_t GetDropShadowNoise() const { return rep_->dropShadow.noise; }
  void SetDropShadowNoise(uint8_t value) { Edit().dropShadow.noise = value; }
  bool GetDropShadowAntiAlias() const { return rep_->dropShadow.antiAlias; }
  void SetDropShadowAntiAlias(bool on) { Edit().dropShadow.antiAlias = on; }
  double GetDropShadowChokeMatte() const { return FixedAsDouble(rep_->dropShadow.chokeMatte); }
  void SetDropShadowChokeMatte(double percent) {
    // No range applies to this percentage, but truncation does: 33.3 is 2182348.8 / 65536, is
    // stored as 2182348 and reads back as about 33.29999. Do not compare a getter's result with
    // the value passed in for exact equality.
    Edit().dropShadow.chokeMatte = DoubleToFixed(percent);
  }
  const Contour& GetDropShadowTransferSpec() const { return rep_->dropShadow.transferSpec; }
  void SetDropShadowTransferSpec(const Contour& curve) { Edit().dropShadow.transferSpec = curve; }
  bool GetDropShadowLayerConceals() const { return rep_->dropShadow.layerConceals; }
  // This flag decides which pass the shadow belongs to: with it on, the shadow counts for
  // HasBehindEffects, with it off, for HasUnconcealedShadow.
  void SetDropShadowLayerConceals(bool on) { Edit().dropShadow.layerConceals = on; }

  // --- Inner shadow

  BlendMode GetInnerShadowBlendMode() const { return rep_->innerShadow.blendMode; }
  // The inner shadow has the drop shadow's settings except layerConceals. They lie in a structure
  // of their own, so a change to one shadow does not reach the other.
  void SetInnerShadowBlendMode(BlendMode mode) { Edit().innerShadow.blendMode = mode; }
  uint8_t GetInnerShadowOpacity() const { return rep_->innerShadow.opacity; }
  void SetInnerShadowOpacity(uint8_t value) { Edit().innerShadow.opacity = value; }
  const SharedColor& GetInnerShadowColor() const { return rep_->innerShadow.color; }
  void SetInnerShadowColor(const SharedColor& color) { Edit().innerShadow.color = color; }
  double GetInnerShadowBlur() const { return FixedAsDouble(rep_->innerShadow.blur); }
  void SetInnerShadowBlur(double pixels) {
    Edit().innerShadow.blur = kEffectBlurRange.ToSetting(pixels);
  }
  bool GetInnerShadowUseGlobalAngle() const { return rep_->innerShadow.useGlobalAngle; }
  void SetInnerShadowUseGlobalAngle(bool on) { Edit().innerShadow.useGlobalAngle = on; }
  double GetInnerShadowLocalLightingAngle() const {
    return FixedAsDouble(rep_->innerShadow.localLightingAngle);
  }
  void SetInnerShadowLocalLightingAngle(double degrees) {
    Edit().innerShadow.localLightingAngle = kEffectAngleRange.ToSetting(degrees);
  }
  double GetInnerShadowDistance() const { return FixedAsDouble(rep_->innerShadow.distance); }
  void SetInnerShadowDistance(double pixels) {
    // GetInnerShadowBounds also reads a cached offset, so the order given for the drop shadow's
    // distance holds here too.
    Edit().innerShadow.distance = kEffectDistanceRange.ToSetting(pixels);
  }
  uint8_t GetInnerShadowNoise() const { return rep_->innerShadow.noise; }
  void SetInnerShadowNoise(uint8_t value) { Edit().innerShadow.noise = value; }
  bool GetInnerShadowAntiAlias() const { return rep_->innerShadow.antiAlias; }
  void SetInnerShadowAntiAlias(bool on) { Edit().innerShadow.antiAlias = on; }
  double GetInnerShadowChokeMatte() const { return FixedAsDouble(rep_->innerShadow.chokeMatte); }
  void SetInnerShadowChokeMatte(double percent) {
    Edit().innerShadow.chokeMatte = DoubleToFixed(percent);
  }
  const Contour& GetInnerShadowTransferSpec() const { return rep_->innerShadow.transferSpec; }
  void SetInnerShadowTransferSpec(const Contour& curve) { Edit().innerShadow.transferSpec = curve; }

  // --- Outer glow

  BlendMode GetOuterGlowBlendMode() const { return rep_->outerGlow.blendMode; }
  void SetOuterGlowBlendMode(BlendMode mode) { Edit().outerGlow.blendMode = mode; }
  uint8_t GetOuterGlowOpacity() const { return rep_->outerGlow.opacity; }
  void SetOuterGlowOpacity(uint8_t value) { Edit().outerGlow.opacity = value; }
  const Gradient& GetOuterGlowGradient() const { return rep_->outerGlow.gradient; }
  void SetOuterGlowGradient(const Gradient& gradient) {
    // The gradient's colour kinds are resolved at once only if the outer glow is on. Otherwise the
    // gradient stays as given until a later ResolveGradients finds the effect on.
    SetAndResolve(Edit().outerGlow.gradient, gradient);
  }
  // Returned by value, unlike the colours that have a field of their own, so it outlives later
  // changes to the record. Of a gradient with several colours it tells only the first.
  SharedColor GetOuterGlowColor() const { return rep_->outerGlow.gradient.GetFirstColor(); }
  // A glow has no colour field. The colour is turned into a gradient that replaces the present
  // one, so a gradient that is to be restored later must be read and copied first.
  void SetOuterGlowColor(const SharedColor& color) { Edit().outerGlow.gradient = Gradient(color); }
  double GetOuterGlowBlur() const { return FixedAsDouble(rep_->outerGlow.blur); }
  void SetOuterGlowBlur(double pixels) {
    Edit().outerGlow.blur = kEffectBlurRange.ToSetting(pixels);
  }
  double GetOuterGlowChokeMatte() const { return FixedAsDouble(rep_->outerGlow.chokeMatte); }
  void SetOuterGlowChokeMatte(double percent) {
    Edit().outerGlow.chokeMatte = DoubleToFixed(percent);
  }
  uint8_t GetOuterGlowShadingNoise() const { return rep_->outerGlow.shadingNoise; }
  // Separate from the noise setting below; changing one leaves the other as it is.
  void SetOuterGlowShadingNoise(uint8_t value) { Edit().outerGlow.shadingNoise = value; }
  uint8_t GetOuterGlowNoise() const { return rep_->outerGlow.noise; }
  void SetOuterGlowNoise(uint8_t value) { Edit().outerGlow.noise = value; }
  MatteTechnique GetOuterGlowGlowTechnique() const { return rep_->outerGlow.glowTechnique; }
  void SetOuterGlowGlowTechnique(MatteTechnique technique) {
    Edit().outerGlow.glowTechnique = technique;
  }
  bool GetOuterGlowAntiAlias() const { return rep_->outerGlow.antiAlias; }
  void SetOuterGlowAntiAlias(bool on) { Edit().outerGlow.antiAlias = on; }
  const Contour& GetOuterGlowTransferSpec() const { return rep_->outerGlow.transferSpec; }
  void SetOuterGlowTransferSpec(const Contour& curve) { Edit().outerGlow.transferSpec = curve; }
  uint8_t GetOuterGlowInputRange() const { return rep_->outerGlow.inputRange; }
  void SetOuterGlowInputRange(uint8_t value) { Edit().outerGlow.inputRange = value; }

  // --- Inner glow

  BlendMode GetInnerGlowBlendMode() const { return rep_->innerGlow.blendMode; }
  void SetInnerGlowBlendMode(BlendMode mode) { Edit().innerGlow.blendMode = mode; }
  uint8_t GetInnerGlowOpacity() const { return rep_->innerGlow.opacity; }
  void SetInnerGlowOpacity(uint8_t value) { Edit().innerGlow.opacity = value; }
  const Gradient& GetInnerGlowGradient() const { return rep_->innerGlow.gradient; }
  void SetInnerGlowGradient(const Gradient& gradient) {
    SetAndResolve(Edit().innerGlow.gradient, gradient);
  }
  SharedColor GetInnerGlowColor() const { return rep_->innerGlow.gradient.GetFirstColor(); }
  // As with the outer glow, this overwrites the whole gradient and not just its first colour.
  void SetInnerGlowColor(const SharedColor& color) { Edit().innerGlow.gradient = Gradient(color); }
  double GetInnerGlowBlur() const { return FixedAsDouble(rep_->innerGlow.blur); }
  void SetInnerGlowBlur(double pixels) {
    Edit().innerGlow.blur = kEffectBlurRange.ToSetting(pixels);
  }
  double GetInnerGlowChokeMatte() const { return FixedAsDouble(rep_->innerGlow.chokeMatte); }
  void SetInnerGlowChokeMatte(double percent) {
    Edit().innerGlow.chokeMatte = DoubleToFixed(percent);
  }
  uint8_t GetInnerGlowShadingNoise() const { return rep_->innerGlow.shadingNoise; }
  void SetInnerGlowShadingNoise(uint8_t value) { Edit().innerGlow.shadingNoise = value; }
  uint8_t GetInnerGlowNoise() const { return rep_->innerGlow.noise; }
  void SetInnerGlowNoise(uint8_t value) { Edit().innerGlow.noise = value; }
  MatteTechnique GetInnerGlowGlowTechnique() const { return rep_->innerGlow.glowTechnique; }
  void SetInnerGlowGlowTechnique(MatteTechnique technique) {
    Edit().innerGlow.glowTechnique = technique;
  }
  bool GetInnerGlowAntiAlias() const { return rep_->innerGlow.antiAlias; }
  void SetInnerGlowAntiAlias(bool on) { Edit().innerGlow.antiAlias = on; }
  const Contour& GetInnerGlowTransferSpec() const { return rep_->innerGlow.transferSpec; }
  void SetInnerGlowTransferSpec(const Contour& curve) { Edit().innerGlow.transferSpec = curve; }
  uint8_t GetInnerGlowInputRange() const { return rep_->innerGlow.inputRange; }
  void SetInnerGlowInputRange(uint8_t value) { Edit().innerGlow.inputRange = value; }
  bool GetInnerGlowSource() const { return rep_->innerGlow.innerGlowSource; }
  // The one setting here that the outer glow does not have.
  void SetInnerGlowSource(bool on) { Edit().innerGlow.innerGlowSource = on; }

  // --- Bevel and emboss

  BlendMode GetBevelHighlightMode() const { return rep_->bevel.blendMode; }
  // The bevel blends twice. Its highlight uses the blendMode and opacity fields, which carry the
  // same names as in the other effects, while its shadow has shadowMode and shadowOpacity.
  void SetBevelHighlightMode(BlendMode mode) { Edit().bevel.blendMode = mode; }
  uint8_t GetBevelHighlightOpacity() const { return rep_->bevel.opacity; }
  void SetBevelHighlightOpacity(uint8_t value) { Edit().bevel.opacity = value; }
  BlendMode GetBevelShadowMode() const { return rep_->bevel.shadowMode; }
  void SetBevelShadowMode(BlendMode mode) { Edit().bevel.shadowMode = mode; }
  uint8_t GetBevelShadowOpacity() const { return rep_->bevel.shadowOpacity; }
  void SetBevelShadowOpacity(uint8_t value) { Edit().bevel.shadowOpacity = value; }
  const SharedColor& GetBevelHighlightColor() const { return rep_->bevel.highlightColor; }
  void SetBevelHighlightColor(const SharedColor& color) { Edit().bevel.highlightColor = color; }
  const SharedColor& GetBevelShadowColor() const { return rep_->bevel.shadowColor; }
  void SetBevelShadowColor(const SharedColor& color) { Edit().bevel.shadowColor = color; }
  double GetBevelBlur() const { return FixedAsDouble(rep_->bevel.blur); }
  // The range bounds what is stored. GetBevelReach limits the value once more for rendering, which
  // also covers values written past the setters through MakeUnique.
  void SetBevelBlur(double pixels) { Edit().bevel.blur = kEffectBlurRange.ToSetting(pixels); }
  double GetBevelSoftness() const { return FixedAsDouble(rep_->bevel.softness); }
  // Converted without a range, so the caller must keep to what 16.16 can hold, which is less than
  // 32768 in size.
  void SetBevelSoftness(double pixels) { Edit().bevel.softness = DoubleToFixed(pixels); }
  bool GetBevelUseGlobalAngle() const { return rep_->bevel.useGlobalAngle; }
  void SetBevelUseGlobalAngle(bool on) { Edit().bevel.useGlobalAngle = on; }
  double GetBevelLocalLightingAngle() const {
    return FixedAsDouble(rep_->bevel.localLightingAngle);
  }
  void SetBevelLocalLightingAngle(double degrees) {
    Edit().bevel.localLightingAngle = kEffectAngleRange.ToSetting(degrees);
  }
  double GetBevelStrengthRatio() const { return FixedAsDouble(rep_->bevel.strengthRatio); }
  void SetBevelStrengthRatio(double percent) {
    Edit().bevel.strengthRatio = kBevelStrengthRange.ToSetting(percent);
  }
  BevelStyle GetBevelStyle() const { return rep_->bevel.bevelStyle; }
  // The style also changes how far the bevel reaches, since GetBevelReach halves the size for some
  // styles. A stroke emboss depends on the stroke as well: GetEffectiveBevelStyle needs the stroke
  // to be there and replaces the style by one that fits its position.
  void SetBevelStyle(BevelStyle style) { Edit().bevel.bevelStyle = style; }
  MatteTechnique GetBevelTechnique() const { return rep_->bevel.bevelTechnique; }
  void SetBevelTechnique(MatteTechnique technique) { Edit().bevel.bevelTechnique = technique; }
  bool GetBevelDirection() const { return rep_->bevel.bevelDirection; }
  void SetBevelDirection(bool on) { Edit().bevel.bevelDirection = on; }
  bool GetBevelAntiAlias() const { return rep_->bevel.antiAlias; }
  void SetBevelAntiAlias(bool on) { Edit().bevel.antiAlias = on; }
  bool GetBevelAntialiasGloss() const { return rep_->bevel.antialiasGloss; }
  void SetBevelAntialiasGloss(bool on) { Edit().bevel.antialiasGloss = on; }
  bool GetBevelUseShape() const { return rep_->bevel.useShape; }
  void SetBevelUseShape(bool on) { Edit().bevel.useShape = on; }
  double GetBevelLocalLightingAltitude() const {
    return FixedAsDouble(rep_->bevel.localLightingAltitude);
  }
  void SetBevelLocalLightingAltitude(double degrees) {
    // The altitude is kept to the same range as the lighting angles, not to a narrower one.
    Edit().bevel.localLightingAltitude = kEffectAngleRange.ToSetting(degrees);
  }
  const Contour& GetBevelMappingShape() const { return rep_->bevel.mappingShape; }
  // Does not touch useShape. The curve can be set while the flag is off and is still there when it
  // goes on.
  void SetBevelMappingShape(const Contour& curve) { Edit().bevel.mappingShape = curve; }
  const Contour& GetBevelTransferSpec() const { return rep_->bevel.transferSpec; }
  void SetBevelTransferSpec(const Contour& curve) { Edit().bevel.transferSpec = curve; }
  uint8_t GetBevelInputRange() const { return rep_->bevel.inputRange; }
  void SetBevelInputRange(uint8_t value) { Edit().bevel.inputRange = value; }
  const GVPatternRef& GetBevelPattern() const { return rep_->bevel.pattern; }
  // Likewise independent of useTexture. Even with the texture off the pattern stays in the record,
  // and CollectPatterns gathers patterns whatever the states of the effects.
  void SetBevelPattern(const GVPatternRef& pattern) { SetPattern(Edit().bevel.pattern, pattern); }
  bool GetBevelUseTexture() const { return rep_->bevel.useTexture; }
  void SetBevelUseTexture(bool on) { Edit().bevel.useTexture = on; }
  bool GetBevelAlign() const { return rep_->bevel.align; }
  void SetBevelAlign(bool on) { Edit().bevel.align = on; }
  bool GetBevelInvertTexture() const { return rep_->bevel.invertTexture; }
  void SetBevelInvertTexture(bool on) { Edit().bevel.invertTexture = on; }
  DoublePoint GetBevelPhase() const { return rep_->bevel.phase; }
  // Points are stored as given, with neither a range nor the truncation to 16.16, so they read
  // back exactly.
  void SetBevelPhase(DoublePoint point) { Edit().bevel.phase = point; }
  double GetBevelScale() const { return FixedAsDouble(rep_->bevel.scale); }
  // The field holds the percentage itself and not a ratio: 100 becomes 6553600, which is 100.0 in
  // 16.16. Code that needs a factor has to divide by 100.
  void SetBevelScale(double percent) { Edit().bevel.scale = DoubleToFixed(percent); }
  double GetBevelTextureDepth() const { return FixedAsDouble(rep_->bevel.textureDepth); }
  void SetBevelTextureDepth(double percent) { Edit().bevel.textureDepth = DoubleToFixed(percent); }

  // --- Satin

  BlendMode GetSatinBlendMode() const { return rep_->satin.blendMode; }
  void SetSatinBlendMode(BlendMode mode) { Edit().satin.blendMode = mode; }
  uint8_t GetSatinOpacity() const { return rep_->satin.opacity; }
  void SetSatinOpacity(uint8_t value) { Edit().satin.opacity = value; }
  const SharedColor& GetSatinColor() const { return rep_->satin.color; }
  void SetSatinColor(const SharedColor& color) { Edit().satin.color = color; }
  double GetSatinLocalLightingAngle() const {
    return FixedAsDouble(rep_->satin.localLightingAngle);
  }
  void SetSatinLocalLightingAngle(double degrees) {
    // Unlike the shadows and the bevel, the satin has no accessor for a global angle flag. Its
    // cached offset is not renewed here, so UpdateEffectOffsets must run before GetSatinBounds.
    Edit().satin.localLightingAngle = kEffectAngleRange.ToSetting(degrees);
  }
  double GetSatinDistance() const { return FixedAsDouble(rep_->satin.distance); }
  void SetSatinDistance(double pixels) {
    Edit().satin.distance = kEffectDistanceRange.ToSetting(pixels);
  }
  double GetSatinBlur() const { return FixedAsDouble(rep_->satin.blur); }
  void SetSatinBlur(double pixels) { Edit().satin.blur = kSatinBlurRange.ToSetting(pixels); }
  bool GetSatinInvert() const { return rep_->satin.invert; }
  void SetSatinInvert(bool on) { Edit().satin.invert = on; }
  bool GetSatinAntiAlias() const { return rep_->satin.antiAlias; }
  void SetSatinAntiAlias(bool on) { Edit().satin.antiAlias = on; }
  const Contour& GetSatinMappingShape() const { return rep_->satin.mappingShape; }
  void SetSatinMappingShape(const Contour& curve) { Edit().satin.mappingShape = curve; }

  // --- Stroke

  BlendMode GetStrokeBlendMode() const { return rep_->stroke.blendMode; }
  void SetStrokeBlendMode(BlendMode mode) { Edit().stroke.blendMode = mode; }
  uint8_t GetStrokeOpacity() const { return rep_->stroke.opacity; }
  void SetStrokeOpacity(uint8_t value) { Edit().stroke.opacity = value; }
  // The interface deals in whole pixels although the field is Fixed, so a fraction written by
  // other means does not show here.
  int32_t GetStrokeSize() const { return FixedToLong(rep_->stroke.size); }
  void SetStrokeSize(int32_t pixels) {
    // The cast comes first because 16.16 has 16 bits for the whole part. 40000 becomes 32767,
    // whose Fixed form 2147418112 still fits in 32 bits; 40000 times 65536 would not. Negative
    // sizes are not raised to zero.
    Edit().stroke.size = LongToFixed(SaturateCast<int16_t>(pixels));
  }
  StrokeStyle GetStrokeStyle() const { return rep_->stroke.style; }
  // A centred stroke also affects the bevel: under a stroke emboss, GetBevelReach then counts only
  // half of the bevel's size.
  void SetStrokeStyle(StrokeStyle style) { Edit().stroke.style = style; }
  StrokePaintType GetStrokePaintType() const { return rep_->stroke.paintType; }
  // Resolving is needed here although no gradient changes. ResolveGradients skips the stroke's
  // gradient under any other paint type, so one that was set earlier may still be unresolved when
  // the type becomes kGradient.
  void SetStrokePaintType(StrokePaintType type) { SetAndResolve(Edit().stroke.paintType, type); }
  const Gradient& GetStrokeGradient() const { return rep_->stroke.gradient; }
  void SetStrokeGradient(const Gradient& gradient) {
    // Resolved now only if the stroke is on and its paint type is kGradient. Setting a gradient
    // does not change the paint type.
    SetAndResolve(Edit().stroke.gradient, gradient);
  }
  const SharedColor& GetStrokeColor() const { return rep_->stroke.color; }
  // Colour, gradient and pattern are stored side by side. Setting one keeps the other two, and the
  // paint type has to be set separately.
  void SetStrokeColor(const SharedColor& color) { Edit().stroke.color = color; }
  GradientStyle GetStrokeGradientType() const { return rep_->stroke.gradientType; }
  void SetStrokeGradientType(GradientStyle type) { Edit().stroke.gradientType = type; }
  double GetStrokeAngle() const { return rep_->stroke.angle; }
  // Stored as given, without the kEffectAngleRange that the lighting angles keep to, so 450 is not
  // brought down to 90.
  void SetStrokeAngle(double degrees) { Edit().stroke.angle = degrees; }
  bool GetStrokeReverse() const { return rep_->stroke.reverse; }
  void SetStrokeReverse(bool on) { Edit().stroke.reverse = on; }
  const GVPatternRef& GetStrokePattern() const { return rep_->stroke.pattern; }
  void SetStrokePattern(const GVPatternRef& pattern) { SetPattern(Edit().stroke.pattern, pattern); }
  double GetStrokePatternScale() const { return FixedAsDouble(rep_->stroke.patternScale); }
  void SetStrokePatternScale(double percent) {
    // Pattern and gradient have separate scales, so each keeps its own when the paint type
    // changes.
    Edit().stroke.patternScale = DoubleToFixed(percent);
  }
  DoublePoint GetStrokePhase() const { return rep_->stroke.phase; }
  void SetStrokePhase(DoublePoint point) { Edit().stroke.phase = point; }
  bool GetStrokeLinked() const { return rep_->stroke.linked; }
  void SetStrokeLinked(bool on) { Edit().stroke.linked = on; }
  double GetStrokeGradientScale() const { return FixedAsDouble(rep_->stroke.gradientScale); }
  void SetStrokeGradientScale(double percent) {
    Edit().stroke.gradientScale = DoubleToFixed(percent);
  }
  DoublePoint GetStrokeOffset() const { return rep_->stroke.offset; }
  void SetStrokeOffset(DoublePoint point) { Edit().stroke.offset = point; }
  bool GetStrokeAlign() const { return rep_->stroke.align; }
  void SetStrokeAlign(bool on) { Edit().stroke.align = on; }

  // --- Colour fill

  BlendMode GetColorFillBlendMode() const { return rep_->colorFill.blendMode; }
  void SetColorFillBlendMode(BlendMode mode) { Edit().colorFill.blendMode = mode; }
  uint8_t GetColorFillOpacity() const { return rep_->colorFill.opacity; }
  void SetColorFillOpacity(uint8_t value) { Edit().colorFill.opacity = value; }
  const SharedColor& GetColorFillColor() const { return rep_->colorFill.color; }
  // Here the colour is a field of its own, so there is no gradient to replace, as there is with
  // the glows.
  void SetColorFillColor(const SharedColor& color) { Edit().colorFill.color = color; }

  // --- Gradient fill

  BlendMode GetGradientFillBlendMode() const { return rep_->gradientFill.blendMode; }
  void SetGradientFillBlendMode(BlendMode mode) { Edit().gradientFill.blendMode = mode; }
  uint8_t GetGradientFillOpacity() const { return rep_->gradientFill.opacity; }
  void SetGradientFillOpacity(uint8_t value) { Edit().gradientFill.opacity = value; }
  const Gradient& GetGradientFillGradient() const { return rep_->gradientFill.gradient; }
  void SetGradientFillGradient(const Gradient& gradient) {
    // Whether the gradient is resolved now depends on the state of the gradient fill alone. The
    // master switch plays no part, so a record that is switched off still has its gradients
    // resolved.
    SetAndResolve(Edit().gradientFill.gradient, gradient);
  }
  GradientStyle GetGradientFillGradientType() const { return rep_->gradientFill.gradientType; }
  void SetGradientFillGradientType(GradientStyle type) { Edit().gradientFill.gradientType = type; }
  double GetGradientFillAngle() const { return rep_->gradientFill.angle; }
  // Like the stroke's angle, this is neither limited nor made Fixed.
  void SetGradientFillAngle(double degrees) { Edit().gradientFill.angle = degrees; }
  bool GetGradientFillDither() const { return rep_->gradientFill.dither; }
  void SetGradientFillDither(bool on) { Edit().gradientFill.dither = on; }
  bool GetGradientFillReverse() const { return rep_->gradientFill.reverse; }
  void SetGradientFillReverse(bool on) { Edit().gradientFill.reverse = on; }
  double GetGradientFillScale() const { return FixedAsDouble(rep_->gradientFill.scale); }
  void SetGradientFillScale(double percent) { Edit().gradientFill.scale = DoubleToFixed(percent); }
  DoublePoint GetGradientFillOffset() const { return rep_->gradientFill.offset; }
  void SetGradientFillOffset(DoublePoint point) { Edit().gradientFill.offset = point; }
  bool GetGradientFillAlign() const { return rep_->gradientFill.align; }
  void SetGradientFillAlign(bool on) { Edit().gradientFill.align = on; }

  // --- Pattern fill

  BlendMode GetPatternFillBlendMode() const { return rep_->patternFill.blendMode; }
  void SetPatternFillBlendMode(BlendMode mode) { Edit().patternFill.blendMode = mode; }
  uint8_t GetPatternFillOpacity() const { return rep_->patternFill.opacity; }
  void SetPatternFillOpacity(uint8_t value) { Edit().patternFill.opacity = value; }
  const GVPatternRef& GetPatternFillPattern() const { return rep_->patternFill.pattern; }
  void SetPatternFillPattern(const GVPatternRef& pattern) {
    // Edit() runs before the null check in SetPattern. A null pattern can thus leave the record
    // with a body of its own, but with the same settings as before.
    SetPattern(Edit().patternFill.pattern, pattern);
  }
  bool GetPatternFillAlign() const { return rep_->patternFill.align; }
  void SetPatternFillAlign(bool on) { Edit().patternFill.align = on; }
  DoublePoint GetPatternFillPhase() const { return rep_->patternFill.phase; }
  void SetPatternFillPhase(DoublePoint point) { Edit().patternFill.phase = point; }
  double GetPatternFillScale() const { return FixedAsDouble(rep_->patternFill.scale); }
  void SetPatternFillScale(double percent) { Edit().patternFill.scale = DoubleToFixed(percent); }

 protected:
  // The body must not be null, since the getters and Edit() use rep_ without a check. Being
  // protected, this leaves it to the derived class to supply one.
  explicit LayerFXFields(Quellmark::auto_ref<LayerFXRep> rep) : rep_(std::move(rep)) {}

  // There are no moves, so a handle is never without a body.
  LayerFXFields(const LayerFXFields&) = default;
  // Assignment makes both records share the other's body and gives up this record's hold on the
  // old one. As the copy operations are declared, the compiler adds no moves, and std::move on a
  // record just shares the body like a copy.
  LayerFXFields& operator=(const LayerFXFields&) = default;

  // The body, first copied if it is shared.
  LayerFXRep& Edit();

  // Write through Edit() only. A setting changed directly through this pointer would show up in
  // every record that shares the body.
  Quellmark::auto_ref<LayerFXRep> rep_;

 private:
  // The field must lie in the body that Edit() has just returned. The caller's Edit() is evaluated
  // before this function starts, so rep_ is no longer shared when ResolveGradients changes it.
  template <class Value>
  void SetAndResolve(Value& field, const Value& value) {
    // The value may come from a getter of this same record. If Edit() copied the body, it did so
    // because another record also holds the old one, which the value still refers to.
    field = value;
    // Must follow the assignment, or the old value would be the one examined. It covers all
    // gradients in use and not only this one.
    rep_->ResolveGradients();
  }

  // A pattern that is still a reference is accepted as it is; replacing it by the real pattern is
  // the work of CLayerFX::ResolvePatterns.
  static void SetPattern(GVPatternRef& field, const GVPatternRef& pattern) {
    // Checked before the assignment, so that a refused pattern leaves the old one in the field.
    RequireNonNull(pattern);
    field = pattern;
  }
};

}  // namespace gvf
