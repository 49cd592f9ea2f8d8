/*
 * Checks CLayerFX from outside: settings, the two equalities, effect states, copying between
 * records, gradient and pattern resolution, and the queries that choose drawing passes. Most tests
 * start from a record built by WithEffectOn or FullyChangedEffects, change a copy or a fresh
 * record through the setters, and compare it with the source. SettingChanges pairs a setter call
 * with a check of its result, so the strict and the loose equality tests run over the same list of
 * settings. Expected values are mostly held in tables, where a new case is one more row.
 */
#include "style/effects/layer_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/support/color_spaces.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using enum EffectIndex;
using enum EffectState;
using Quellmark::AssertionFailedException;

class LayerFX : public ColorSpacesTest {};

TEST_F(LayerFX, EachSettingIsItsOwnAndCountsForEquality) {
  const auto changes = SettingChanges(FlatPattern(9));
  const CLayerFX original = WithEffectOn(kAll);
  for (const SettingChange& change : changes) {
    CLayerFX copy = original;
    change.apply(copy);
    EXPECT_TRUE(copy != original) << change.name;
    EXPECT_FALSE(change.holds(original)) << change.name;
    for (const SettingChange& other : changes) {
      // Exactly one check may hold on the copy. A setter that wrote a neighbour's field, or a
      // getter that read one, would make a second check hold or its own fail.
      EXPECT_EQ(other.holds(copy), &other == &change) << change.name << ", " << other.name;
    }
  }
}

TEST_F(LayerFX, LooseEqualitySkipsOnlyTheSettingsOutOfUse) {
  // With all effects on, the stroke starts with neither gradient nor pattern paint, so the
  // settings of those paints cannot show. The list works both ways: a setting named here must
  // leave LooselyEquals true, and one left out must make it false, so a new setting that is out of
  // use has to be added.
  const std::set<std::string_view> unused = {"DropShadowLocalLightingAngle",
                                             "InnerShadowLocalLightingAngle",
                                             "BevelLocalLightingAngle",
                                             "BevelPattern",
                                             "BevelAlign",
                                             "BevelInvertTexture",
                                             "BevelPhase",
                                             "BevelScale",
                                             "BevelTextureDepth",
                                             "StrokeGradient",
                                             "StrokeGradientType",
                                             "StrokeAngle",
                                             "StrokeReverse",
                                             "StrokeGradientScale",
                                             "StrokeOffset",
                                             "StrokeAlign",
                                             "StrokePattern",
                                             "StrokePatternScale",
                                             "StrokePhase",
                                             "StrokeLinked"};
  const CLayerFX original = WithEffectOn(kAll);
  for (const SettingChange& change : SettingChanges(FlatPattern(9))) {
    CLayerFX copy = original;
    change.apply(copy);
    EXPECT_EQ(copy.LooselyEquals(original), unused.contains(change.name)) << change.name;
  }
}

TEST_F(LayerFX, LooseEqualityGoesByWhatIsDrawn) {
  CLayerFX a = WithEffectOn(kPatternFill);
  a.SetEffectEnabled(kColorFill, true);
  CLayerFX b = a;
  a.SetPatternFillPattern(FlatPattern(9));
  b.SetPatternFillPattern(FlatPattern(9));
  a.SetColorFillColor(SharedColor(255, 255, 255));
  // One step of 65535 below white in a single component, which loose equality must overlook. The
  // satin blur set next differs too, but satin is not on.
  b.SetColorFillColor(SharedColor(ColorRecordSpace::kRGB, 65535, 65535, 65534, 0));
  b.SetSatinBlur(3);
  EXPECT_TRUE(a.LooselyEquals(b));

  b.SetMasterSwitch(false);
  EXPECT_FALSE(b.LooselyEquals(a));
  // With its master switch off, b draws nothing. Once both of a's effects have zero opacity, a
  // draws nothing either, and the two match again although their switches and settings differ.
  a.SetPatternFillOpacity(0);
  a.SetColorFillOpacity(0);
  EXPECT_TRUE(b.LooselyEquals(a));

  a.SetEffectEnabled(kBevel, true);
  a.SetBevelHighlightOpacity(0);
  EXPECT_FALSE(a.LooselyEquals(b)) << "the bevel's shadow still shows";
}

