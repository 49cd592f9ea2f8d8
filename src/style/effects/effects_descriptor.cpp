/*
 * Converts layer effects to and from their keyed descriptor form. Most settings pass through item
 * lists, templates that run with a Reader to fill an effect or a Writer to store one, so both
 * directions share keys and value forms. The FromDescriptor and ToDescriptor methods wrap these
 * lists and add what differs by direction, above all the older items. LayerFXRep nests a
 * descriptor for each present effect, and CLayerFX reads into a copy of its own. Order matters in
 * reading: values for missing items are set before a list runs, and what depends on fields just
 * read comes after it.
 */
#include "style/effects/effects_descriptor.h"

#include <utility>

#include "style/effects/descriptor_fields.h"

namespace gvf {
namespace {

using namespace descriptor_fields;

constexpr char kMasterSwitchKey[] = "masterFXSwitch";
// Serves both as the key in the table below and as the class that a pattern fill gives its
// descriptor.
constexpr char kPatternFillKey[] = "patternFill";

// Reading and writing both walk this table, so an effect without a row would be neither stored nor
// read. The order of rows is the order of writing.
constexpr std::pair<const char*, EffectIndex> kEffectKeys[] = {
    {"_DrSh", EffectIndex::kDropShadow},   {"_IrSh", EffectIndex::kInnerShadow},
    {"_OrGl", EffectIndex::kOuterGlow},    {"_SoFi", EffectIndex::kColorFill},
    {"_GrFl", EffectIndex::kGradientFill}, {kPatternFillKey, EffectIndex::kPatternFill},
    {"_IrGl", EffectIndex::kInnerGlow},    {"_ebbl", EffectIndex::kBevel},
    {"_ChFX", EffectIndex::kSatin},        {"_FrFX", EffectIndex::kStroke},
};

// What files meant before they had the item; new effects start with other values.
constexpr uint8_t kGlowRangeWithoutContour = 154;
constexpr uint8_t kBevelRangeWhenMissing = 255;
constexpr uint8_t kFillOpacityWhenMissing = 128;

// The flag is stored as an enumeration, so both of its values need a pair.
constexpr EnumPair kBevelDirectionPairs[] = {{false, "_In__"}, {true, "_Out_"}};
constexpr EnumTable kBevelDirections{"_BESs", kBevelDirectionPairs};

constexpr EnumPair kGlowSourcePairs[] = {{false, "_SrcC"}, {true, "_SrcE"}};
constexpr EnumTable kGlowSources{"_IGSr", kGlowSourcePairs};

constexpr EnumPair kStrokeStylePairs[] = {{StrokeStyle::kOutside, "_OutF"},
                                          {StrokeStyle::kInside, "_InsF"},
                                          {StrokeStyle::kCenter, "_CtrF"}};
constexpr EnumTable kStrokeStyles{"_FStl", kStrokeStylePairs};

constexpr EnumPair kPaintTypePairs[] = {{StrokePaintType::kGradient, "_GrFl"},
                                        {StrokePaintType::kSolidColor, "_SClr"},
                                        {StrokePaintType::kPattern, "_Ptrn"}};
constexpr EnumTable kPaintTypes{"_FrFl", kPaintTypePairs};

constexpr auto kGlowTechnique =
    kEnumOf<MatteTechnique, MakeMatteTechniqueEnum, MatteTechniqueFromEnum>;
// Bevels and glows share the C++ type but convert it through different functions, so the two forms
// are not interchangeable.
constexpr auto kBevelTechnique =
    kEnumOf<MatteTechnique, MakeBevelTechniqueEnum, BevelTechniqueFromEnum>;
constexpr auto kBevelStyle = kEnumOf<BevelStyle, MakeBevelStyleEnum, BevelStyleFromEnum>;
constexpr auto kGradientType =
    kEnumOf<Teluvar::GradientStyle, MakeGradientTypeEnum, GradientTypeFromEnum>;

// An absent effect would be written as false and come back as off. LayerFXRep::ToDescriptor avoids
// that by skipping absent effects before this form is reached.
constexpr Form<EffectState> kEnabled{
    [](const EffectState& state) { return TActionValue(state == EffectState::kOn); },
    [](const TActionValue& value) {
      return value.GetBoolean() ? EffectState::kOn : EffectState::kOff;
    }};

// In each list of items, `items` is a Reader, or a Writer with a constant effect.

void CommonItems(const auto& items, auto& effect) {
  items.Item("_enab", effect.state, kEnabled);
  items.Item("_Md__", effect.blendMode, kBlendMode);
  items.Item("_Opct", effect.opacity, kBytePercent);
}

void ShadowItems(const auto& items, auto& shadow) {
  CommonItems(items, shadow);
  items.Color("_Clr_", shadow.color);
  items.Item("_uglg", shadow.useGlobalAngle, kFlag);
  items.Item("_lagl", shadow.localLightingAngle, kLightAngle);
  items.Item("_Dstn", shadow.distance, kNumber);
  items.Item("_Ckmt", shadow.chokeMatte, kNumber);
  items.Item("_blur", shadow.blur, kNumber);
  items.Item("_Nose", shadow.noise, kBytePercent);
  items.Item("_AntA", shadow.antiAlias, kFlag);
  items.Item("_TrnS", shadow.transferSpec, kContour);
}

// All but the colours.
void GlowItems(const auto& items, auto& glow) {
  CommonItems(items, glow);
  items.Item("_GlwT", glow.glowTechnique, kGlowTechnique);
  items.Item("_Ckmt", glow.chokeMatte, kNumber);
  items.Item("_blur", glow.blur, kNumber);
  items.Item("_Nose", glow.noise, kBytePercent);
  items.Item("_ShdN", glow.shadingNoise, kBytePercent);
  items.Item("_AntA", glow.antiAlias, kFlag);
  items.Item("_TrnS", glow.transferSpec, kContour);
  items.Item("_Inpr", glow.inputRange, kBytePercent);
}

void BevelTextureItems(const auto& items, auto& bevel) {
  items.Item("useTexture", bevel.useTexture, kFlag);
  // In writing, a bevel with its texture off ends here, so its pattern, scale, depth and phase are
  // not kept in the descriptor.
  if (!items.Covers(bevel.useTexture)) return;
  items.Item("_InvT", bevel.invertTexture, kFlag);
  items.Item("_Algn", bevel.align, kFlag);
  items.Item("_Scl_", bevel.scale, kPercent);
  items.Item("textureDepth", bevel.textureDepth, kPercent);
  items.Pattern(bevel.pattern);
  items.Phase(bevel.phase);
}

// Does not start with CommonItems, because the inherited blend mode and opacity are the
// highlight's and go under keys of their own.
void BevelItems(const auto& items, auto& bevel) {
  items.Item("_enab", bevel.state, kEnabled);
  items.Item("_hglM", bevel.blendMode, kBlendMode);
  items.Color("_hglC", bevel.highlightColor);
  items.Item("_hglO", bevel.opacity, kBytePercent);
  items.Item("_sdwM", bevel.shadowMode, kBlendMode);
  items.Color("_sdwC", bevel.shadowColor);
  items.Item("_sdwO", bevel.shadowOpacity, kBytePercent);
  items.Item("_bvlT", bevel.bevelTechnique, kBevelTechnique);
  items.Item("_bvlS", bevel.bevelStyle, kBevelStyle);
  items.Item("_uglg", bevel.useGlobalAngle, kFlag);
  items.Item("_lagl", bevel.localLightingAngle, kLightAngle);
  items.Item("_Lald", bevel.localLightingAltitude, kLightAngle);
  items.Item("_srgR", bevel.strengthRatio, kPercent);
  items.Item("_blur", bevel.blur, kNumber);
  items.Item("_bvlD", bevel.bevelDirection, kEnumIn<bool, kBevelDirections>);
  items.Item("_TrnS", bevel.transferSpec, kContour);
  items.Item("antialiasGloss", bevel.antialiasGloss, kFlag);
  items.Item("_Sftn", bevel.softness, kNumber);
  items.Item("useShape", bevel.useShape, kFlag);
  // The contour is written just when it is in use, while the range and anti-aliasing below are
  // stored either way.
  if (items.Covers(bevel.useShape)) items.Item("_MpgS", bevel.mappingShape, kContour);
  items.Item("_AntA", bevel.antiAlias, kFlag);
  items.Item("_Inpr", bevel.inputRange, kBytePercent);
  BevelTextureItems(items, bevel);
}

void SatinItems(const auto& items, auto& satin) {
  CommonItems(items, satin);
  items.Color("_Clr_", satin.color);
  items.Item("_AntA", satin.antiAlias, kFlag);
  items.Item("_Invr", satin.invert, kFlag);
  items.Item("_lagl", satin.localLightingAngle, kLightAngle);
  items.Item("_Dstn", satin.distance, kNumber);
  items.Item("_blur", satin.blur, kNumber);
  items.Item("_MpgS", satin.mappingShape, kContour);
}

// Relies on strokes and gradient fills naming these fields alike. The angle's form is a parameter
// because the two store it differently. Scale and alignment are left to the callers, since a
// stroke has other fields for them and must look at its paint type first.
void GradientItems(const auto& items, auto& effect, const Form<double>& angleForm) {
  items.Item("_Grad", effect.gradient, kGradient);
  items.Item("_Angl", effect.angle, angleForm);
  items.Item("_Type", effect.gradientType, kGradientType);
  items.Item("_Rvrs", effect.reverse, kFlag);
  items.Offset(effect.offset);
}

void StrokeItems(const auto& items, auto& stroke) {
  CommonItems(items, stroke);
  items.Item("_Styl", stroke.style, kEnumIn<StrokeStyle, kStrokeStyles>);
  items.Item("_PntT", stroke.paintType, kEnumIn<StrokePaintType, kPaintTypes>);
  items.Item("_Sz__", stroke.size, kNumber);
  items.Color("_Clr_", stroke.color);

  // Must stay below the paint type's item: in reading, that item has just set the field, and a
  // value taken earlier would describe the stroke as it was before. In writing, the paints not in
  // use are left out, so a solid stroke does not store its gradient or pattern.
  const bool usesGradient = stroke.paintType == StrokePaintType::kGradient;
  const bool usesPattern = stroke.paintType == StrokePaintType::kPattern;
  if (items.Covers(usesGradient)) GradientItems(items, stroke, kStrokeAngle);
  if (items.Covers(usesPattern)) {
    items.Pattern(stroke.pattern);
    items.Phase(stroke.phase);
  }

  // The two kinds of paint share keys, so these go by the paint type in reading too.
  if (usesGradient) {
    items.Item("_Scl_", stroke.gradientScale, kPercent);
    items.Item("_Algn", stroke.align, kFlag);
  } else if (usesPattern) {
    items.Item("_Scl_", stroke.patternScale, kPercent);
    items.Item("_Lnkd", stroke.linked, kFlag);
  }
}

void GradientFillItems(const auto& items, auto& fill) {
  GradientItems(items, fill, kFillAngle);
  items.Item("_Scl_", fill.scale, kPercent);
  items.Item("_Algn", fill.align, kFlag);
}

void PatternFillItems(const auto& items, auto& fill) {
  items.Item("_Algn", fill.align, kFlag);
  items.Phase(fill.phase);
  items.Pattern(fill.pattern);
  items.Item("_Scl_", fill.scale, kPercent);
}

// Asks the descriptor itself, because after reading, a field cannot show whether its item was
// missing or merely held the same value.
bool Lacks(const TActionDescriptor& descriptor, ActionKey key) {
  return descriptor.GetValue(key).IsEmpty();
}

// Older files have an intensity in place of a contour.
void ReadIntensity(const TActionDescriptor& descriptor, Contour& contour) {
  // Zero also covers a missing item, so the contour is replaced just for a positive intensity.
  Fixed intensity = 0;
  Reader(descriptor).Item("_Intn", intensity, kNumber);
  if (intensity > 0) contour.SetFromIntensity(intensity);
}

// Older files give the depth as a height in pixels.
void ReadBevelHeight(const TActionDescriptor& descriptor, BevelFX& bevel) {
  TActionValue height;
  if (!descriptor.GetValue("_srgh", height)) return;
  // The ratio is the height over the size: 10 pixels at a size of 5 give 2, stored as 200 percent
  // in 16.16. A size of zero counts as 1, which avoids the division by zero and makes a height of
  // 3 into 300 percent.
  const double size = bevel.blur != 0 ? FixedAsDouble(bevel.blur) : 1;
  bevel.strengthRatio = RoundToInt32(height.GetDouble() / size * kFixedHundredPercent);
}

}  // namespace

void SingleFX::FromDescriptor(const TActionDescriptor& descriptor) {
  CommonItems(Reader(descriptor), *this);
}

void SingleFX::ToDescriptor(TActionDescriptor& descriptor) const {
  CommonItems(Writer(descriptor), *this);
}

// ToDescriptor is virtual, so the items are those of the actual effect class, even when called
// through a SingleFX reference as LayerFXRep does.
TActionDescriptor SingleFX::MakeDescriptor() const {
  TActionDescriptor descriptor;
  ToDescriptor(descriptor);
  return descriptor;
}

void ShadowFX::FromDescriptor(const TActionDescriptor& descriptor) {
  ShadowItems(Reader(descriptor), *this);
}

void ShadowFX::ToDescriptor(TActionDescriptor& descriptor) const {
  ShadowItems(Writer(descriptor), *this);
}

void DropShadowFX::FromDescriptor(const TActionDescriptor& descriptor) {
  ShadowFX::FromDescriptor(descriptor);
  Reader(descriptor).Item("layerConceals", layerConceals, kFlag);
  ReadIntensity(descriptor, transferSpec);  // Wins over a contour.
}

void DropShadowFX::ToDescriptor(TActionDescriptor& descriptor) const {
  ShadowFX::ToDescriptor(descriptor);
  Writer(descriptor).Item("layerConceals", layerConceals, kFlag);
}

void InnerShadowFX::FromDescriptor(const TActionDescriptor& descriptor) {
  ReadIntensity(descriptor, transferSpec);  // Gives way to a contour.
  ShadowFX::FromDescriptor(descriptor);
}

void GlowFX::FromDescriptor(const TActionDescriptor& descriptor) {
  const Reader items(descriptor);
  SharedColor color;
  // A gradient wins, and the colour is tried just when there is none. The colour becomes a
  // one-colour gradient, the form in which a glow holds it. With neither item the present gradient
  // stays.
  if (!items.Item("_Grad", gradient, kGradient) && items.Color("_Clr_", color)) {
    gradient = Teluvar::Gradient(color);
  }
  // The intensity and the range for a missing contour both go in ahead of GlowItems, so a stored
  // contour or range replaces them. If both items are missing, the range ends as 154, not the 128
  // of a new glow.
  ReadIntensity(descriptor, transferSpec);
  if (Lacks(descriptor, "_TrnS")) inputRange = kGlowRangeWithoutContour;
  GlowItems(items, *this);
}

void GlowFX::ToDescriptor(TActionDescriptor& descriptor) const {
  const Writer items(descriptor);
  // Just a fade from opaque to transparent shrinks to a colour, since that is what reading
  // rebuilds from one. A colour that fades in is written as a full gradient.
  if (IsSingleColorFade(gradient, false)) {
    items.Color("_Clr_", gradient.GetFirstColor());
  } else {
    items.Item("_Grad", gradient, kGradient);
  }
  GlowItems(items, *this);
}

void InnerGlowFX::FromDescriptor(const TActionDescriptor& descriptor) {
  GlowFX::FromDescriptor(descriptor);
  Reader(descriptor).Item("_glwS", innerGlowSource, kEnumIn<bool, kGlowSources>);
}

void InnerGlowFX::ToDescriptor(TActionDescriptor& descriptor) const {
  GlowFX::ToDescriptor(descriptor);
  Writer(descriptor).Item("_glwS", innerGlowSource, kEnumIn<bool, kGlowSources>);
}

void BevelFX::FromDescriptor(const TActionDescriptor& descriptor) {
  // Set before the items are read, so a stored range replaces it. Without this line a missing item
  // would leave whatever range the bevel had.
  inputRange = kBevelRangeWhenMissing;
  BevelItems(Reader(descriptor), *this);
  // Comes after BevelItems because the conversion divides by the blur read there. A stored ratio
  // takes precedence over a height.
  if (Lacks(descriptor, "_srgR")) ReadBevelHeight(descriptor, *this);
}

void BevelFX::ToDescriptor(TActionDescriptor& descriptor) const {
  BevelItems(Writer(descriptor), *this);
}

void SatinFX::FromDescriptor(const TActionDescriptor& descriptor) {
  SatinItems(Reader(descriptor), *this);
}

void SatinFX::ToDescriptor(TActionDescriptor& descriptor) const {
  SatinItems(Writer(descriptor), *this);
}

void StrokeFX::FromDescriptor(const TActionDescriptor& descriptor) {
  const Reader items(descriptor);
  StrokeItems(items, *this);
  // StrokeItems reads the alignment key for gradient paint alone. For a pattern without a link
  // item, that key supplies the link flag instead.
  if (paintType == StrokePaintType::kPattern && Lacks(descriptor, "_Lnkd")) {
    items.Item("_Algn", linked, kFlag);
  }
}

void StrokeFX::ToDescriptor(TActionDescriptor& descriptor) const {
  StrokeItems(Writer(descriptor), *this);
}

void FillFX::FromDescriptor(const TActionDescriptor& descriptor) {
  // Replaces even an opacity set earlier, so reading over an existing fill does not keep its value
  // when the item is missing. A stored opacity then overwrites the 128.
  opacity = kFillOpacityWhenMissing;
  SingleFX::FromDescriptor(descriptor);
}

void ColorFillFX::FromDescriptor(const TActionDescriptor& descriptor) {
  FillFX::FromDescriptor(descriptor);
  Reader(descriptor).Color("_Clr_", color);
}

void ColorFillFX::ToDescriptor(TActionDescriptor& descriptor) const {
  FillFX::ToDescriptor(descriptor);
  Writer(descriptor).Color("_Clr_", color);
}

void GradientFillFX::FromDescriptor(const TActionDescriptor& descriptor) {
  FillFX::FromDescriptor(descriptor);
  GradientFillItems(Reader(descriptor), *this);
}

void GradientFillFX::ToDescriptor(TActionDescriptor& descriptor) const {
  FillFX::ToDescriptor(descriptor);
  GradientFillItems(Writer(descriptor), *this);
}

void PatternFillFX::FromDescriptor(const TActionDescriptor& descriptor) {
  FillFX::FromDescriptor(descriptor);
  PatternFillItems(Reader(descriptor), *this);
}

void PatternFillFX::ToDescriptor(TActionDescriptor& descriptor) const {
  // Alone among the effects here, a pattern fill sets the class of its descriptor.
  descriptor.SetClass(kPatternFillKey);
  FillFX::ToDescriptor(descriptor);
  PatternFillItems(Writer(descriptor), *this);
}

void LayerFXRep::ToDescriptor(TActionDescriptor& descriptor) const {
  Writer(descriptor).Item(kMasterSwitchKey, masterSwitch, kFlag);
  for (const auto& [key, index] : kEffectKeys) {
    const SingleFX& effect = GetEffect(index);
    // Effects that are off are stored too, with their settings; absent ones leave no key.
    if (effect.IsPresent()) descriptor.PutValue(TActionValue(effect.MakeDescriptor()), key);
  }
}

void LayerFXRep::FromDescriptor(const TActionDescriptor& descriptor) {
  Reader(descriptor).Item(kMasterSwitchKey, masterSwitch, kFlag);
  for (const auto& [key, index] : kEffectKeys) {
    const TActionValue nested = descriptor.GetValue(key);
    // A missing key leaves that effect as it was, so reading into a record that already has
    // effects merges the two.
    if (!nested.IsEmpty()) GetEffect(index).FromDescriptor(nested.GetDescriptor());
  }
  // Runs after the loop, once the gradients of all the effects have been read.
  ResolveGradients();
}

void CLayerFX::FromDescriptor(const TActionDescriptor& descriptor) {
  // Reading can throw on an item of the wrong kind. It works on a copy, which MakeUnique separates
  // from other holders of the same settings, so a failure partway leaves this object unchanged.
  CLayerFX read = *this;
  read.MakeUnique().FromDescriptor(descriptor);
  *this = read;
}

TActionDescriptor LayerEffectsToDescriptor(const CLayerFX& effects) {
  TActionDescriptor descriptor;
  effects.GetRep().ToDescriptor(descriptor);
  return descriptor;
}

CLayerFX LayerEffectsFromDescriptor(const TActionDescriptor& descriptor) {
  CLayerFX effects;
  effects.FromDescriptor(descriptor);
  // If no effect was found, the result is the Empty() value, and a master switch read by itself is
  // not carried over.
  return effects.HasAnyEffect() ? effects : CLayerFX::Empty();
}

}  // namespace gvf
