/*
 * Builds the effects, fills, layer settings, gradients, patterns and paths that other seeds are
 * made from. SeedPattern and the two gradients are the base: SmallEffect starts from the pattern,
 * SeedEffects and ChangedSettings start from SmallEffect, and SeedFills uses the pattern and both
 * gradients. Everything is made anew on each call from fixed numbers, IDs and noise seeds, so that
 * the results repeat. The map keys end up in the names of seeds, so a key used twice would replace
 * an earlier entry.
 */
#include "fuzz/seeds/styles.h"

#include "document/fills/content_generator.h"
#include "tests/support/byte_streams.h"
#include "tests/support/effect_settings.h"
#include "tests/support/test_paths.h"

namespace gvf::fuzz {

using namespace Teluvar;

namespace {

// The fixture's settings, with sizes that suit a tiny layer and are quick to render.
CLayerFX SmallEffect(EffectIndex index) {
  CLayerFX effects = FullyChangedEffects(SeedPattern());
  effects.SetDropShadowBlur(3);
  effects.SetDropShadowDistance(2);
  effects.SetInnerShadowBlur(3);
  effects.SetInnerShadowDistance(2);
  effects.SetOuterGlowBlur(4);
  effects.SetInnerGlowBlur(3);
  effects.SetBevelBlur(4);
  effects.SetBevelSoftness(2);
  effects.SetSatinBlur(3);
  effects.SetSatinDistance(2);
  effects.SetStrokeSize(2);
  // Leaves only the requested effect present; the settings made above for the other effects are
  // not undone.
  for (int i = 0; i < kEffectCount; ++i) {
    effects.SetEffectPresent(EffectIndex{i}, EffectIndex{i} == index);
  }
  return effects;
}

void AddStyledEffects(std::map<std::string, CLayerFX>& all) {
  // Styles run from 1 to 5 while techniques cycle through 1, 2, 3, 1, 2, and the texture is on for
  // odd i. So "bevel-3" has style 4, technique 1 and a texture.
  for (int i = 0; i < 5; ++i) {
    // The reference is to the map's own element, so the setters below change what is stored and
    // not a copy.
    CLayerFX& bevel = all["bevel-" + std::to_string(i)] = SmallEffect(EffectIndex::kBevel);
    bevel.SetBevelStyle(BevelStyle{i + 1});
    bevel.SetBevelTechnique(MatteTechnique{i % 3 + 1});
    bevel.SetBevelUseTexture(i % 2);
    // A stroke emboss is drawn along the stroke, so that style needs the stroke effect on; the
    // others turn it off.
    bevel.SetEffectEnabled(EffectIndex::kStroke,
                           bevel.GetBevelStyle() == BevelStyle::kStrokeEmboss);
  }
  // Style and paint type advance together, which gives three pairs and not all nine combinations.
  for (int i = 0; i < 3; ++i) {
    CLayerFX& stroke = all["stroke-" + std::to_string(i)] = SmallEffect(EffectIndex::kStroke);
    stroke.SetStrokeStyle(StrokeStyle{i});
    stroke.SetStrokePaintType(StrokePaintType{i});
  }
  (all["burst-stroke"] = SmallEffect(EffectIndex::kStroke))
      .SetStrokeGradientType(GradientStyle::kShapeBurst);
  (all["noise-glow"] = SmallEffect(EffectIndex::kOuterGlow)).SetOuterGlowGradient(NoiseGradient());
}

// SeedPaths passes the same box as the first path several times, which relies on AppendComponents
// leaving it as it was.
GVPathRef Combined(const GVPathRef& first, const GVPathRef& second) {
  return first->AppendComponents(*second);
}

}  // namespace

GVPatternRef SeedPattern(const ColorSpace* space) {
  // A null space gives RGB pixels. The tile has twelve pixels, and the fill below changes four of
  // them in colour and opacity, so it is neither uniform nor fully opaque.
  ImageTileArray pixels(GRect(0, 0, 4, 3), space ? space : RGBColorSpace::Instance(), 230, 255,
                        /*hasTransparency=*/true);
  pixels.FillRect({0, 0, 2, 2}, 40, 128);
  const auto pattern = Quellmark::MakeRef<GVPattern>(space);
  // A fixed ID keeps the seeds the same on each run. Patterns made here in different colour spaces
  // share it.
  pattern->SetID(SGuid(std::string("01234567-89ab-cdef-0123-456789abcdef")));
  pattern->SetTiles(pixels);
  return pattern;
}

Gradient StopsGradient() {
  Gradient gradient = TwoColorGradient(200);
  gradient.AddColorStop({0.3, 0.2, SharedColor(ColorRecordSpace::kCMYK, 100, 20000, 40000, 65535)});
  // This stop stands for the background colour, so its own colour is left at the default.
  gradient.AddColorStop({0.6, 0.7, SharedColor(), ColorStopKind::kBackground});
  gradient.SetTransparencyStops({{0, 0.5, 255}, {0.5, 0.4, 60}, {1, 0.5, 200}});
  return gradient;
}

Gradient NoiseGradient() {
  Gradient gradient = TwoColorGradient(0);
  gradient.SetForm(GradientForm::kColorNoise);
  // The fixed random seed makes the noise come out the same each time.
  gradient.SetNoise({.randomSeed = 7, .addTransparency = true});
  return gradient;
}

std::map<std::string, CLayerFX> SeedEffects() {
  std::map<std::string, CLayerFX> all;
  for (int i = 0; i < kEffectCount; ++i) {
    all["plain-" + std::to_string(i)] = WithEffectOn(EffectIndex{i});
    all["changed-" + std::to_string(i)] = SmallEffect(EffectIndex{i});
  }
  all["all"] = WithEffectOn(EffectIndex::kAll);
  AddStyledEffects(all);
  return all;
}

std::map<std::string, SeedFill> SeedFills() {
  std::map<std::string, SeedFill> fills;
  for (const ColorRecordSpace space :
       {ColorRecordSpace::kRGB, ColorRecordSpace::kHSB, ColorRecordSpace::kCMYK,
        ColorRecordSpace::kLab, ColorRecordSpace::kGray}) {
    const SolidColorGenerator color(SharedColor(space, 5000, 3000, 2000, 1000));
    // The four-character code has to name the kind of fill that the descriptor holds: solid colour
    // here, gradient and pattern below.
    fills["color-" + std::to_string(static_cast<int>(space))] = {"SoCo", color.GetDescriptor()};
  }
  // Shape burst is left out, as it follows the outline of a stroke; AddStyledEffects covers it.
  // Style 2 has the noise gradient and the others have stops, and even styles are aligned.
  for (int style = 1; style < static_cast<int>(GradientStyle::kShapeBurst); ++style) {
    const GradientGenerator gradient({.gradient = style == 2 ? NoiseGradient() : StopsGradient(),
                                      .style = GradientStyle{style},
                                      .angle = 30,
                                      .offset = {10, -5},
                                      .scale = kFixedHundredPercent / 2,
                                      .reverse = true,
                                      .dither = true,
                                      .align = style % 2 == 0});
    fills["gradient-" + std::to_string(style)] = {"GdFl", gradient.GetDescriptor()};
  }
  for (const int percent : {30, 100, 250}) {
    const PatternGenerator pattern(
        SeedPattern(), {.phase = {1, 2}, .scale = kFixedHundredPercent / 100 * percent});
    fills["pattern-" + std::to_string(percent)] = {"PtFl", pattern.GetDescriptor()};
  }
  return fills;
}

// Works on its own copy, so the caller's settings stay as they were. The many changes give a
// writer of differences something to store.
LayerSettings ChangedSettings(LayerSettings settings) {
  settings.OffsetBy({2, 1});
  settings.SetLayerMaskOffset({1, 2});
  settings.SetLayerMaskLinked(false);
  settings.SetVectorMaskOffset({-1, 3});
  settings.SetVectorMaskInverted(true);
  settings.SetBlendMode(BlendMode::kOverlay);
  settings.SetOpacity(200);
  settings.SetFillOpacity(100);
  settings.SetKnockout(Knockout::kShallow);
  settings.SetBlendClipped(false);
  settings.SetBlendInterior(true);
  settings.SetTransparencyShapesLayer(false);
  settings.SetLayerMaskAsGlobalMask(true);
  settings.SetVectorMaskAsGlobalMask(true);
  CLayerFX effects = SmallEffect(EffectIndex::kPatternFill);
  effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
  settings.SetEffects(effects);

  // Two stored values in one stream: a length of 8 with the blend ranges, then one channel index.
  // 0x1020E0F0 holds the black pair 16 and 32 and the white pair 224 and 240; the next word holds
  // 0 and 16, 240 and 255.
  ByteSource stored(ByteBuilder().U32(8).U32(0x1020'E0F0).U32(0x0010'F0FF).U32(1).Bytes());
  BlendRangeSet ranges;
  ranges.Read(stored.stream);
  settings.SetBlendRanges(ranges);
  ChannelBitSet restrictions;
  // Goes on where the ranges stopped, so the two reads cannot change places. Four bytes are a
  // single index, channel 1.
  restrictions.ReadIndexList(stored.stream, sizeof(int32_t));
  settings.SetChannelRestrictions(restrictions);
  return settings;
}

std::map<std::string, GVPathRef> SeedPaths() {
  const GVPathRef box = PathOf(BoxOutline(2, 2, 9, 11));
  // The five edges cross each other as in a pentagram. Under the non-zero winding rule used below,
  // the middle counts as inside; under even-odd it would be a hole.
  const GVSubPathRef star = PolygonOutline({{1, 8}, {15, 12}, {6, 1}, {6, 15}, {15, 4}});
  // The "filled" path has no outline and rests on its initial fill alone, and the two boxes of
  // "touching" share the edge at 11.
  std::map<std::string, GVPathRef> paths = {
      {"box", box},
      {"filled", MakeEmptyPath({}, /*initialFill=*/true)},
      {"open", PathOf(PolygonOutline({{1, 1}, {3, 14}, {12, 6}}, /*closed=*/false))},
      {"touching", Combined(box, PathOf(BoxOutline(2, 11, 12, 15)))},
      {"star", MakePathWithSubPath({}, false, star, /*nonZeroWinding=*/true, PathOperation::kUnion,
                                   false)}};
  for (int i = 0; i < 4; ++i) {
    const GVPathRef circle = PathOf(CircleOutline({8, 8}, 5), PathOperation{i});
    // For odd i both circles carry operation i, so even the first component has one; for even i
    // the plain box comes first and only the circle carries it.
    paths["operation-" + std::to_string(i)] =
        Combined(i % 2 ? PathOf(CircleOutline({6, 9}, 4), PathOperation{i}) : box, circle);
  }
  return paths;
}

}  // namespace gvf::fuzz