// Equality is not transitive here: CLayerFX() equals both Empty() and CLayerFX(0), yet those two
// differ in either order. Code that must recognise the empty record cannot swap one of these for
// another.
TEST_F(LayerFX, TheEmptyHandleComparesByIdentity) {
  EXPECT_TRUE(CLayerFX() == CLayerFX::Empty());
  EXPECT_TRUE(CLayerFX(0) != CLayerFX::Empty());
  EXPECT_TRUE(CLayerFX::Empty() != CLayerFX(0));
  EXPECT_TRUE(CLayerFX(0) == CLayerFX());
}

TEST_F(LayerFX, SettersLimitAndTruncate) {
  const struct {
    // The pointers are typed on LayerFXFields, so the table takes only accessors declared in that
    // base; a pointer to a member that CLayerFX itself declares would not convert. In the rows,
    // NaN lands on the upper limit, 250. 2.00001 is 131072.66 in units of 1/65536 and must be cut
    // to 131072, which reads back as exactly 2; rounding would give 131073.
    void (LayerFXFields::*set)(double);
    double (LayerFXFields::*get)() const;
    double given, kept;
  } kCases[] = {
      {&CLayerFX::SetDropShadowBlur, &CLayerFX::GetDropShadowBlur, 300, 250},
      {&CLayerFX::SetDropShadowBlur, &CLayerFX::GetDropShadowBlur, -INFINITY, 0},
      {&CLayerFX::SetDropShadowBlur, &CLayerFX::GetDropShadowBlur, NAN, 250},
      {&CLayerFX::SetDropShadowBlur, &CLayerFX::GetDropShadowBlur, 2.00001, 2},
      {&CLayerFX::SetBevelStrengthRatio, &CLayerFX::GetBevelStrengthRatio, 0, 1},
      {&CLayerFX::SetSatinBlur, &CLayerFX::GetSatinBlur, 150, 100},
      {&CLayerFX::SetSatinLocalLightingAngle, &CLayerFX::GetSatinLocalLightingAngle, -200, -180},
      {&CLayerFX::SetInnerShadowDistance, &CLayerFX::GetInnerShadowDistance, 1e9, 30000},
      {&CLayerFX::SetInnerShadowChokeMatte, &CLayerFX::GetInnerShadowChokeMatte, 1000, 1000},
  };
  for (const auto& test : kCases) {
    CLayerFX effects;
    (effects.*test.set)(test.given);
    EXPECT_EQ((effects.*test.get)(), test.kept) << test.given;
  }
}

TEST_F(LayerFX, StatesStepAsTheyShould) {
  const struct {
    // The last three columns are the results of disabling, of adding and of withdrawing an effect
    // that starts in `from`. Withdrawing goes down one step: on becomes off, and off becomes
    // absent. Disabling an absent effect must not make it present, and adding one that is on must
    // not turn it off.
    EffectState from, disabled, added, withdrawn;
  } kCases[] = {
      {kAbsent, kAbsent, kOff, kAbsent}, {kOff, kOff, kOff, kAbsent}, {kOn, kOff, kOn, kOff}};
  for (const auto& test : kCases) {
    CLayerFX effects;
    effects.SetEffectState(kAll, test.from);
    EXPECT_EQ(effects.AnyEffectPresent(), test.from != kAbsent);
    EXPECT_EQ(effects.HasAnyEffect(), test.from == kOn);
    effects.SetEffectEnabled(kSatin, false);
    effects.SetEffectPresent(kStroke, true);
    effects.SetEffectPresent(kBevel, false);
    EXPECT_EQ(effects.GetEffectState(kSatin), test.disabled);
    EXPECT_EQ(effects.GetEffectState(kStroke), test.added);
    EXPECT_EQ(effects.GetEffectState(kBevel), test.withdrawn);
    // The pattern fill was not touched after the first call, so a change to one effect that
    // spilled over to others would show here.
    EXPECT_EQ(effects.GetEffectState(kPatternFill), test.from);
  }

  CLayerFX effects = WithEffectOn(kAll);
  // 10 is one past the last effect and -2 one below kAll. The setters accept kAll, but reading a
  // state needs a single effect, so GetEffectState refuses it.
  EXPECT_THROW(effects.SetEffectState(EffectIndex{10}, kOff), AssertionFailedException);
  EXPECT_THROW(effects.SetEffectEnabled(EffectIndex{-2}, false), AssertionFailedException);
  EXPECT_THROW(effects.GetEffectState(kAll), AssertionFailedException);
  effects.SetAllEffectsAbsent(false);
  EXPECT_EQ(effects.GetEffectState(kInnerGlow), kOff);
}

