/*
 * Checks the tone curve tables and response, the fills and blend routines chosen per mode, and the
 * mixing of one plane through a selection. Curves are held to exact arithmetic within a small
 * tolerance, while their end points and the mirroring between lightening and darkening must match
 * to the unit.
 */
#include "pixels/engine/runs/tone_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "pixels/engine/runs/mode_fills.h"
#include "pixels/engine/runs/plane_pair.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

// `times` screenings of x with itself, in exact arithmetic.
double Screened(double x, double one, int times) {
  // A screening squares the distance from full scale, taken as a fraction, so n of them raise it
  // to the power 2^n: half of full scale screened twice gives 1 - 0.5^4 = 0.9375 of it.
  return one - one * std::pow(1 - x / one, std::pow(2.0, times));
}

TEST(ToneCurves, StrengthsScreenOnceTwiceOrThriceAndDarkeningMirrors) {
  struct Case {
    double strength;
    int screenings;
  };
  for (const Case c : {Case{0, 1}, Case{0.5, 2}, Case{1, 3}}) {
    const ToneCurve8 lighten = BuildLightenCurve8(c.strength);
    const ToneCurve8 darken = BuildDarkenCurve8(c.strength);
    for (int x = 0; x < kToneCurve8Size; ++x) {
      // The tolerance covers the rounding of each integer screening, and at strength 0.5 also the
      // weight of 1 in 255 that the 8-bit table gives to the third screening.
      ASSERT_NEAR(lighten[x], Screened(x, 255, c.screenings), 2.0) << c.strength << " " << x;
      ASSERT_EQ(darken[x], 255 - lighten[255 - x]) << c.strength << " " << x;
    }
    const ToneCurve16 lighten16 = BuildLightenCurve16(c.strength);
    const ToneCurve16 darken16 = BuildDarkenCurve16(c.strength);
    // Steps of 7 end at 32767, so the entry for full scale is checked on its own after the loop.
    for (int x = 0; x < kToneCurve16Size; x += 7) {
      ASSERT_NEAR(lighten16[x], Screened(x, 32768, c.screenings), 3.0) << c.strength << " " << x;
      ASSERT_EQ(darken16[x], 32768 - lighten16[32768 - x]) << c.strength << " " << x;
    }
    EXPECT_EQ(lighten16[0], 0);
    EXPECT_EQ(lighten16[32768], 32768);
  }
  // Blended strengths must keep black and white fixed too, not just the three strengths that need
  // no real blend.
  for (double strength = 0; strength <= 1; strength += 0.01) {
    const ToneCurve8 lighten = BuildLightenCurve8(strength);
    ASSERT_EQ(lighten[0], 0) << strength;
    ASSERT_EQ(lighten[255], 255) << strength;
  }
  EXPECT_DOUBLE_EQ(ToneResponse(255, 0, 1), 1.0);
  EXPECT_DOUBLE_EQ(ToneResponse(0, 0.3, 2), 0.0);
  EXPECT_NEAR(ToneResponse(127.5, 1, 3), 0.5, 1e-12);  // c = 0: the identity
  const int32_t pair[2] = {3, 4};
  const int32_t half[2] = {3, 0};
  EXPECT_TRUE(IsPairSet(pair));
  EXPECT_FALSE(IsPairSet(half));
  EXPECT_FALSE(IsPairSet(nullptr));
}

TEST(ModeFills, ModesChooseTheirValuesAndRoutines) {
  const BlendLoopTable& loops = kBlendLoops;
  struct Case {
    int32_t mode;
    uint8_t byte;
    uint16_t word;
    PullRow8 pull8;
    BlendRow8 blend8;
  };
  // Modes 2 and 0 expect the same gray values and routines. Comparing the function pointers shows
  // which routine was chosen without running it.
  for (const Case& c : {Case{1, 0, 0, loops.premultiplyBlack8, loops.unpremultiplyBlack8},
                        Case{3, 255, 32768, loops.premultiplyWhite8, loops.unpremultiplyWhite8},
                        Case{2, 128, 16384, loops.premultiplyGray8, loops.unpremultiplyGray8},
                        Case{0, 128, 16384, loops.premultiplyGray8, loops.unpremultiplyGray8}}) {
    const ModeFill fill = SelectModeFill(c.mode);
    EXPECT_EQ(fill.byte, c.byte) << c.mode;
    EXPECT_EQ(fill.word, c.word) << c.mode;
    EXPECT_EQ(fill.pull8, c.pull8) << c.mode;
    EXPECT_EQ(SelectModeBlend(c.mode).blend8, c.blend8) << c.mode;
  }
  EXPECT_EQ(SelectModeFill(3).pull16, loops.premultiplyWhite16);
  EXPECT_EQ(SelectModeBlend(3).blend16, loops.unpremultiplyWhite16);
}

using PlanePairTest = PixelStorageTest;

TEST_F(PlanePairTest, TheSelectionDecidesWhereTheFilteredPlaneStays) {
  const VRect bounds(0, 0, 40, 40);
  const PixelPlaneRef unfiltered = MakeFilledPlane(10, bounds);
  const PixelPlaneRef filtered = MakePlaneFromChannel(TiledChannel(SwapRectAxes(bounds), 200));
  const PixelPlaneRef selection = MakeBlankPlane(bounds);
  selection->FillRect({0, 0, 40, 20}, 255);
  RunOnPlanePair(unfiltered, filtered, selection, bounds);
  // The first point lies in the selected half and keeps the filtered 200; the second lies outside
  // it and gets the unfiltered 10 back.
  EXPECT_EQ(filtered->GetPixel({5, 5}), 200);
  EXPECT_EQ(filtered->GetPixel({5, 30}), 10);
}

}  // namespace
}  // namespace gvf
