/*
 * Checks how effects blend between two animation frames, from single angles and colours through
 * gradient stops to whole effect records. Two of the record tests compare the blend with an
 * expected record that starts as a copy of `a`, so a setting they do not change there must come
 * out as `a` has it. Another walks through the settings one at a time and asks which of them reach
 * `b` at t = 1.
 */
#include "style/effects/effect_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "style/effects/gradient_interpolation.h"
#include "style/effects/value_interpolation.h"
#include "tests/support/color_spaces.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using enum EffectIndex;
using Teluvar::Gradient;

class EffectInterpolation : public ColorSpacesTest {};

// The global lights differ, so a blend that uses them shows it: halfway they give an angle of 120
// and an altitude of 40.
CLayerFX Tween(const CLayerFX& a, const CLayerFX& b, double t) {
  return InterpolateLayerFX(a, b, t, {100, 20}, {140, 60});
}

// Results lie above -180 and up to 180, so both ways across the back give 180. An exact half turn
// goes upward: 180 to 0 passes 270, which is -90. Since -700 is the same direction as 20, 350 to
// -700 meets at 5. An angle that is not finite makes the result 0.
TEST(InterpolateAngle, TakesTheShorterArc) {
  const struct {
    double a, b, halfway;
  } kCases[] = {{170, -170, 180}, {-170, 170, 180}, {0, 180, 90}, {180, 0, -90},
                {350, -700, 5},   {INFINITY, 3, 0}, {3, NAN, 0},  {0x1p900 * 360, 10, 5}};
  for (const auto& test : kCases) {
    EXPECT_EQ(InterpolateAngle(test.a, test.b, 0.5), test.halfway) << test.a << " " << test.b;
  }
}

TEST_F(EffectInterpolation, ValuesRoundAndStayInRange) {
  // A t of 2 runs past the second value to 300, which is held at 255.
  EXPECT_EQ(InterpolateByte(100, 200, 2), 255);
  EXPECT_EQ(InterpolateIntPoint({0, 0}, {3, -4}, 0.5), GPoint(2, -1));
  EXPECT_EQ(InterpolateColor({0, 0, 10}, {255, 100, 0}, 0.5), SharedColor(128, 50, 5));
}

// Location, midpoint and opacity.
using Stops = std::vector<Teluvar::TransparencyStop>;

// A stop's midpoint belongs to the segment that follows it, and splitting there resets it to .5.
// From 0 to 1 with a midpoint of .25, the first new stop sits at .25 with the mean opacity of 50;
// the next halves the longer rest, at .625 with 75.
TEST_F(EffectInterpolation, AddsStopsWhereTheyChangeLeast) {
  const struct {
    Stops given;
    int32_t added;
    Stops expected;
  } kCases[] = {
      {{}, 1, {{0, .5, 255}}},
      {{}, 3, {{0, .5, 255}, {.5, .5, 255}, {1, .5, 255}}},
      {{{.5, .5, 55}}, 2, {{0, .5, 255}, {.25, .5, 155}, {.5, .5, 55}}},
      // The widest segment, or the earlier of two.
      {{{0, .25, 0}, {.25, .5, 0}, {1, .75, 100}},
       1,
       {{0, .25, 0}, {.25, .5, 0}, {.625, .5, 50}, {1, .75, 100}}},
      {{{0, .5, 0}, {.5, .5, 100}, {1, .5, 0}},
       1,
       {{0, .5, 0}, {.25, .5, 50}, {.5, .5, 100}, {1, .5, 0}}},
      // The odd place goes to the longer side of the midpoint.
      {{{0, .25, 0}, {1, .5, 100}}, 2, {{0, .5, 0}, {.25, .5, 50}, {.625, .5, 75}, {1, .5, 100}}},
      {{{0, .75, 0}, {1, .5, 100}}, 2, {{0, .5, 0}, {.375, .5, 25}, {.75, .5, 50}, {1, .5, 100}}},
      // Nothing to divide by.
      {{{.5, .5, 10}, {.5, .5, 90}}, 1, {{.5, .5, 10}, {.5, .5, 10}, {.5, .5, 90}}},
      {{{0, 0, 10}, {1, .5, 90}}, 1, {{0, .5, 10}, {0, .5, 10}, {1, .5, 90}}},
  };
  for (const auto& test : kCases) {
    Gradient gradient;
    gradient.SetTransparencyStops(test.given);
    AddTransparencyStops(gradient, test.added);
    EXPECT_TRUE(std::ranges::equal(gradient.GetTransparencyStops(), test.expected))
        << &test - kCases;
  }
}

