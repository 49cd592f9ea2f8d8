/*
 * Checks the bevel shading kernels against light computed in floating point and against values
 * worked out by hand. Grids of heights with a constant slope go through the 32-bit and 16-bit
 * kernels, whose one shaded pixel must match the cosine between the surface's normal and the
 * light. The other tests lay a texture over level ground and divide shades into highlights and
 * shadows.
 */
#include "effects/kernels/bevel_shading.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "tests/support/sample_grid.h"

namespace gvf::fx {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(BevelShading, LightsASlopeByItsNormal) {
  constexpr double kDegree = std::numbers::pi / 180;
  const BevelLight light(120, 30, 6);
  EXPECT_EQ(light.Flat(), 32755);

  // At a relief of 6, full scale is 6 pixels high.
  for (const auto& [riseRight, riseDown] :
       {std::pair(0, 0), {0, 6000}, {0, -3000}, {6000, 0}, {-4000, -9000}}) {
    // Starting from 40000 keeps the steepest slopes within 16 bits on the 4 by 4 grid, where the
    // values run from 1000 to 58000.
    const auto heightAt = [dx = riseRight, dy = riseDown](int y, int x) {
      return 40000 + x * dx + y * dy;
    };
    const double nx = -riseRight * 6.0 / kFull88;
    // Rows count downward but the light's angle turns upward, so this part keeps the sign of the
    // rise while nx reverses it.
    const double ny = riseDown * 6.0 / kFull88;
    const double toward = nx * std::cos(120 * kDegree) + ny * std::sin(120 * kDegree);
    const double cosine =
        (toward * std::cos(30 * kDegree) + std::sin(30 * kDegree)) / std::hypot(nx, ny, 1.0);
    // A slope facing away gets 0: for (-4000, -9000) the cosine is about -0.21.
    const double expected = std::max(cosine, 0.0) * 255.9 * 256;

    SampleGrid<int32_t> heights(3, 3, heightAt);
    SampleGrid<uint16_t> heights16(4, 4, heightAt);
    SampleGrid<uint16_t> shade(1, 1);
    ShadeHeights16(heights.Rows(), shade.Rows(), 1, 1, light.Terms(), light.Flat());
    EXPECT_NEAR(shade(0, 0), expected, 200);
    ShadeHeightsSmooth(heights16.Rows(), shade.Rows(), 1, 1, light.Terms(), light.Flat(), nullptr);
    EXPECT_NEAR(shade(0, 0), expected, 200);

    SampleGrid<uint8_t> highlights(2, 1);
    SampleGrid<uint8_t> shadows(2, 1);
    ShadeHeights8(heights.Rows(), highlights.Rows(), shadows.Rows(), 1, 1, light.Terms(), 127);
    BevelShadeRows16(heights16.Rows(), highlights.Rows().From(1, 0), shadows.Rows().From(1, 0), 1,
                     1, light.Terms());
    for (const int row : {0, 1}) {
      // Highlight less shadow runs from -255 to 255, so a shade in 8.8 is halved and centred:
      // 32755 / 128 - 255 is about 1.
      EXPECT_NEAR(highlights(row, 0) - shadows(row, 0), std::min(expected / 128 - 255, 255.0), 4);
    }
    const uint8_t hidden = 0;
    BevelShadeRows16Masked(heights16.Rows(), {&hidden, 0}, highlights.Rows(), shadows.Rows(), 1, 1,
                           light.Terms());
    EXPECT_EQ(highlights(0, 0) + shadows(0, 0), 0);
  }
}

TEST(BevelShading, TextureShowsOnLevelGroundWithAndWithoutAntiAliasing) {
  const BevelLight light;
  SampleGrid<uint8_t> pattern(7, 8, [](int y, int x) { return x * y * 3; });
  const BevelTexture texture = {pattern.Rows(), true, 2000};
  SampleGrid<int32_t> heights(7, 8, [](int, int) { return 9000; });
  SampleGrid<uint16_t> heights16(8, 9, [](int, int) { return 9000; });
  SampleGrid<uint16_t> plain(5, 6);
  SampleGrid<uint16_t> smooth(5, 6);

  SubtractTexture({{0, 0, 8, 7}, heights.samples.data(), 32, 32}, texture);
  // The pattern holds 3 here, and the expected drop is 255 - 3 = 252 times 500.
  EXPECT_EQ(heights(1, 1), 9000 - 252 * 500);
  ShadeHeights16(heights.Rows(), plain.Rows(), 5, 6, light.Terms(), light.Flat());
  ShadeHeightsSmoothTextured(heights16.Rows(), smooth.Rows(), 5, 6, light.Terms(), light.Flat(),
                             nullptr, texture);
  EXPECT_EQ(smooth.samples, plain.samples);
  EXPECT_THAT(smooth.samples, Each(testing::Ne(light.Flat())));
}

TEST(BevelShading, SplitsAtTheMidpointAndFadesAtTheToe) {
  const uint16_t shades[] = {0, 32755, 32755 + 512, 65280, 65280};
  const uint16_t limits[] = {500, 0, 1000, 250, 0};
  const ShadeSplit split = {32755, 2 * kFixedOne, kFixedOne};
  uint8_t highlights[5];
  uint8_t shadows[5];
  SplitShading({shades, 0}, {highlights, 0}, {shadows, 0}, 1, 5, split);
  // The third shade is 512 above the midpoint, and 512 * 2 / 256 = 4; the first is 32755 below it,
  // which gives 127.
  EXPECT_THAT(highlights, ElementsAre(0, 0, 4, 254, 254));
  EXPECT_THAT(shadows, ElementsAre(127, 0, 0, 0, 0));
  SplitShadingToe({shades, 0}, {limits, 0}, {highlights, 0}, {shadows, 0}, 1, 5, 1000, split);
  // A limit of 250 against a toe of 1000 leaves a quarter of 254, truncated to 63.
  EXPECT_THAT(highlights, ElementsAre(0, 0, 4, 63, 0));
}

}  // namespace
}  // namespace gvf::fx
