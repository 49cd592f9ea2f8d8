/*
 * Checks the hue/saturation and colorize adjustments in each colour space by building their tables
 * and applying them to small tiles. Two fixture helpers carry one pixel through build and apply,
 * so most expectations read as pixel in, pixel out. Other tests look into the tables themselves,
 * where wrapping and pinning are easier to see than in pixels. The last one feeds extreme settings
 * through the same path and checks the bounds that the pixel loops depend on.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "color/adjustments/hue_tables.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

using namespace Teluvar;
using testing::ElementsAre;

class HueSaturation : public ColorSpacesTest {
 protected:
  static PixelBytes Shifted(const ColorSpace* space, const PixelBytes& pixel,
                            HueSaturationShift master, HueRange range = {}) {
    HueSaturationTables tables;
    // The one range fills the first slot and the others stay zero. A zero shift adds nothing to
    // the tables, so the default `range` tests the master alone.
    space->BuildHueSaturationTables(master, {range}, tables, 2);
    TestTile result(space, GRect(0, 0, 1, 1));
    space->ApplyHueSaturation(TestTile(space, {pixel}), result, tables);
    return result.Pixel(0);
  }

  static PixelBytes Colorized(const ColorSpace* space, const PixelBytes& pixel,
                              HueSaturationShift color) {
    ColorizeTables tables;
    space->BuildColorizeTables(color, tables);
    TestTile result(space, GRect(0, 0, 1, 1));
    space->ApplyColorize(TestTile(space, {pixel}), result, tables);
    return result.Pixel(0);
  }
};

TEST_F(HueSaturation, NeutralSettingsKeepEveryPixelAndAThirdOfATurnRotatesThePlanes) {
  HueSaturationTables neutral, turned;
  rgb->BuildHueSaturationTables({}, {}, neutral, 2);
  rgb->BuildHueSaturationTables({.hue = 120}, {}, turned, 2);
  TestTile source(rgb, GRect(0, 0, 256, 256), false, 0);
  TestTile result(rgb, source.GetBounds(), false, 0);
  for (int i = 0; i < source.CountPixels(); ++i) {
    // The low byte of i goes to red and the high byte to green, so the 65536 pixels hold each red
    // and green pair once. Blue then steps through 52 values.
    source.At(0, i) = i;
    source.At(1, i) = i >> 8;
  }
  const auto samePlane = [&](int from, int to) {
    return std::equal(source.GetPlane(from), source.GetPlane(from) + source.CountPixels(),
                      result.GetPlane(to));
  };
  for (int blue = 0; blue < 256; blue += 5) {
    source.FillPlane(blue, 2);
    rgb->ApplyHueSaturation(source, result, neutral);
    ASSERT_TRUE(samePlane(0, 0) && samePlane(1, 1) && samePlane(2, 2)) << blue;
    rgb->ApplyHueSaturation(source, result, turned);
    // 120 degrees is 510 of the 1530 steps, exactly two sectors of 255, so the planes change
    // places without any rounding.
    ASSERT_TRUE(samePlane(0, 1) && samePlane(1, 2) && samePlane(2, 0)) << blue;
  }
}

TEST_F(HueSaturation, RGBMasterAndRanges) {
  const PixelBytes red = {150, 50, 50};
  EXPECT_THAT(Shifted(rgb, red, {.hue = -60}), ElementsAre(150, 50, 150));
  EXPECT_THAT(Shifted(rgb, red, {.saturation = -100}), ElementsAre(100, 100, 100));
  // The chroma is capped by the sum of the largest and smallest component: 150 + 50 allows at most
  // 200, which gives {200, 0, 0}.
  EXPECT_THAT(Shifted(rgb, red, {.saturation = 100}), ElementsAre(200, 0, 0));
  EXPECT_THAT(Shifted(rgb, red, {.lightness = -50}), ElementsAre(75, 25, 25));
  EXPECT_THAT(Shifted(cmyk, {150, 50, 50, 9}, {.hue = 120}), ElementsAre(50, 150, 50, 9));
  EXPECT_THAT(Shifted(gray, {77}, {120, 50, 50}), ElementsAre(77));

  // Rises from 315 to 345 degrees, holds through 0 to 15 and is gone at 45, so pure red gets the
  // full shift and green none.
  const auto reds = [](HueSaturationShift shift) { return HueRange{{315, 345, 15, 45}, shift}; };
  EXPECT_THAT(Shifted(rgb, red, {}, reds({.hue = 60})), ElementsAre(150, 150, 50));
  // A range at -100 halves the chroma where the master removes it: 100 becomes 50, centred on 100.
  EXPECT_THAT(Shifted(rgb, red, {}, reds({.saturation = -100})), ElementsAre(125, 75, 75));
  // Full lightness moves the sum by the whole chroma and leaves no chroma: (200 + 100) / 2 is 150,
  // and (200 - 100) / 2 is 50.
  EXPECT_THAT(Shifted(rgb, red, {}, reds({.lightness = 100})), ElementsAre(150, 150, 150));
  EXPECT_THAT(Shifted(rgb, red, {}, reds({.lightness = -100})), ElementsAre(50, 50, 50));
  EXPECT_THAT(Shifted(rgb, {50, 150, 50}, {}, reds({60, 100, 100})), ElementsAre(50, 150, 50));
}

TEST_F(HueSaturation, ARangeWrapsRoundTheCircle) {
  std::vector<int16_t> table(10, 1);
  // On ten steps, 11 becomes 1 and -7 becomes 3. The value rises over 7 to 9, holds through 0 to 1
  // and falls back by 3. Half of -40 gives 1 - 20 = -19, and the full -40 is pinned to -30.
  AddHueRange(table, -40, {7, 9, 11, -7}, -30, 30);
  EXPECT_THAT(table, ElementsAre(-30, -30, -19, 1, 1, 1, 1, 1, -19, -30));
}

// The master hue is added to the ranges' shifts and pinned with them before the circle reduces it.
TEST_F(HueSaturation, AFarMasterHueIsPinnedWithTheRangesBeforeTheTurnIsReduced) {
  constexpr int32_t kSteps = 1530;
  const int32_t master = MapRange(7700, -180, 180, -765, 765);
  // The master is 32725 steps and the range adds 255, so the sum is pinned to 32767, which is 637
  // on the circle. Reducing the master first would give 595 + 255 = 850.
  const int32_t pinned = std::min(32767, master + MapRange(60, -60, 60, -255, 255));
  HueSaturationTables tables;
  rgb->BuildHueSaturationTables({.hue = 7700}, {HueRange{{300, 330, 30, 60}, {.hue = 60}}}, tables,
                                2);
  EXPECT_EQ(tables.hue[0], pinned % kSteps);
  // Half a turn away the range has no effect, which leaves the master alone.
  EXPECT_EQ(tables.hue[kSteps / 2], (master + kSteps / 2) % kSteps);
}

TEST_F(HueSaturation, LabTurnsTheChromaPair) {
  // The chroma pair is centred on 128, so 228 is +100 and a quarter turn carries it from a to b.
  EXPECT_THAT(Shifted(lab, {90, 228, 128}, {.hue = 90}), ElementsAre(90, 128, 228));
  EXPECT_THAT(Shifted(lab, {90, 128, 228}, {.hue = -90}), ElementsAre(90, 228, 128));
  EXPECT_THAT(Shifted(lab, {90, 228, 128}, {.saturation = -50}), ElementsAre(90, 178, 128));
  EXPECT_THAT(Shifted(lab, {90, 128, 128}, {90, 100, 100}), ElementsAre(255, 128, 128));

  // Pure +a lies at step 896, which is between 314 and 315 degrees.
  const auto whiten = [](int16_t from, int16_t to) {
    return HueRange{{from, from, to, to}, {.lightness = 100}};
  };
  // 314 and 315 degrees map to steps 895 and 898, which enclose 896.
  EXPECT_EQ(Shifted(lab, {90, 228, 128}, {}, whiten(314, 315))[0], 255);
  // This range runs the long way round from step 898 to 892 and so misses 896.
  EXPECT_EQ(Shifted(lab, {90, 228, 128}, {}, whiten(315, 313))[0], 90);
}

TEST_F(HueSaturation, Colorize) {
  EXPECT_THAT(Colorized(rgb, {255, 0, 9}, {.hue = 120, .saturation = 100}), ElementsAre(0, 255, 0));
  EXPECT_THAT(Colorized(rgb, {100, 20, 60}, {}), ElementsAre(60, 60, 60));
  EXPECT_THAT(Colorized(cmyk, {255, 0, 9, 33}, {.hue = 120, .saturation = 100}),
              ElementsAre(0, 255, 0, 33));
  EXPECT_THAT(Colorized(cmyk, {16, 16, 16, 33}, {.hue = 120, .saturation = 100}),
              ElementsAre(128, 255, 128, 33));
  // Hue 0 lies midway between +a and +b, so both gain 50, while -50 lightness halves 100.
  EXPECT_THAT(Colorized(lab, {100, 1, 2}, {0, 50, -50}), ElementsAre(50, 178, 178));
  EXPECT_THAT(Colorized(lab, {100, 1, 2}, {90, 128, 0}), ElementsAre(100, 0, 255));
}

TEST_F(HueSaturation, AnySettingsGiveTablesThatStayOnTheCircle) {
  Random random;
  const auto extreme = [&] {
    constexpr int16_t kValues[] = {-32768, -400, -101, -100, 0, 100, 101, 360, 32767};
    return random.Pick(kValues);
  };
  const auto shift = [&] { return HueSaturationShift{extreme(), extreme(), extreme()}; };
  for (int round = 0; round < 100; ++round) {
    for (const auto& [space, steps] : {std::pair(cmyk, 1530), std::pair(lab, 1024)}) {
      HueRanges ranges;
      for (HueRange& range : ranges)
        range = {{extreme(), extreme(), extreme(), extreme()}, shift()};
      HueSaturationTables tables;
      space->BuildHueSaturationTables(shift(), ranges, tables, 2);
      // The loops divide the hue by the sector length to index a table of six, so a hue of 1530
      // would read past its end.
      ASSERT_TRUE(std::ranges::min(tables.hue) >= 0 && std::ranges::max(tables.hue) < steps);
      ASSERT_GE(std::ranges::min(tables.saturation), 0);

      TestTile tile(space, GRect(0, 0, 16, 16));
      tile.Randomize(random);
      // Source and destination are the same tile here, so this also runs the loops in place.
      space->ApplyHueSaturation(tile, tile, tables);
      Colorized(space, tile.Pixel(0), shift());
    }
  }
}

}  // namespace
}  // namespace gvf
