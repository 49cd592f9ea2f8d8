/*
 * Tests the built-in colour conversions and the Lab routine beneath them. Fixed cases pin exact
 * results in the engine's encoding, random colours go to another model and back, and Lab results
 * are compared with the formulas worked out in floating point. Further tests sweep whole ranges of
 * values through the Lab routine and the two encodings, and check the table of built-in pairs in
 * full.
 */
#include "color/values/color_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "color/values/lab_to_rgb.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using enum ColorRecordSpace;

constexpr auto kUnknown = static_cast<ColorRecordSpace>(5);

TEST(ColorConversion, KnownColorsInTheEngineEncoding) {
  // The expected record also names the target model. Gray for full red is 30 % of 65535, truncated
  // to 19660, and 60000 * 60000 / 65535 is truncated to 54932.
  const std::pair<ColorRecord, ColorRecord> cases[] = {
      {{kRGB, 65535, 0, 0}, {kGray, 19660}},
      {{kRGB, 65535, 0, 0}, {kLab, 19660, 32768, 32768}},
      {{kRGB, 700, 700, 700}, {kCMYK, 65535, 65535, 65535, 700}},
      {{kGray, 0}, {kCMYK, 65535, 65535, 65535, 0}},
      {{kGray, 1234}, {kLab, 1234, 32768, 32768}},
      {{kLab, 65535, 32768, 32768}, {kRGB, 65535, 65535, 65535}},
      {{kLab, 0, 32768, 32768}, {kRGB, 0, 0, 0}},
      {{kCMYK, 100, 60000, 65535, 0}, {kRGB, 0, 0, 0}},
      {{kCMYK, 65535, 60000, 0, 60000}, {kRGB, 60000, 54932, 0}},
      {{kHSB, 0, 65535, 65535}, {kRGB, 65535, 0, 0}},
      {{kHSB, 9999, 0, 500}, {kRGB, 500, 500, 500}},
      {{kHSB, 49152, 32768, 40000}, {kRGB, 30000, 20000, 40000}},
      {{kUnknown, 1, 2, 3, 4}, {kRGB, 0, 0, 0}},
      {{kRGB, 1, 2, 3}, {kHSB, 0}},
  };
  for (const auto& [source, expected] : cases) {
    EXPECT_EQ(ConvertEngineRecord(source, expected.space).components, expected.components);
  }
}

TEST(ColorConversion, RGBSurvivesCMYKExactlyAndHSBClosely) {
  Random random;
  for (int i = 0; i < 5000; ++i) {
    const ColorRecord rgb{kRGB, random.Int(0, 65535), random.Int(0, 65535), random.Int(0, 65535)};
    ASSERT_EQ(ConvertEngineRecord(ConvertEngineRecord(rgb, kCMYK), kRGB), rgb);
    // The direct function is used because ConvertEngineRecord gives zeros for HSB as a target. The
    // way to HSB scales by 65535 and the way back by 65536, and both truncate, so this trip is not
    // exact.
    const auto [h, s, b] = RGBToHSB16(rgb.components[0], rgb.components[1], rgb.components[2]);
    const ColorRecord back = ConvertEngineRecord({kHSB, h, s, b}, kRGB);
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(back.components[c], rgb.components[c], 14);
  }
}

TEST(ColorConversion, LabFollowsTheCIEFormulasInsideTheGamutAndStaysInRangeOutside) {
  const auto linear = [](double f) { return f > 6 / 29.0 ? f * f * f : (116 * f - 16) / 903.3; };
  Random random;
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::array lab{random.Int(0, 32768), random.Int(0, 32768), random.Int(0, 32768)};
    const auto rgb = LabToRGB15(lab[0], lab[1], lab[2]);
    ASSERT_TRUE(std::ranges::min(rgb) >= 0 && std::ranges::max(rgb) <= 32768);

    // Lightness 0..32768 stands for 0..100, so 32768 gives f = 1. The other two components have
    // their zero at 16384 and take 128 steps to the unit.
    const double f = (lab[0] / 327.68 + 16) / 116;
    const double x = linear(f + (lab[1] - 16384) / 128.0 / 500);
    const double y = linear(f);
    const double z = linear(f - (lab[2] - 16384) / 128.0 / 200);
    const std::array model = {(7750 * x - 2501 * y - 1153 * z) / 4096,
                              (-3865 * x + 7848 * y + 113 * z) / 4096,
                              (113 * x - 576 * y + 4559 * z) / 4096};
    // Near or past the edge of the gamut the comparison with the formulas is left out, and such
    // points get just the range check above.
    if (std::ranges::min(model) < 0.13 || std::max({x, z, std::ranges::max(model)}) > 0.99)
      continue;
    ++compared;
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(rgb[c], 32768 * std::pow(model[c], 1 / 2.2), 16);
  }
  // Without this the test would pass even if every point had been skipped.
  EXPECT_GT(compared, 500);
}

TEST(ColorConversion, LabGraysRiseThroughTheToe) {
  int32_t previous = 0;
  for (int32_t lightness = 0; lightness <= 32768; ++lightness) {
    const int32_t level = LabToRGB15(lightness, 16384, 16384)[0];
    // A step of lightness may raise the level by 12 at most, which rules out jumps as well as
    // falls.
    ASSERT_TRUE(level >= previous && level <= previous + 12) << lightness;
    previous = level;
  }
}

TEST(ColorConversion, TheEngineEncodingLosesNothingAndPinsTheRest) {
  for (int32_t value = 0; value <= kFullPercent; ++value) {
    const int32_t chroma = value * 256 / 100 - kLabChromaLimit;
    for (const ColorRecord record :
         {ColorRecord(kCMYK, value, 0, 10000, value), ColorRecord(kGray, value),
          ColorRecord(kLab, value, chroma, -chroma)}) {
      ASSERT_EQ(FromEngineEncoding(ToEngineEncoding(record)), record);
    }
  }
  // In the engine's CMYK 0 becomes 65535 and 10000 becomes 0. Values past either end are pinned to
  // it, so -9900 counts as 0 and 19900 as 10000.
  EXPECT_EQ(ToEngineEncoding({kCMYK, -9900, 19900, 0, 10000}),
            ColorRecord(kCMYK, 65535, 0, 65535, 0));
  EXPECT_EQ(ToEngineEncoding({kLab, 32767, -32768, 32767}), ColorRecord(kLab, 65535, 0, 65535));
}

TEST(ColorConversion, BuiltInPairs) {
  constexpr ColorRecordSpace kSpaces[] = {kRGB, kHSB, kCMYK, kLab, kGray, kUnknown};
  // A row for each source and a column for each target.
  constexpr const char* kBuiltIn[] = {"x.x...", "xxx.x.", "x.x.x.", "x.xxx.", "x.xxx.", ".....x"};
  for (int from = 0; from < 6; ++from) {
    for (int to = 0; to < 6; ++to) {
      // Rows and columns both follow kSpaces. The first row says that RGB counts as built in to
      // itself and to CMYK, and the last that an unknown model goes to itself alone.
      EXPECT_EQ(IsBuiltInConversion(kSpaces[from], kSpaces[to]), kBuiltIn[from][to] == 'x')
          << from << to;
    }
  }
}

}  // namespace
}  // namespace gvf
