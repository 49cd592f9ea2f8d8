/*
 * Checks how far layer effects reach beyond the rectangle they are drawn from, along with the
 * angle and rounding helpers behind those reaches. The bounds tests work on a 100 by 100 square
 * and compare exact rectangles, either from the bounds getters, which take a direction, or through
 * two helpers that extend a copy of the square by the outer or the inner effects. A shadow's reach
 * depends on a cached offset, so a getter called directly sees the light angle last applied.
 * Several tests are sequences in which each expectation builds on the settings left by the lines
 * above it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/math/trigonometry.h"
#include "style/effects/effect_angles.h"
#include "style/effects/effect_geometry.h"
#include "tests/support/color_spaces.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using enum BoundsDirection;
using enum EffectIndex;

constexpr GRect kSquare(0, 0, 100, 100);

constexpr Fixed Pixels(double pixels) { return DoubleToFixed(pixels); }

class EffectBounds : public ColorSpacesTest {};

TEST(EffectAngles, AgreeWithTheLibraryAndAreExactOnWholeDegrees) {
  // Steps of 0.5 are exact in both double and Fixed, so the loop lands on whole degrees without
  // drift and covers more than two turns each way.
  for (double degrees = -800; degrees <= 800; degrees += 0.5) {
    const auto [cosine, sine] = EffectAngleToCosSin(DoubleToFixed(degrees));
    ASSERT_NEAR(cosine, std::cos(degrees * kRadiansPerDegree), 4e-15) << degrees;
    ASSERT_NEAR(sine, std::sin(degrees * kRadiansPerDegree), 4e-15) << degrees;
  }
  // The offset points away from the light, with y growing downward: at 120 degrees, 5 pixels give
  // 2.5 across and 4.33 down, rounded to 3 and 4. A cosine even slightly short of -0.5 would give
  // 2 instead, which is why whole degrees must be exact.
  EXPECT_EQ(ComputeEffectOffset(LongToFixed(120), 5), GPoint(3, 4));
  EXPECT_EQ(ComputeEffectOffset(LongToFixed(-30), 5), GPoint(-4, -3));
  // -200 + 180 is -20, which wraps to 340.
  EXPECT_EQ(OppositeLightAngle(true, -200), LongToFixed(340));
}

TEST_F(EffectBounds, ReachOfEachEffect) {
  const auto shadow = &CLayerFX::GetDropShadowBounds;
  const auto glow = &CLayerFX::GetInnerGlowBounds;
  const auto bevel = &CLayerFX::GetBevelBounds;
  const auto stroke = &CLayerFX::GetStrokeBounds;
  const auto satin = &CLayerFX::GetSatinBounds;

  // Each row's change stays in force for the rows below. Growth is up and left, then down and
  // right, going forward; in reverse the two change places.
  const struct {
    // One member pointer type serves every row, so a getter with a different signature could not
    // be added to this table.
    decltype(shadow) bounds;
    std::function<void(LayerFXRep&)> change;
    // For example, blur 10 with choke 50 splits into 5 solid and 5 blurred pixels. The solid part
    // grows both sides by 5 + 2 and the blur adds 4 before and 5 after, giving 11 and 12.
    // Anti-aliasing then adds one pixel before, for 12 and 12.
    int32_t before, after;
  } kSteps[] = {
      {shadow, [](auto& fx) { fx.dropShadow.blur = Pixels(0.9); }, 0, 0},
      {shadow, [](auto& fx) { fx.dropShadow.blur = Pixels(1); }, 1, 2},
      {shadow, [](auto& fx) { fx.dropShadow.blur = Pixels(10); }, 9, 10},
      {shadow, [](auto& fx) { fx.dropShadow.chokeMatte = Pixels(50); }, 11, 12},
      {shadow, [](auto& fx) { fx.dropShadow.antiAlias = true; }, 12, 12},
      {shadow, [](auto& fx) { fx.dropShadow.chokeMatte = Pixels(400); }, 13, 12},
      {shadow, [](auto& fx) { fx.dropShadow.blur = INT32_MAX; }, 253, 252},
      {shadow, [](auto& fx) { fx.dropShadow.blur = INT32_MIN; }, 1, 0},
      {glow, [](auto& fx) { fx.innerGlow.blur = Pixels(1); }, 1, 2},
      {glow, [](auto& fx) { fx.innerGlow.glowTechnique = MatteTechnique::kPrecise; }, 3, 3},
      {glow, [](auto& fx) { fx.innerGlow.chokeMatte = Pixels(100); }, 5, 5},
      {bevel, [](auto& fx) { fx.bevel.bevelStyle = BevelStyle::kOuterBevel; }, 5, 6},
      {bevel, [](auto& fx) { fx.bevel.bevelStyle = BevelStyle::kStrokeEmboss; }, 5, 6},
      {bevel, [](auto& fx) { fx.stroke.style = StrokeStyle::kCenter; }, 3, 4},
      {bevel, [](auto& fx) { fx.bevel.bevelTechnique = MatteTechnique::kSlopeLimit; }, 6, 6},
      {bevel, [](auto& fx) { fx.bevel.antiAlias = fx.bevel.antialiasGloss = true; }, 8, 6},
      {bevel, [](auto& fx) { fx.bevel.softness = 1; }, 9, 8},
      {bevel, [](auto& fx) { fx.bevel.softness = Pixels(311); }, 257, 256},
      {stroke, [](auto& fx) { fx.stroke.size = Pixels(3); }, 4, 4},
      {stroke, [](auto& fx) { fx.stroke.style = StrokeStyle::kOutside; }, 5, 5},
      {stroke, [](auto& fx) { fx.stroke.size = Pixels(-1); }, 2, 2},
      {stroke, [](auto& fx) { fx.stroke.size = INT32_MAX; }, 32769, 32769},
      {satin, [](auto& fx) { fx.satin.blur = Pixels(3) + 1; }, 3, 4},
      {satin,
       [](auto& fx) {
         // The blur alone reaches 3 and 4; an offset of 6 on each axis grows every side by 6,
         // whatever its sign, hence 9 and 10.
         fx.satin.offsetCache = {-6, 6};
       },
       9, 10},
  };
  CLayerFX effects;
  for (const auto& step : kSteps) {
    // Adds the row's index to a failure message, since all rows share the two expectations below.
    SCOPED_TRACE(&step - kSteps);
    step.change(effects.MakeUnique());
    // Swapping the two arguments is all that separates the reverse expectation from the forward
    // one.
    const auto grown = [](int32_t a, int32_t b) { return GRect(-a, -a, 100 + b, 100 + b); };
    EXPECT_EQ((effects.*step.bounds)(kSquare, kForward), grown(step.before, step.after));
    EXPECT_EQ((effects.*step.bounds)(kSquare, kReverse), grown(step.after, step.before));
  }
}

// Takes the rectangle by value because the bounds are extended in place, so callers can pass the
// shared constant.
GRect Outer(const CLayerFX& effects, GRect bounds = kSquare, int32_t globalAngle = 90) {
  effects.AddOuterEffectBounds(bounds, globalAngle);
  return bounds;
}

GRect Inner(const CLayerFX& effects) {
  GRect bounds = kSquare;
  effects.AddInnerEffectBounds(bounds, 90);
  return bounds;
}

TEST_F(EffectBounds, ShadowsFallAwayFromTheLight) {
  CLayerFX effects = WithEffectOn(kDropShadow);
  effects.SetDropShadowBlur(0);
  effects.SetDropShadowDistance(10.9);
  CLayerFX twin = effects;
  // Gives the twin its own record before the offset is refreshed in the other one, so that the
  // comparison below looks at two records.
  twin.MakeUnique();
  // A light at 90 degrees is straight above, so the shadow falls down. The distance of 10.9 counts
  // as 10, and the result covers both the square and its shadow.
  EXPECT_EQ(Outer(effects), GRect(0, 0, 100, 110));
  // Uses the offset that the call above left behind. It moves up, from a shadow to its source, and
  // returns only the moved rectangle rather than a union with the square.
  EXPECT_EQ(effects.GetDropShadowBounds(kSquare, kReverse), GRect(0, -10, 100, 90));
  EXPECT_TRUE(effects == twin) << "the offset is only a cache";
  // This many degrees would not fit in a Fixed, so the angle has to be wrapped to 0 first. The
  // light is then on the right and the shadow falls 10 pixels to the left.
  EXPECT_EQ(Outer(effects, kSquare, 360 * 100000), GRect(-10, 0, 100, 100));
  // The bottom edge stops at the largest integer instead of wrapping round to a negative one.
  EXPECT_EQ(Outer(effects, {0, 0, 1, INT32_MAX - 1}), GRect(0, 0, 1, INT32_MAX));
  // A rectangle without width is empty and stays as it was, even with a shadow switched on.
  EXPECT_EQ(Outer(effects, {5, 5, 5, 9}), GRect(5, 5, 5, 9));

  effects.SetDropShadowUseGlobalAngle(false);
  effects.SetEffectEnabled(kAll, true);
  // Only the inner shadow follows this light, which puts its offset at (5, 0). The drop shadow has
  // just been given its own angle, and the satin has no global angle to follow.
  effects.UpdateEffectOffsets(LongToFixed(180));
  EXPECT_EQ(effects.GetRep().dropShadow.offsetCache, GPoint(5, 9));
  EXPECT_EQ(effects.GetRep().innerShadow.offsetCache, GPoint(5, 0));
  EXPECT_EQ(effects.GetRep().satin.offsetCache, GPoint(-10, 4));

  effects.SetMasterSwitch(false);
  EXPECT_EQ(Outer(effects), kSquare);
  EXPECT_EQ(Inner(effects), kSquare);
}

TEST_F(EffectBounds, EffectsCountOnTheirOwnSide) {
  // Gives "o" when the outer bounds grow, "i" when the inner ones do, and both letters when both
  // do.
  const auto sides = [](const CLayerFX& effects) {
    return std::string(Outer(effects) != kSquare ? "o" : "") +
           (Inner(effects) != kSquare ? "i" : "");
  };
  const char* const kByIndex[] = {"o", "i", "o", "i", "i", "i", "i", "", "", ""};
  for (int32_t index = 0; index < kEffectCount; ++index) {
    CLayerFX effects = WithEffectOn(EffectIndex{index});
    EXPECT_EQ(sides(effects), kByIndex[index]) << index;
    effects.MakeUnique().GetEffect(EffectIndex{index}).opacity = 0;
    // A bevel has a second opacity, for its shadow, and keeps its reach until both are 0. A stroke
    // keeps its reach even at opacity 0.
    effects.SetBevelShadowOpacity(0);
    EXPECT_EQ(sides(effects), EffectIndex{index} == kStroke ? "i" : "") << index;
  }

  CLayerFX bevel = WithEffectOn(kBevel);
  bevel.SetBevelStyle(BevelStyle::kEmboss);
  EXPECT_EQ(sides(bevel), "o");
  // Stroke emboss needs a stroke to follow, and none is on here, so neither side grows.
  bevel.SetBevelStyle(BevelStyle::kStrokeEmboss);
  EXPECT_EQ(sides(bevel), "");

  CLayerFX stroke = WithEffectOn(kStroke);
  stroke.SetStrokeStyle(StrokeStyle::kOutside);
  EXPECT_EQ(sides(stroke), "o");
  stroke.SetStrokeStyle(StrokeStyle::kCenter);
  EXPECT_EQ(sides(stroke), "oi");
}

TEST_F(EffectBounds, RefreshesGradientsThatTheMoveChanges) {
  // The move is purely horizontal, so a gradient that runs vertically looks the same before and
  // after it.
  const GRect moved = kSquare + GPoint(10, 0);
  CLayerFX effects = WithEffectOn(kGradientFill);
  const auto area = [&] { return effects.GetAlignedEffectsRefreshArea(kSquare, moved, kSquare); };
  for (const double angle : {90, -90, 450, 0, -180, 45}) {
    effects.SetGradientFillAngle(angle);
    // 90, -90 and 450 all leave a remainder of 90 in magnitude after division by 180, so nothing
    // needs refreshing. At 0, -180 and 45 the colours shift, and the whole moved rectangle does.
    EXPECT_EQ(area(), std::abs(std::fmod(angle, 180)) == 90 ? GRect() : moved) << angle;
  }
  EXPECT_EQ(effects.GetAlignedEffectsRefreshArea(moved, moved, kSquare), GRect());
  effects.SetGradientFillAlign(false);
  EXPECT_EQ(area(), GRect());

  effects.SetEffectEnabled(kStroke, true);
  effects.SetStrokePaintType(StrokePaintType::kGradient);
  effects.SetStrokeGradientType(Teluvar::GradientStyle::kRadial);
  // The fill no longer follows the layer, so this area comes from the stroke alone, and it lies
  // around the square rather than the moved rectangle.
  EXPECT_EQ(area(), kSquare.GrownBy(3));
  effects.SetStrokeGradientType(Teluvar::GradientStyle::kShapeBurst);
  EXPECT_FALSE(effects.FollowsLayerBounds());
}

TEST(EffectGeometry, RoundsSizes) {
  // One 1/65536 beyond 3 pixels is ignored, but two of them count as a fourth pixel, so the kernel
  // below is 2 * 4 + 1 wide.
  EXPECT_EQ(PixelExtent(Pixels(3) + 1), 3);
  EXPECT_EQ(KernelWidthOfRadius(Pixels(3) + 2), 9);
  EXPECT_EQ(RoundAwayToPixel(Pixels(-3) - 1), Pixels(-4));
  // 5 / 8 is 0.625 pixels, which is widened to the smallest blur of 2.
  EXPECT_EQ(ScaleBlurSize(Pixels(5), 3), Pixels(2));
  EXPECT_EQ(ScaleBlurSize(Pixels(9), 1), Pixels(5));
  EXPECT_EQ(ScaleToPixel(Pixels(9), 2), Pixels(3));
  EXPECT_EQ(ScaleToPixel(Pixels(-9), 2), Pixels(-3));
  EXPECT_EQ(ScaleToPixelAtLeastOne(0, 0), Pixels(1));
  EXPECT_EQ(ScalePointUp({5, -5}, 2), GPoint(2, -1));
  EXPECT_EQ(ScalePointOffset({1, 2}, {8, -4}, 3), DoublePoint(2, 1.5));
  // The low 16 bits are 0xFFFD, which is -3 as a signed number.
  EXPECT_EQ(TwiceAbs16(0x1FFFD), 6);

  // 29 * 0.01 * 50 falls just short of 14.5.
  EXPECT_EQ(SplitSizeBySpread(Pixels(29), Pixels(50)).spread, Pixels(14));

  int32_t low = 255, high = 255;
  EXPECT_EQ(RangeToSlope(low, high), Pixels(255));
  EXPECT_EQ(low, 254);
  // The ends are now 254 and 152, the wrong way round. Once swapped they are 102 apart, and 255 /
  // 102 is 2.5.
  high = 152;
  EXPECT_EQ(RangeToSlope(low, high), Pixels(2.5));
}

TEST_F(EffectBounds, RectangleRules) {
  GRect rect = kSquare;
  EXPECT_THROW(GrowBySpread(rect, Pixels(1.5)), Quellmark::OperationFailedException);
  // The size of the spread counts and not its sign: 3 + 2 gives 5 on each side.
  GrowBySpreadReverse(rect, Pixels(-3));
  EXPECT_EQ(rect, kSquare.GrownBy(5));
  // Cutting to the square removes the 5 pixels of growth; including the inner rectangle then
  // brings the top back out to -2, beyond the outer limit.
  PinRectBetween(rect, kSquare, {50, -2, 60, 60});
  EXPECT_EQ(rect, GRect(0, -2, 100, 100));
  ClipToNonZeroBounds(rect, TiledChannel({90, 90, 120, 120}, 1));
  EXPECT_EQ(rect, GRect(90, 90, 100, 100));
}

}  // namespace
}  // namespace gvf
