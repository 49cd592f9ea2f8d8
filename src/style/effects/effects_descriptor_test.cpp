/*
 * Checks that a layer's effects survive being stored as a descriptor and read back, and that the
 * reader copes with absent, extreme and wrongly typed items. ThroughBytes takes a whole record out
 * to serialized bytes and back. ReadOne instead builds a descriptor by hand around one effect and
 * returns the raw fields read from it, so a test can present chosen input, such as two competing
 * items or a number without its unit. Expected values are literals, which pins the stored format.
 */
#include "style/effects/effects_descriptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>

#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/units.h"
#include "style/contours/contour_storage.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_spaces.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using Items = std::initializer_list<std::pair<const char*, TActionValue>>;
using Quellmark::AssertionFailedException;

class EffectsDescriptor : public ColorSpacesTest {};

TActionValue Percent(double percent) { return TActionValue(percent, kPercentUnit); }

TActionDescriptor DescriptorOf(Items items) {
  TActionDescriptor descriptor;
  for (const auto& [key, value] : items) descriptor.PutValue(value, key);
  return descriptor;
}

// The record with one effect, which is on and has these items.
LayerFXRep ReadOne(const char* effectKey, Items items) {
  TActionDescriptor effect = DescriptorOf(items);
  // A descriptor with no effect on reads as the empty record, so without this item the fields
  // under test would be lost.
  effect.PutValue(TActionValue(true), "_enab");
  return LayerEffectsFromDescriptor(DescriptorOf({{effectKey, TActionValue(effect)}})).GetRep();
}

// Goes through real bytes rather than handing the descriptor straight over, so a value lost in
// serialization fails the test too.
CLayerFX ThroughBytes(const CLayerFX& effects) {
  ByteSource source(
      WrittenBytes([&](SWriteStream& stream) { LayerEffectsToDescriptor(effects).Write(stream); }));
  return LayerEffectsFromDescriptor(TActionDescriptor(source.stream));
}

// Runs once for each paint type, since the stroke's gradient and pattern settings are stored only
// while the stroke paints with them. With a solid color both groups drop out.
TEST_F(EffectsDescriptor, KeepsEverySettingInUse) {
  using Names = std::set<std::string_view>;
  const Names gradientPaint = {"StrokeGradient", "StrokeGradientType", "StrokeAngle",
                               "StrokeAlign",    "StrokeReverse",      "StrokeGradientScale",
                               "StrokeOffset"};
  const Names patternPaint = {"StrokePattern", "StrokePatternScale", "StrokePhase", "StrokeLinked"};
  const auto pattern = FlatPattern(9);

  for (const auto paint :
       {StrokePaintType::kGradient, StrokePaintType::kSolidColor, StrokePaintType::kPattern}) {
    CLayerFX effects = FullyChangedEffects(pattern);
    effects.SetMasterSwitch(false);
    effects.SetStrokePaintType(paint);
    effects.SetEffectEnabled(EffectIndex::kSatin, false);
    Teluvar::GVPatternList list;
    // Patterns come back as mere references, so the originals are gathered here for
    // ResolvePatterns to find.
    effects.CollectPatterns(list);

    CLayerFX read = ThroughBytes(effects);
    EXPECT_TRUE(IsUnresolvedReference(*read.GetBevelPattern()));
    read.ResolvePatterns(list);
    for (const SettingChange& change : SettingChanges(pattern)) {
      // The loop has put its own paint type over the changed one, so this entry can't be checked
      // against the change.
      if (change.name == "StrokePaintType") continue;
      const bool omitted =
          change.name == "GradientFillDither" ||
          (gradientPaint.contains(change.name) && paint != StrokePaintType::kGradient) ||
          (patternPaint.contains(change.name) && paint != StrokePaintType::kPattern);
      // Works in both directions: a kept setting must show its change, and an omitted one must
      // not, so storing too much fails as well.
      EXPECT_EQ(change.holds(read), !omitted) << change.name;
      // Only the settings known to be left out are put back, so the final comparison still catches
      // a loss elsewhere, such as in the master switch or the disabled satin.
      if (omitted) change.apply(read);
    }
    EXPECT_TRUE(read == effects);
  }
}

// A set, so the comparisons don't depend on the order in which items were written.
std::set<std::string> KeysOf(const TActionDescriptor& descriptor) {
  std::set<std::string> keys;
  for (const auto& item : descriptor.Items()) keys.insert(item.first.GetName());
  return keys;
}

