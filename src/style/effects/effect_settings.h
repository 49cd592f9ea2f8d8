// The settings of the ten layer effects. They are plain values, which CLayerFX holds and shares.
//
// Fixed fields count pixels, degrees or percent; bytes run from 0 to 255 for 0% to 100%. Any field
// may hold whatever a file had there, enumerations included: see LimitForRendering. Pattern handles
// are never null.

#pragma once

#include <cstdint>

#include "color/values/shared_color.h"
#include "foundation/blend_mode.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/point.h"
#include "foundation/math/fixed.h"
#include "streams/descriptors/action_descriptor.h"
#include "style/contours/contour.h"
#include "style/effects/effect_defaults.h"
#include "style/effects/effect_limits.h"
#include "style/gradients/gradient.h"
#include "style/gradients/gradient_rendering.h"
#include "style/patterns/pattern.h"

namespace gvf {

// An absent effect is left out of the descriptor form; one that is off keeps its settings there.
enum class EffectState : uint32_t { kAbsent = 0, kOff = 1, kOn = 2 };

enum class MatteTechnique : int32_t { kSoft = 1, kPrecise = 2, kSlopeLimit = 3 };

enum class BevelStyle : int32_t {
  kOuterBevel = 1,
  kInnerBevel = 2,
  kEmboss = 3,
  kPillowEmboss = 4,
  kStrokeEmboss = 5,
};

enum class StrokeStyle : int32_t { kOutside = 0, kInside = 1, kCenter = 2 };
enum class StrokePaintType : int32_t { kGradient = 0, kSolidColor = 1, kPattern = 2 };

// What all effects have. Each class compares in two ways: Equals by every field but the offset
// cache, and LooselyEquals by whether the two render alike.
class SingleFX {
 public:
  virtual ~SingleFX() = default;

  bool IsPresent() const { return state != EffectState::kAbsent; }
  bool IsOn() const { return state == EffectState::kOn; }
  // On, and not wholly transparent.
  virtual bool IsActive() const { return IsOn() && opacity != 0; }

  // Disabling leaves an absent effect absent.
  void SetEnabled(bool enabled);
  // Withdrawing goes one step: an effect that is on is only switched off.
  void SetPresence(bool present);

  // Reads over the present settings. An item of the wrong kind throws the assertion exception.
  virtual void FromDescriptor(const TActionDescriptor& descriptor);
  virtual void ToDescriptor(TActionDescriptor& descriptor) const;
  TActionDescriptor MakeDescriptor() const;

  // The body of the effect's legacy record, if it has one. Reading starts at the version; writing,
  // after it.
  virtual void ReadLegacy(SReadStream&) {}
  virtual void WriteLegacy(SWriteStream&, const Teluvar::ColorSpace&) const {}

  EffectState state = EffectState::kAbsent;
  BlendMode blendMode;
  uint8_t opacity;

 protected:
  static constexpr uint8_t kThreeQuarters = 191;
  static constexpr uint8_t kDefaultInputRange = 128;

  SingleFX(uint8_t opacity, BlendMode blendMode) : blendMode(blendMode), opacity(opacity) {}
  SingleFX(const SingleFX&) = default;
  SingleFX& operator=(const SingleFX&) = default;
};

// The operations that follow from an effect class's own assignment and Equals.
template <class Effect>
class EffectValue {
 public:
  void Assign(const Effect& other) { static_cast<Effect&>(*this) = other; }
  bool NotEquals(const Effect& other) const {
    return !static_cast<const Effect&>(*this).Equals(other);
  }
};

class ShadowFX : public SingleFX {
 public:
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const override;

  SharedColor color = DefaultShadowColor();
  Fixed blur = LongToFixed(5);
  bool useGlobalAngle = true;
  Fixed localLightingAngle = LongToFixed(120);
  Fixed distance = LongToFixed(5);
  uint8_t noise = 0;
  bool antiAlias = false;
  Fixed chokeMatte = 0;  // Percent of the size: a drop shadow's spread, an inner shadow's choke.
  Contour transferSpec{Contour::kLinearPreset};
  mutable GPoint offsetCache;  // See CLayerFX::UpdateEffectOffsets.

 protected:
  ShadowFX() : SingleFX(kThreeQuarters, BlendMode::kMultiply) {}