TEST_F(LayerFX, CopiesAndResetsWholeEffects) {
  const CLayerFX full = FullyChangedEffects(FlatPattern(9));
  CLayerFX effects;
  for (int32_t index = -1; index <= kEffectCount; ++index) {
    // The comparison comes before the copy, so equality is due only at index 10, after effects 0
    // to 9 have been copied. The first pass hands over -1, which is kAll, and the records must
    // still differ afterwards: CopyEffectFrom does not take kAll to mean all effects. The last
    // pass shows that 10 does not throw.
    EXPECT_EQ(effects == full, index == kEffectCount) << index;
    effects.CopyEffectFrom(full, EffectIndex{index});
  }

  effects.ResetEffect(kSatin);
  EXPECT_EQ(effects.GetSatinBlur(), 14);
  EXPECT_TRUE(effects.GetRep().bevel.Equals(full.GetRep().bevel));
  effects.ResetEffect(kAll);
  // A reset leaves the state alone, so the effects are still on. The record equals a new one only
  // after they have been made absent as well.
  EXPECT_TRUE(effects.IsEffectOn(kSatin));
  effects.SetAllEffectsAbsent(true);
  EXPECT_TRUE(effects == CLayerFX());
}

TEST_F(LayerFX, TakesOverOnlyTheFillsThatAreOff) {
  const CLayerFX full = FullyChangedEffects(FlatPattern(9));
  CLayerFX effects = WithEffectOn(kPatternFill);
  effects.CopyFillEffectsFrom(full);
  EXPECT_EQ(effects.GetPatternFillOpacity(), 255);

  GradientFillFX expected = full.GetRep().gradientFill;
  // A gradient fill that is taken over keeps the source's other settings but gets a scale of one
  // hundred percent, no offset and alignment with the layer.
  expected.scale = kFixedHundredPercent;
  expected.offset = {};
  expected.align = true;
  EXPECT_TRUE(effects.GetRep().gradientFill.Equals(expected));

  effects.SetEffectEnabled(kPatternFill, false);
  effects.CopyFillEffectsFrom(full);
  // The scale of a pattern fill is not taken over either, so it is set by hand before the whole
  // effect is compared.
  effects.SetPatternFillScale(full.GetPatternFillScale());
  EXPECT_TRUE(effects.GetRep().patternFill.Equals(full.GetRep().patternFill));
}

TEST_F(LayerFX, ResolvesGradientsOnceTheyAreInUse) {
  CLayerFX effects = WithEffectOn(kAll);
  EXPECT_EQ(effects.GetGradientFillGradient().GetFirstColor(), SharedColor(255, 255, 255));
  // The stroke is on but not painted with its gradient, so the references to the foreground and
  // background stay. Choosing the gradient paint resolves them, and so does giving a gradient to
  // the inner glow, which is on already.
  EXPECT_TRUE(effects.GetStrokeGradient().UsesForegroundOrBackground());
  effects.SetStrokePaintType(StrokePaintType::kGradient);
  effects.SetInnerGlowGradient(DefaultFillGradient());
  EXPECT_FALSE(effects.GetStrokeGradient().UsesForegroundOrBackground());
  EXPECT_FALSE(effects.GetInnerGlowGradient().UsesForegroundOrBackground());
  // Resolving must work on the record's own gradient and leave the shared default with its
  // references.
  EXPECT_TRUE(DefaultFillGradient().UsesForegroundOrBackground());
}

// Joins the names of the passes that are asked for, with a space after each name, so expected
// strings end in a space. The order is that of this expression.
std::string Passes(const CLayerFX& fx, bool visible = true) {
  return std::string(fx.HasBehindEffects(visible) ? "behind " : "") +
         (fx.HasUnconcealedShadow(visible) ? "unconcealed " : "") +
         (fx.HasInnerShadow(visible) ? "shadow " : "") +
         (fx.HasInteriorEffects(visible) ? "interior " : "") +
         (fx.HasEmboss(visible) ? "emboss " : "") + (fx.HasStroke(visible) ? "stroke " : "") +
         (fx.HasBevel(visible) ? "bevel " : "");
}