TEST_F(EffectsDescriptor, WritesOnlyWhatApplies) {
  using Keys = std::set<std::string>;
  EXPECT_EQ(KeysOf(LayerEffectsToDescriptor(CLayerFX())), Keys{"masterFXSwitch"});

  // Turning effects on doesn't bring in items that hang on a further choice. The stroke gets _Clr_
  // but not the _Scl_, _Algn or _Angl that other paint types use, and the pattern fill has no
  // _Ptrn.
  const TActionDescriptor all = LayerEffectsToDescriptor(WithEffectOn(EffectIndex::kAll));
  const auto effect = [&](const char* key) { return all.GetValue(key).GetDescriptorConst(); };
  EXPECT_EQ(
      KeysOf(effect("_ebbl")),
      (Keys{"_enab",          "_hglM", "_hglC",    "_hglO", "_sdwM", "_sdwC",     "_sdwO", "_bvlT",
            "_bvlS",          "_uglg", "_lagl",    "_Lald", "_srgR", "_blur",     "_bvlD", "_TrnS",
            "antialiasGloss", "_Sftn", "useShape", "_AntA", "_Inpr", "useTexture"}));
  EXPECT_EQ(KeysOf(effect("_FrFX")),
            (Keys{"_enab", "_Md__", "_Opct", "_Styl", "_PntT", "_Sz__", "_Clr_"}));
  EXPECT_EQ(KeysOf(effect("_IrGl")),
            (Keys{"_enab", "_Md__", "_Opct", "_Clr_", "_GlwT", "_Ckmt", "_blur", "_Nose", "_ShdN",
                  "_AntA", "_glwS", "_TrnS", "_Inpr"}));
  EXPECT_EQ(effect("patternFill").GetClass(), "patternFill");
  EXPECT_FALSE(effect("patternFill").Contains("_Ptrn"));
  EXPECT_EQ(effect("_GrFl").GetValue("_Scl_"), Percent(100));
  EXPECT_EQ(effect("_DrSh").GetValue("_lagl"), TActionValue(120.0, kAngleUnit));
  EXPECT_EQ(effect("_IrGl").GetValue("_glwS"), MakeEnumeratedValue("_IGSr", "_SrcE"));
}

TEST_F(EffectsDescriptor, ConvertsNumbers) {
  // Distances round to the nearest 1/65536, while angles drop the remainder toward zero: 2.00001
  // is about 131072.66 units and gives 131073 and 131072. Both stop at the ends of the 32-bit
  // range, and NaN becomes 0.
  const struct {
    double given;
    Fixed distance, angle;
  } kCases[] = {{2.25, 147456, 147456},
                {2.00001, 131073, 131072},
                {-30.00001, -1966081, -1966080},
                {1e300, INT32_MAX, INT32_MAX},
                {-INFINITY, INT32_MIN, INT32_MIN},
                {NAN, 0, 0}};
  for (const auto& test : kCases) {
    const TActionValue number(test.given);
    const auto shadow = ReadOne("_DrSh", {{"_Dstn", number}, {"_lagl", number}}).dropShadow;
    EXPECT_EQ(shadow.distance, test.distance) << test.given;
    EXPECT_EQ(shadow.localLightingAngle, test.angle) << test.given;
  }

  // Percentages are held within the byte range, so 150 gives 255 and -3 gives 0. A blur of 900
  // comes back whole.
  const auto shadow =
      ReadOne("_IrSh",
              {{"_Opct", Percent(150)}, {"_Nose", Percent(-3)}, {"_blur", TActionValue(900)}})
          .innerShadow;
  EXPECT_EQ(shadow.opacity, 255);
  EXPECT_EQ(shadow.noise, 0);
  EXPECT_EQ(shadow.blur, LongToFixed(900));

  // The _Vrtc value comes first in the resulting point.
  const TActionValue point(DescriptorOf({{"_Hrzn", Percent(3)}, {"_Vrtc", Percent(-4)}}));
  EXPECT_EQ(ReadOne("_GrFl", {{"_Ofst", point}}).gradientFill.offset, DoublePoint(-4, 3));
}

TEST_F(EffectsDescriptor, MissingItemsMeanWhatOlderFilesMeant) {
  const TActionValue contour = MakeContourDescriptor(Contour(3));
  // The fallback for an absent _Inpr differs by effect, as these checks show. A stored 20 percent
  // gives 255 * 0.2 = 51.
  EXPECT_EQ(ReadOne("_OrGl", {}).outerGlow.inputRange, 154);
  EXPECT_EQ(ReadOne("_IrGl", {{"_TrnS", contour}}).innerGlow.inputRange, 128);
  EXPECT_EQ(ReadOne("_IrGl", {{"_Inpr", Percent(20)}}).innerGlow.inputRange, 51);
  EXPECT_EQ(ReadOne("_ebbl", {}).bevel.inputRange, 255);
  EXPECT_EQ(ReadOne("_SoFi", {}).colorFill.opacity, 128);
  EXPECT_EQ(ReadOne("_GrFl", {}).gradientFill.opacity, 128);
  EXPECT_EQ(ReadOne("patternFill", {}).patternFill.opacity, 128);

  const auto depth = [](Items items) {
    return FixedAsDouble(ReadOne("_ebbl", items).bevel.strengthRatio);
  };
  // Without _srgR the depth is _srgh over _blur in percent: 10 / 5 gives 200. A zero blur still
  // gives a finite 1000, and a stored _srgR wins over the quotient.
  EXPECT_EQ(depth({{"_srgh", TActionValue(10)}, {"_blur", TActionValue(5)}}), 200);
  EXPECT_EQ(depth({{"_srgh", TActionValue(10)}, {"_blur", TActionValue(0)}}), 1000);
  EXPECT_EQ(depth({{"_srgh", TActionValue(10)}, {"_srgR", Percent(30)}}), 30);
}