  // All but the intensity, which ranks differently against the contour in the two shadows.
  void FromDescriptor(const TActionDescriptor& descriptor) override;
};

class DropShadowFX final : public ShadowFX, public EffectValue<DropShadowFX> {
 public:
  bool Equals(const DropShadowFX& other) const;
  bool LooselyEquals(const DropShadowFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;

  bool layerConceals = true;  // The layer's own pixels knock the shadow out.
};

class InnerShadowFX final : public ShadowFX, public EffectValue<InnerShadowFX> {
 public:
  bool Equals(const InnerShadowFX& other) const;
  bool LooselyEquals(const InnerShadowFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
};

class GlowFX : public SingleFX {
 public:
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;

  Teluvar::Gradient gradient = DefaultGlowGradient();  // A single colour is held as a fade.
  Fixed blur = LongToFixed(5);
  Fixed chokeMatte = 0;      // Percent of the size: an outer glow's spread, an inner glow's choke.
  uint8_t shadingNoise = 0;  // Jitter along the gradient.
  uint8_t noise = 0;
  MatteTechnique glowTechnique = MatteTechnique::kSoft;
  bool antiAlias = false;
  Contour transferSpec{Contour::kLinearPreset};
  uint8_t inputRange = kDefaultInputRange;  // Of the contour.

 protected:
  GlowFX() : SingleFX(kThreeQuarters, BlendMode::kScreen) {}
};

class OuterGlowFX final : public GlowFX, public EffectValue<OuterGlowFX> {
 public:
  bool Equals(const OuterGlowFX& other) const;
  bool LooselyEquals(const OuterGlowFX& other) const;
  void ReadLegacy(SReadStream& stream) override;
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const override;
};

class InnerGlowFX final : public GlowFX, public EffectValue<InnerGlowFX> {
 public:
  bool Equals(const InnerGlowFX& other) const;
  bool LooselyEquals(const InnerGlowFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const override;

  bool innerGlowSource = true;  // From the edge; from the centre otherwise.
};

// The inherited blend mode and opacity are the highlight's.
class BevelFX final : public SingleFX, public EffectValue<BevelFX> {
 public:
  BevelFX() : SingleFX(kThreeQuarters, BlendMode::kScreen) {}

  bool IsActive() const override { return IsOn() && (opacity != 0 || shadowOpacity != 0); }
  // Whether the style is one of those that follow the layer's shape: neither the stroke emboss nor
  // an unknown one.
  bool HasShapeStyle() const {
    return bevelStyle >= BevelStyle::kOuterBevel && bevelStyle <= BevelStyle::kPillowEmboss;
  }
  // These styles lie half outside the shape's edge and half inside it.
  bool StraddlesEdge() const {
    return bevelStyle == BevelStyle::kEmboss || bevelStyle == BevelStyle::kPillowEmboss;
  }

  bool Equals(const BevelFX& other) const;
  bool LooselyEquals(const BevelFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const override;

  BlendMode shadowMode = BlendMode::kMultiply;
  uint8_t shadowOpacity = kThreeQuarters;
  SharedColor highlightColor = DefaultHighlightColor();
  SharedColor shadowColor = DefaultShadowColor();
  Fixed blur = LongToFixed(5);
  Fixed softness = 0;
  bool useGlobalAngle = true;  // And the global altitude.
  Fixed localLightingAngle = LongToFixed(120);
  Fixed strengthRatio = kFixedHundredPercent;  // The depth.
  BevelStyle bevelStyle = BevelStyle::kInnerBevel;
  MatteTechnique bevelTechnique = MatteTechnique::kSoft;
  bool bevelDirection = false;  // Out; in otherwise.
  bool antiAlias = false;       // Of the shape contour.
  bool antialiasGloss = false;
  bool useShape = false;
  Fixed localLightingAltitude = LongToFixed(30);
  Contour mappingShape{Contour::kLinearPreset};  // The shape contour.
  Contour transferSpec{Contour::kLinearPreset};  // The gloss contour.
  uint8_t inputRange = kDefaultInputRange;       // Of the shape contour.

  // The texture.
  Teluvar::GVPatternRef pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  bool useTexture = false;
  bool align = true;  // Moves with the layer.
  bool invertTexture = false;
  DoublePoint phase;
  Fixed scale = kFixedHundredPercent;
  Fixed textureDepth = kFixedHundredPercent;
};

class SatinFX final : public SingleFX, public EffectValue<SatinFX> {
 public:
  static constexpr int32_t kDefaultContourPreset = 2;

