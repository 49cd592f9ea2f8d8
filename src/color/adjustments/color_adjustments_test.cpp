// Selective colour, colour balance, the mixer, threshold and the gradient map in each space.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/tables/table_builders.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

using namespace Teluvar;
using testing::ElementsAre;

// Rounds to nearest in floating point, which makes it an independent reference for the integer
// products in the loops: 9 at weight 128 is 4.52, so 5.
int Scaled(int value, int weight) { return std::lround(value * weight / 255.0); }

class ColorAdjustments : public ColorSpacesTest {
 protected:
  // Runs one adjustment over a 1 x 1 tile and returns the resulting pixel. `apply` is a pointer to
  // a ColorSpace member, and the tables it needs pass straight through as `arguments`.
  template <class Apply, class... Arguments>
  static PixelBytes Adjusted(const ColorSpace* space, const PixelBytes& pixel, Apply apply,
                             const Arguments&... arguments) {
    TestTile result(space, GRect(0, 0, 1, 1));
    (space->*apply)(TestTile(space, {pixel}), result, arguments...);
    return result.Pixel(0);
  }

  static ColorBalanceTables BalanceTables(const ColorSpace* space, bool preserve,
                                          const ColorBalanceValues& values) {
    ColorBalanceTables tables;
    // Identity first, so that a table the space leaves alone still maps each value to itself. The
    // test with extreme values relies on this for table 3.
    tables.fill(IdentityTable());
    // The tonal curves must be in slots 6 to 8 before the space's builder runs, since it gets them
    // in the same array that it fills.
    BuildShadowsCurve(tables[6].data());
    BuildMidtonesCurve(tables[7].data());
    BuildHighlightsCurve(tables[8].data());
    space->BuildColorBalanceTables(preserve, values, tables);
    return tables;
  }

  Random random;
};

TEST_F(ColorAdjustments, SelectiveColorWeighsAllNineRanges) {
  SelectiveColorTables tables;
  // With random tables, taking the wrong range or plane shows up as a wrong sum.
  for (ByteTable& table : tables) random.Fill(table);
  for (const auto* space : {rgb, cmyk}) {
    TestTile source(space, GRect(5, 5, 105, 55));
    TestTile result(space, source.GetBounds(), false, 7);
    source.Randomize(random);
    space->ApplySelectiveColor(source, result, tables);
    for (int i = 0; i < source.CountPixels(); ++i) {
      const PixelBytes pixel = source.Pixel(i);
      // Black dims the colour that picks the ranges, but the tables are still read at the undimmed
      // sample.
      const int black = space == cmyk ? pixel[3] : 255;
      const int r = Scaled(pixel[0], black), g = Scaled(pixel[1], black),
                b = Scaled(pixel[2], black);
      const auto [low, high] = std::minmax({r, g, b});
      using std::max, std::min;
      // Neutrals get what the other ranges leave of 255. For {200, 100, 50}, reds take 100,
      // yellows 50 and neutrals 255 - 200 + 50 = 105. In a dark colour the blacks take 255 - 2 *
      // high as well, which leaves low + high.
      const int neutrals = high < 128   ? low + high
                           : low >= 128 ? 510 - high - low
                                        : 255 - high + low;
      // In the order of the table blocks, four tables to a range. A range that the colour lies
      // outside of comes out negative and is raised to 0 below.
      const int weights[] = {r - max(g, b), min(r, g) - b, g - max(r, b),
                             min(g, b) - r, b - max(r, g), min(r, b) - g,
                             2 * low - 255, neutrals,      255 - 2 * high};
      for (int plane = 0; plane < source.GetPlaneCount(); ++plane) {
        int sum = 0;
        for (int range = 0; range < 9; ++range)
          sum += Scaled(tables[4 * range + plane][pixel[plane]], max(0, weights[range]));
        ASSERT_EQ(result.At(plane, i), sum) << i;
      }
    }
  }
}

TEST_F(ColorAdjustments, ColorBalanceMovesTheEndsAndBendsTheMiddle) {
  const auto balanced = [&](const ColorSpace* space, const PixelBytes& pixel, bool preserve,
                            const ColorBalanceValues& values) {
    return Adjusted(space, pixel, &ColorSpace::ApplyColorBalance,
                    BalanceTables(space, preserve, values));
  };
  // The midtones bend like a power curve: 255 * sqrt(64 / 255) is 128 for +50, and 64 * 64 / 255
  // is 16 for -50.
  EXPECT_THAT(balanced(cmyk, {64, 64, 64, 64}, false, {{{}, {50, 0, -50}, {}}}),
              ElementsAre(128, 64, 16, 64));
  EXPECT_THAT(balanced(rgb, {40, 215, 9}, false, {{{-40, 0, 0}, {}, {0, 40, 0}}}),
              ElementsAre(0, 255, 9));
  // With `preserve`, equal amounts on all three channels cancel out.
  EXPECT_THAT(balanced(rgb, {10, 99, 240}, true, {{{-40, -40, -40}, {7, 7, 7}, {30, 30, 30}}}),
              ElementsAre(10, 99, 240));
  // A lone +40 on red acts as -40 on the other two: red stays at 40 while green and blue fall to
  // 0.
  EXPECT_THAT(balanced(rgb, {40, 40, 40}, true, {{{40, 0, 0}, {}, {}}}), ElementsAre(40, 0, 0));

  const ColorBalanceValues shadows = {{{100, 50, -50}, {}, {}}};
  // Lab keeps its lightness and moves a and b, and the shadows no longer reach a pixel whose
  // lightness is 128.
  EXPECT_THAT(balanced(lab, {30, 64, 64}, false, shadows), ElementsAre(30, 128, 16));
  EXPECT_THAT(balanced(lab, {128, 64, 64}, false, shadows), ElementsAre(128, 64, 64));
  EXPECT_THAT(balanced(gray, {64}, false, shadows), ElementsAre(64));
}