TEST_F(LayerFX, NamesThePassesThatItNeeds) {
  const char* const kByIndex[] = {"behind ",   "shadow ", "behind ",   "interior ", "bevel ",
                                  "interior ", "stroke ", "interior ", "interior ", "interior "};
  for (int32_t index = 0; index < kEffectCount; ++index) {
    EXPECT_EQ(Passes(WithEffectOn(EffectIndex{index})), kByIndex[index]) << index;
  }

  CLayerFX effects = WithEffectOn(kAll);
  // An unconcealed drop shadow leaves the "behind" pass for one of its own. The outer glow at zero
  // opacity no longer asks for "behind", whereas the stroke at zero opacity still asks for its
  // pass. The emboss style adds "emboss" while "bevel" stays.
  effects.SetDropShadowLayerConceals(false);
  effects.SetOuterGlowOpacity(0);
  effects.SetStrokeOpacity(0);
  effects.SetBevelStyle(BevelStyle::kEmboss);
  EXPECT_EQ(Passes(effects), "unconcealed shadow interior emboss stroke bevel ");
  EXPECT_EQ(Passes(effects, false), "");
  effects.SetMasterSwitch(false);
  EXPECT_EQ(Passes(effects), "");
}

TEST_F(LayerFX, AStrokeEmbossFollowsTheStroke) {
  CLayerFX effects = WithEffectOn(kBevel);
  effects.SetBevelStyle(BevelStyle::kStrokeEmboss);
  effects.SetStrokeStyle(StrokeStyle::kOutside);
  BevelStyle style{};
  // The style is written even when the answer is false: an outside stroke maps to an outer bevel
  // although the stroke is not on.
  EXPECT_FALSE(effects.GetEffectiveBevelStyle(style));
  EXPECT_EQ(style, BevelStyle::kOuterBevel);

  effects.SetEffectEnabled(kStroke, true);
  effects.SetStrokeStyle(StrokeStyle::kCenter);
  EXPECT_TRUE(effects.GetEffectiveBevelStyle(style));
  EXPECT_EQ(style, BevelStyle::kEmboss);
  EXPECT_TRUE(effects.IsCenteredStrokePass());
  effects.SetBevelStyle(BevelStyle::kPillowEmboss);
  // The stroke is still on and centred; it is the bevel's own style that ends the centred pass.
  EXPECT_FALSE(effects.IsCenteredStrokePass());
}

TEST(BevelRangeSplit, GivesEachSideItsShare) {
  const struct {
    int style;
    bool useShape;
    BevelRanges expected;
  } kCases[] = {{1, true, {64, 0}},  {1, false, {255, 0}}, {2, true, {255, 191}},
                {4, true, {255, 0}}, {5, true, {64, 0}},   {0, true, {1, 2}}};
  for (const auto& test : kCases) {
    // Values that no split yields, so that style 0 can be seen to leave the ranges untouched. For
    // style 2 with a shape, the second range is 255 - 64 = 191.
    BevelRanges ranges{1, 2};
    BevelRangeSplit(BevelStyle{test.style}, test.useShape, 64, ranges);
    EXPECT_EQ(ranges, test.expected) << test.style;
  }
}

TEST_F(LayerFX, ResolvesPatternReferencesThroughTheMap) {
  const auto pattern = FlatPattern(9);
  CLayerFX owner;
  owner.SetBevelPattern(pattern);
  Teluvar::GVPatternList list;
  // The bevel pattern is collected although the owner has no effect present.
  owner.CollectPatterns(list);
  ASSERT_EQ(list.GetCount(), 1);

  const auto reference = Quellmark::MakeRef<Teluvar::GVPattern>();
  reference->SetID(SGuid());
  CLayerFX effects = WithEffectOn(kStroke);
  effects.SetPatternFillPattern(reference);
  effects.SetStrokePattern(reference);
  EXPECT_TRUE(effects.CanUseInColorSpace(ColorRecordSpace::kRGB)) << "neither is in use";
  effects.SetStrokePaintType(StrokePaintType::kPattern);
  // Without a map the ID of the reference is not in the list, so the stroke keeps a pattern that
  // it cannot draw with, and the answer turns false now that the paint type uses it.
  effects.ResolvePatterns(list);
  EXPECT_FALSE(effects.CanUseInColorSpace(ColorRecordSpace::kRGB));

  const CLayerFX before = effects;
  const PatternIDMap idMap = {{reference->GetID(), pattern->GetID()}};
  effects.ResolvePatterns(list, &idMap);
  EXPECT_EQ(effects.GetStrokePattern(), pattern);
  // The pattern fill is resolved too, although it is not on.
  EXPECT_EQ(effects.GetPatternFillPattern(), pattern);
  EXPECT_TRUE(effects.CanUseInColorSpace(ColorRecordSpace::kCMYK));
  // The copy made before resolving must keep its reference, so ResolvePatterns has to separate a
  // shared body before it changes it.
  EXPECT_EQ(before.GetStrokePattern(), reference);
}

}  // namespace
}  // namespace gvf