TEST_F(EffectInterpolation, BlendsGradientsStopByStop) {
  const Gradient two(SharedColor(0, 0, 0), SharedColor(240, 0, 0));
  Gradient four(SharedColor(0, 0, 100));
  // Brings this gradient to four colour stops, so the blend has to add two to the other one, at
  // 1/3 and 2/3, where its red is 80 and 160.
  AddColorStops(four, 2);

  const Gradient blend = InterpolateGradient(two, four, 0.5);
  ASSERT_EQ(blend.CountColorStops(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(blend.GetColorStop(i).location, i / 3.0);
    EXPECT_EQ(blend.GetColorStop(i).color, SharedColor(40 * i, 0, 50));
  }
  // A gradient made from one colour fades to nothing, so the far end is halfway between 255 and 0,
  // rounded up.
  EXPECT_TRUE(std::ranges::equal(blend.GetTransparencyStops(), Stops{{0, .5, 255}, {1, .5, 128}}));

  const Gradient opaque = InterpolateGradient(DefaultFillGradient(), two, 0);
  EXPECT_EQ(opaque.CountTransparencyStops(), 0);
  EXPECT_EQ(opaque.GetFirstColor(), SharedColor(255, 255, 255));

  // A noise gradient has no stops to pair with, so the blend is the first gradient unchanged.
  four.SetForm(Teluvar::GradientForm::kColorNoise);
  EXPECT_TRUE(InterpolateGradient(two, four, 0.5) == two);
}

TEST_F(EffectInterpolation, AnEffectInOneFrameFades) {
  CLayerFX a = WithEffectOn(kDropShadow);
  a.SetDropShadowOpacity(255);
  a.SetMasterSwitch(false);
  CLayerFX b = WithEffectOn(kBevel);
  b.SetDropShadowBlur(99);
  b.SetSatinBlur(99);
  b.SetBevelBlur(20);
  b.SetBevelShadowOpacity(100);

  // The bevel comes whole from `b`, blur included, and just its two opacities are scaled: 191 to
  // 96 and 100 to 50. The blurs that `b` has for its switched-off shadow and satin must not show.
  CLayerFX expected = a;
  expected.SetMasterSwitch(true);
  expected.SetDropShadowOpacity(128);
  expected.CopyEffectFrom(b, kBevel);
  expected.SetBevelHighlightOpacity(96);
  expected.SetBevelShadowOpacity(50);
  EXPECT_TRUE(Tween(a, b, 0.5) == expected);
}

TEST_F(EffectInterpolation, ReachesTheSecondFrameInAllThatBlends) {
  const auto neverBlends = [](std::string_view name) {
    for (const char* ending : {"Mode", "Technique", "Style", "Direction", "AntiAlias", "Gloss",
                               "Conceals", "Invert", "Source", "Pattern", "Texture", "UseShape",
                               "Type", "Reverse", "Align", "Linked", "Dither", "Switch"}) {
      if (name.ends_with(ending)) return true;
    }
    return false;
  };
  const std::set<std::string_view> gradientPaint = {"StrokeGradient", "StrokeAngle", "StrokeOffset",
                                                    "StrokeGradientScale"};
  const std::set<std::string_view> patternPaint = {"StrokePatternScale", "StrokePhase"};

  for (const SettingChange& change : SettingChanges(FlatPattern(9))) {
    CLayerFX a = WithEffectOn(kAll);
    // With the global light in use, a changed local angle would have no influence on the blend.
    // The flag's own change needs a frame where the flag is still on.
    if (!change.name.ends_with("UseGlobalAngle")) {
      a.SetDropShadowUseGlobalAngle(false);
      a.SetInnerShadowUseGlobalAngle(false);
      a.SetBevelUseGlobalAngle(false);
    }
    // Paint settings blend when both strokes use that paint, so the frames must have it before the
    // change is applied.
    if (gradientPaint.contains(change.name)) a.SetStrokePaintType(StrokePaintType::kGradient);
    if (patternPaint.contains(change.name)) a.SetStrokePaintType(StrokePaintType::kPattern);
    CLayerFX b = a;
    change.apply(b);
    EXPECT_EQ(change.holds(Tween(a, b, 1)), !neverBlends(change.name)) << change.name;
  }
}

TEST_F(EffectInterpolation, BlendsTheLightInUseAndOnlyMatchingPaints) {
  const CLayerFX a = WithEffectOn(kAll);
  CLayerFX b = a;
  b.SetDropShadowUseGlobalAngle(false);
  b.SetDropShadowLocalLightingAngle(0);
  b.SetDropShadowNoise(3);
  b.SetOuterGlowNoise(3);
  b.SetStrokeSize(4);
  b.SetStrokePaintType(StrokePaintType::kPattern);
  b.SetStrokeColor({255, 0, 0});
  b.SetGradientFillGradientType(Teluvar::GradientStyle::kRadial);
  b.SetGradientFillAngle(0);
  b.SetPatternFillAlign(false);
  b.SetPatternFillPhase({8, 8});

  // The shadow's light goes from the global 100 to the local 0, hence 50. The stroke paints,
  // gradient types and pattern alignments differ, so the colour, angle and phase that go with them
  // stay those of `a`.
  CLayerFX expected = a;
  expected.SetDropShadowUseGlobalAngle(false);
  expected.SetDropShadowLocalLightingAngle(50);
  expected.SetBevelLocalLightingAltitude(40);
  expected.SetDropShadowNoise(1);
  expected.SetOuterGlowNoise(2);
  expected.SetStrokeSize(2);
  EXPECT_TRUE(Tween(a, b, 0.5) == expected);
}

}  // namespace
}  // namespace gvf
