/*
 * Checks the colour conversions against hand-worked pixels and floating-point formulas, and the
 * pixel analysis functions against small pictures. Random planes and pixels cover the range, with
 * tolerances for integer rounding, while the fixed cases pin down exact bytes. The analysis tests
 * reuse one short array under different row and column counts to choose which pixels are seen.
 */
#include "pixels/routines/convert/color_modes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/routines/convert/pixel_analysis.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using ColorModes = PixelTablesTest;
using Pixel = std::array<uint8_t, 4>;
using testing::ElementsAre;

// The textbook share of a channel in a hue given in turns.
double HueShare(double hue, int channel) {
  // The added 6 keeps the argument of fmod from going negative for green and blue. Hue 0 gives 0
  // for red, a share of 1, and 4 for green, a share of 0.
  const double sextants = std::fmod(6 * hue + 6 - 2 * channel, 6);
  return std::clamp(std::abs(sextants - 3) - 1, 0.0, 1.0);
}

TEST_F(ColorModes, GrayWeighsTheChannels) {
  Random random;
  const PaddedPlane<uint16_t> c(random, 3, 41);
  const auto m = c.Sibling(random), y = c.Sibling(random), k = c.Sibling(random);
  PaddedPlane<uint16_t> gray(random, 3, 41);
  ConvertCMYKToGray16(c.Data(), m.Data(), y.Data(), k.Data(), gray.Data(), 3, 41, c.RowBytes(),
                      gray.RowBytes());
  gray.ForEach([&](int v, int h) {
    EXPECT_NEAR(gray(v, h), (0.3 * c(v, h) + 0.59 * m(v, h) + 0.11 * y(v, h)) * k(v, h) / 32768, 2);
  });

  const uint8_t pixels[] = {9, 255, 255, 255, 9, 255, 0, 0};
  std::array<uint8_t, 2> grays;
  ConvertXRGBToGray8(pixels, grays.data(), 2);
  EXPECT_THAT(grays, ElementsAre(255, 76));
  // Offsets into the pixels serve as planes here: red and blue read the two zeros at the end,
  // green reads two 255s, and 0.59 * 255 gives 150.
  ConvertRGBToGray8(pixels + 6, pixels + 2, pixels + 6, grays.data(), 1, 2, 0, 0);
  EXPECT_THAT(grays, ElementsAre(150, 150));
}

TEST_F(ColorModes, ConvertsKnownPixels) {
  const std::tuple<void (*)(uint8_t*, int32_t), Pixel, Pixel> cases[] = {
      {ConvertHSBToRGBPixels8, {9, 0, 255, 255}, {0, 255, 7, 0}},
      {ConvertHSBToRGBPixels8, {9, 43, 255, 255}, {0, 255, 255, 0}},
      {ConvertHSBToRGBPixels8, {9, 85, 255, 255}, {0, 0, 255, 0}},
      {ConvertHSBToRGBPixels8, {9, 85, 0, 77}, {0, 77, 77, 77}},
      {ConvertHSLToRGBPixels8, {9, 0, 255, 128}, {0, 255, 7, 0}},
      {ConvertHSLToRGBPixels8, {9, 85, 127, 200}, {0, 173, 228, 173}},
      {PremultiplyRGBAPixels8, {200, 100, 50, 51}, {0, 40, 20, 10}},
  };
  for (const auto& [convert, in, out] : cases) {
    // The leading zero pixel tests the start of a run, and the repeated one tests the reuse of a
    // result. The pad of 9 must come out as 0.
    std::array<Pixel, 3> row = {Pixel{}, in, in};
    convert(reinterpret_cast<uint8_t*>(row.data()), 3);
    EXPECT_THAT(row, ElementsAre(Pixel{}, out, out));
  }
}

TEST_F(ColorModes, PreciseConversionsFollowTheHueHexagon) {
  Random random;
  for (int trial = 0; trial < 2000; ++trial) {
    const Pixel hsb = {1, random.Byte(), random.Byte(), random.Byte()};
    Pixel rgb = hsb;
    ConvertHSBToRGBPixelsPrecise8(rgb.data(), 1);
    // The factors keep the values in range: the hue reaches 24480 of 24576, the others 32640 of
    // 32768.
    const std::array<uint16_t, 4> hsl = {1, uint16_t(hsb[1] * 96), uint16_t(hsb[2] * 128),
                                         uint16_t(hsb[3] * 128)};
    auto wide = hsl;
    ConvertHSLToRGBPixels16(wide.data(), 1);
    const double chroma = hsl[2] * (1 - std::abs(hsl[3] / 16384.0 - 1));
    for (int k = 0; k < 3; ++k) {
      // Hue 255 is a whole turn here, while the 16-bit form below has 24576 to the turn. The
      // tolerance exceeds 1 because the 8-bit result is truncated.
      ASSERT_NEAR(rgb[k + 1], hsb[3] * (1 - hsb[2] / 255.0 * (1 - HueShare(hsb[1] / 255.0, k))),
                  1.1);
      ASSERT_NEAR(wide[k + 1], hsl[3] + chroma * (HueShare(hsl[1] / 24576.0, k) - 0.5), 2);
    }
  }
}

TEST(PixelAnalysis, FindsThePixelThatDecides) {
  // White, black, gray 10, and a last pixel with pad 1 and unequal colours. With a row step of 8,
  // two rows of one column see only the first and third pixels.
  const uint8_t pixels[] = {0, 255, 255, 255, 0, 0, 0, 0, 0, 10, 10, 10, 1, 10, 10, 11};
  EXPECT_TRUE(AllPixelsNeutral(pixels, 2, 1, 8));
  EXPECT_FALSE(AllPixelsNeutral(pixels, 2, 2, 8));
  EXPECT_TRUE(AllPixelsBilevel(pixels, 1, 2, 8));
  EXPECT_FALSE(AllPixelsBilevel(pixels, 2, 1, 8));
  EXPECT_FALSE(AnyPixelPadNonzero(pixels, 1, 3, 0));
  EXPECT_TRUE(AnyPixelPadNonzero(pixels, 2, 2, 8));
}

TEST(PixelAnalysis, RecoversAlphaFromTwoMattes) {
  using Flags = std::array<bool, 3>;
  // Over black, over white; then alpha with the planes, and the flags.
  const std::tuple<Pixel, Pixel, Pixel, Flags> cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}, {false, true, true}},
      {{0, 0, 0, 0}, {0, 255, 255, 255}, {0, 255, 255, 255}, {true, true, true}},
      {{0, 64, 64, 64}, {0, 191, 191, 191}, {128, 64, 64, 64}, {true, true, false}},
      {{0, 9, 0, 0}, {0, 5, 99, 99}, {255, 5, 99, 99}, {false, false, false}},
      {{0, 9, 0, 0}, {0, 19, 30, 20}, {245, 9, 20, 10}, {true, false, false}},
  };
  for (auto [black, white, expected, expectedFlags] : cases) {
    // The first flag turns true in the cases with alpha below 255. The second stays true where the
    // recovered colours are equal, the third where they are also 0 or 255.
    Flags flags = {false, true, true};
    // The planes over white are also the output, and the pad byte receives the alpha.
    RecoverAlphaFromTwoMattes(black.data(), &white[1], &white[2], &white[3], &white[0], 1, 1, 0, 0,
                              flags[0], flags[1], flags[2]);
    EXPECT_EQ(white, expected);
    EXPECT_EQ(flags, expectedFlags);
  }
}

}  // namespace
}  // namespace gvf::routines