TEST_F(ColorAdjustments, ColorBalanceTablesRiseWhateverTheValues) {
  constexpr int16_t kExtremes[] = {-32768, -300, -100, 0, 100, 300, 32767};
  for (int round = 0; round < 200; ++round) {
    ColorBalanceValues values;
    for (auto& range : values) std::ranges::generate(range, [&] { return random.Pick(kExtremes); });
    const ColorBalanceTables tables = BalanceTables(rgb, random.Bool(), values);
    // Even the ends of int16_t, far beyond a percentage, must leave white at 255. The Lab build
    // below has no result to compare and just has to complete.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tables[i].back(), 255);
    ASSERT_EQ(tables[3], IdentityTable());
    BalanceTables(lab, false, values);
  }
}

TEST_F(ColorAdjustments, AMonochromeMix) {
  MixerCoefficients mix{};
  const auto mixed = [&](const ColorSpace* space, const PixelBytes& pixel, auto apply) {
    space->BuildMonochromeMixer({50, 25, -25, 0, 20}, mix);
    return Adjusted(space, pixel, apply, mix);
  };
  // 50 + 20 - 10 is 60, and the constant 20 % adds 51, which makes 111.
  EXPECT_THAT(mixed(rgb, {100, 80, 40}, &ColorSpace::ApplyChannelMixer),
              ElementsAre(111, 111, 111));
  // The shares add up to 50 % of the one gray plane: 50 + 51 = 101. ApplyChannelMixer leaves gray
  // and Lab as they were.
  EXPECT_THAT(mixed(gray, {100}, &ColorSpace::ApplyMixerMatrix), ElementsAre(101));
  EXPECT_THAT(mixed(gray, {100}, &ColorSpace::ApplyChannelMixer), ElementsAre(100));
  EXPECT_THAT(mixed(lab, {100, 80, 40}, &ColorSpace::ApplyChannelMixer), ElementsAre(100, 80, 40));
  // The inks are the complements of 100, 80 and 40, so the mix is 111 again. It moves wholly into
  // black as 255 - 111 = 144, and the other planes go to 255.
  EXPECT_THAT(mixed(cmyk, {155, 175, 215, 0}, &ColorSpace::ApplyChannelMixer),
              ElementsAre(255, 255, 255, 144));
}

TEST_F(ColorAdjustments, ThresholdLooksUpTheLuminance) {
  ByteTable inverse;
  // Filled from the back, so entry i is 255 - i and a result reveals which luminance was looked
  // up: 179 means 76.
  std::iota(inverse.rbegin(), inverse.rend(), 0);
  EXPECT_THAT(Adjusted(rgb, {255, 0, 0}, &ColorSpace::ApplyThreshold, inverse),
              ElementsAre(179, 179, 179));
  EXPECT_THAT(Adjusted(lab, {255, 0, 0}, &ColorSpace::ApplyThreshold, inverse),
              ElementsAre(179, 179, 179));
  // Black scales the luminance before the lookup: 76 * 128 / 255 is 38, hence 217.
  EXPECT_THAT(Adjusted(cmyk, {255, 0, 0, 128}, &ColorSpace::ApplyThreshold, inverse),
              ElementsAre(255, 255, 255, 217));
  EXPECT_THAT(Adjusted(gray, {5}, &ColorSpace::ApplyThreshold, inverse), ElementsAre(250));
}

TEST_F(ColorAdjustments, TheGradientMapReadsEachRampAtTheDitheredLuminance) {
  std::array<std::vector<uint16_t>, 4> samples;
  // 65280 is 255 * 256, so rounding a sample to a byte can't pass 255.
  for (auto& ramp : samples)
    std::generate_n(std::back_inserter(ramp), 4097, [&] { return random.Int(0, 65280); });
  const GradientMapRamps ramps = {samples[0].data(), samples[1].data(), samples[2].data(),
                                  samples[3].data()};

  for (const auto* space : {rgb, cmyk, lab, gray, multichannel}) {
    for (const bool dither : {false, true}) {
      // Dither follows the place of each pixel in the document.
      const GRect bounds(-30, 7, 20, 27);
      TestTile source(space, bounds);
      TestTile result(space, bounds, false, 1);
      source.Randomize(random);
      ImageTile(source, GRect(-30, 7, 20, 8)).Fill(0, 0);
      space->ApplyGradientMap(source, result, ramps, dither);
      // Multichannel is run too, but its result isn't compared.
      for (int i = 0; i < source.CountPixels() && space != multichannel; ++i) {
        const PixelBytes p = source.Pixel(i);
        int position = space == lab || space == gray
                           ? 16 * p[0]
                           : (4915 * p[0] + 9667 * p[1] + 1802 * p[2] + 512) / 1024;
        if (space == cmyk) position = Scaled(position, p[3]);
        const NoisePlace place{bounds.left + i % bounds.Width(), bounds.top + i / bounds.Width()};
        // The jitter runs from -16 to 15, so it could take a position near 0 below the ramp. The
        // top needs no pin: 4080 + 15 is still within the 4097 entries.
        if (dither) position = std::max(0, position + *NoiseAt(place) % 32 - 16);
        for (int plane = 0; plane < source.GetPlaneCount(); ++plane) {
          ASSERT_EQ(result.At(plane, i), (ramps[plane][position] + 128) / 256) << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace gvf