TEST_F(EffectsDescriptor, IntensityBeatsTheContourOnlyInTheDropShadow) {
  // An intensity of 100 percent reads as a curve that climbs twice as fast, reaching 255 at input
  // 127 and staying there.
  const ContourPoint kDoubled[] = {{0, 0, false}, {127, 255, false}, {255, 255, false}};
  const Items both = {{"_Intn", Percent(100)}, {"_TrnS", MakeContourDescriptor(Contour(3))}};
  EXPECT_EQ(ReadOne("_DrSh", both).dropShadow.transferSpec, Contour(kDoubled));
  EXPECT_EQ(ReadOne("_IrSh", both).innerShadow.transferSpec, Contour(3));
  EXPECT_EQ(ReadOne("_OrGl", both).outerGlow.transferSpec, Contour(3));
  EXPECT_EQ(ReadOne("_OrGl", {{"_Intn", Percent(100)}}).outerGlow.transferSpec, Contour(kDoubled));
}

TEST_F(EffectsDescriptor, SharedStrokeKeysGoByThePaintType) {
  // _Scl_ and _Algn each serve two settings: gradient scale and align, or pattern scale and
  // linked. The pair not chosen keeps its defaults, 100 and true. The angle is read even for a
  // solid color.
  const auto read = [](const char* paint) {
    return ReadOne("_FrFX", {{"_PntT", MakeEnumeratedValue("_FrFl", paint)},
                             {"_Scl_", Percent(50)},
                             {"_Algn", TActionValue(false)},
                             {"_Angl", TActionValue(7)}})
        .stroke;
  };
  const auto shared = [&](const char* paint) {
    const StrokeFX stroke = read(paint);
    return std::tuple(FixedToLong(stroke.gradientScale), stroke.align,
                      FixedToLong(stroke.patternScale), stroke.linked);
  };
  EXPECT_EQ(shared("_SClr"), std::tuple(100, true, 100, true));
  EXPECT_EQ(shared("_Ptrn"), std::tuple(100, true, 50, false));
  EXPECT_EQ(shared("unknown"), std::tuple(50, false, 100, true)) << "code 0 is the gradient";
  EXPECT_EQ(read("_SClr").angle, 7);
}

TEST_F(EffectsDescriptor, NothingOnReadsAsEmpty) {
  CLayerFX effects;
  effects.SetAllEffectsAbsent(false);
  effects.SetMasterSwitch(false);
  // Empty() itself equals only records that share its body, so matching fields alone would not
  // pass here.
  EXPECT_TRUE(ThroughBytes(effects) == CLayerFX::Empty());

  const TActionValue neitherOnNorOff(DescriptorOf({{"_blur", TActionValue(9)}}));
  CLayerFX readOver;
  // FromDescriptor on an existing record keeps the blur it reads although no effect came on.
  // Without _enab the effect stays absent.
  readOver.FromDescriptor(DescriptorOf({{"_DrSh", neitherOnNorOff}}));
  EXPECT_EQ(readOver.GetDropShadowBlur(), 9);
  EXPECT_FALSE(readOver.AnyEffectPresent());
}

TEST_F(EffectsDescriptor, RefusesItemsOfTheWrongKind) {
  TActionList points;
  for (int i = 0; i < 17; ++i) {
    points.AppendDescriptor(DescriptorOf({{"_Hrzn", TActionValue(i)}, {"_Vrtc", TActionValue(i)}}));
  }
  const TActionValue longContour(DescriptorOf({{"_Crv_", TActionValue(points)}}));
  EXPECT_THROW(ReadOne("_DrSh", {{"_TrnS", longContour}}), AssertionFailedException);
  EXPECT_THROW(ReadOne("_DrSh", {{"_uglg", TActionValue(1)}}), AssertionFailedException);
  // The gradient fill insists on a unit for its angle, whereas the stroke accepted the same bare 7
  // above.
  EXPECT_THROW(ReadOne("_GrFl", {{"_Angl", TActionValue(7)}}), AssertionFailedException);

  CLayerFX effects;
  EXPECT_THROW(effects.FromDescriptor(DescriptorOf(
                   {{"masterFXSwitch", TActionValue(false)}, {"_ChFX", TActionValue(true)}})),
               AssertionFailedException);
  // The false switch was a valid item beside a bad one. A read that throws must not leave it
  // behind in the record.
  EXPECT_TRUE(effects.GetMasterSwitch());
}

}  // namespace
}  // namespace gvf