  SatinFX() : SingleFX(127, BlendMode::kMultiply) {}

  bool Equals(const SatinFX& other) const;
  bool LooselyEquals(const SatinFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;

  SharedColor color = DefaultSatinColor();
  Fixed localLightingAngle = LongToFixed(19);
  Fixed distance = LongToFixed(11);
  Fixed blur = LongToFixed(14);
  bool invert = true;
  bool antiAlias = false;
  Contour mappingShape{kDefaultContourPreset};
  mutable GPoint offsetCache;  // See CLayerFX::UpdateEffectOffsets.
};

class StrokeFX final : public SingleFX, public EffectValue<StrokeFX> {
 public:
  StrokeFX() : SingleFX(255, BlendMode::kNormal) {}

  // A shape burst follows the stroke itself.
  bool FollowsLayerBounds() const {
    return IsOn() && paintType == StrokePaintType::kGradient && align &&
           gradientType != Teluvar::GradientStyle::kShapeBurst;
  }

  bool Equals(const StrokeFX& other) const;
  bool LooselyEquals(const StrokeFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;

  Fixed size = kFixedOne;
  StrokeStyle style = StrokeStyle::kInside;
  StrokePaintType paintType = StrokePaintType::kSolidColor;
  SharedColor color = DefaultStrokeColor();

  Teluvar::Gradient gradient = DefaultFillGradient();
  Teluvar::GradientStyle gradientType = Teluvar::GradientStyle::kLinear;
  double angle = 90;
  bool reverse = false;
  Fixed gradientScale = kFixedHundredPercent;
  DoublePoint offset;  // In percent.
  bool align = true;   // The gradient spans the layer, not the document.

  Teluvar::GVPatternRef pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  Fixed patternScale = kFixedHundredPercent;
  DoublePoint phase;
  bool linked = true;  // The pattern moves with the layer.
};

// What the three fills share: a descriptor without an opacity makes them half transparent.
class FillFX : public SingleFX {
 public:
  void FromDescriptor(const TActionDescriptor& descriptor) override;

 protected:
  FillFX() : SingleFX(255, BlendMode::kNormal) {}
};

class ColorFillFX final : public FillFX, public EffectValue<ColorFillFX> {
 public:
  bool Equals(const ColorFillFX& other) const;
  bool LooselyEquals(const ColorFillFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;
  void WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const override;

  SharedColor color = DefaultFillColor();
};

class GradientFillFX final : public FillFX, public EffectValue<GradientFillFX> {
 public:
  bool FollowsLayerBounds() const { return IsOn() && align; }

  bool Equals(const GradientFillFX& other) const;
  bool LooselyEquals(const GradientFillFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;

  Teluvar::Gradient gradient = DefaultFillGradient();
  Teluvar::GradientStyle gradientType = Teluvar::GradientStyle::kLinear;
  double angle = 90;
  bool dither = true;  // Only the legacy form stores it.
  bool reverse = false;
  Fixed scale = kFixedHundredPercent;
  DoublePoint offset;  // In percent.
  bool align = true;   // Spans the layer, not the document.
};

class PatternFillFX final : public FillFX, public EffectValue<PatternFillFX> {
 public:
  bool Equals(const PatternFillFX& other) const;
  bool LooselyEquals(const PatternFillFX& other) const;
  void FromDescriptor(const TActionDescriptor& descriptor) override;
  void ToDescriptor(TActionDescriptor& descriptor) const override;
  void ReadLegacy(SReadStream& stream) override;

  Teluvar::GVPatternRef pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  bool align = true;  // Moves with the layer.
  DoublePoint phase;
  Fixed scale = kFixedHundredPercent;
};

// Whether the gradient is one colour that fades out or, with `reverse`, in.
bool IsSingleColorFade(const Teluvar::Gradient& gradient, bool reverse);

struct BevelRanges {
  uint8_t outside = 0;
  uint8_t inside = 0;

  bool operator==(const BevelRanges&) const = default;
};

// Where the range of a bevel's shape contour ends on either side. An unknown style leaves `ranges`
// as they are.
void BevelRangeSplit(BevelStyle style, bool useShape, uint8_t range, BevelRanges& ranges);

}  // namespace gvf
