#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using testing::Each;
using testing::ElementsAre;

class Gradients : public PixelTablesTest {
 protected:
  // The 16-bit fills turn entry i of this ramp into 8 * i, or near enough to recover i.
  Gradients() {
    for (int i = 0; i <= 4096; ++i) ramp_.push_back(std::lround(i * 65280.0 / 4096));
  }

  int EntryAt(decltype(LinearGradient16) fill, VPoint start, VPoint end, VPoint pixel) {
    uint16_t sample;
    fill(&sample, start.v - pixel.v, start.h - pixel.h, end.v - pixel.v, end.h - pixel.h, 1, 1, 0,
         ramp_.data(), false);
    return (sample + 4) / 8;
  }

  std::vector<uint16_t> ramp_;
};

TEST_F(Gradients, FollowTheirGeometry) {
  Random random;
  for (const int reach : {5, 40, 300, 20000, 3000000}) {
    for (int trial = 0; trial < 4; ++trial) {
      const VPoint start{random.Int(-9, 20), random.Int(-9, 290)};
      const VPoint axis{random.Int(-reach, reach), random.Int(1, reach) * (trial % 2 ? 1 : -1)};
      const PaddedPlane<uint16_t> blank(random, 12, 280);
      std::array planes = {blank, blank, blank, blank, blank};
      const std::array fills = {LinearGradient16, ReflectedGradient16, DiamondGradient16,
                                RadialGradient16, AngleGradient16};
      for (size_t k = 0; k < fills.size(); ++k) {
        fills[k](planes[k].Data(), start.v, start.h, start.v + axis.v, start.h + axis.h, 12, 280,
                 blank.RowBytes(), ramp_.data(), false);
        ASSERT_EQ(planes[k], blank.With(planes[k]));
      }
      blank.ForEach([&](int y, int x) {
        const double dy = y - start.v, dx = x - start.h, scale = std::pow(axis.Length(), -2);
        const double along = (dy * axis.v + dx * axis.h) * scale;
        const double across = (dy * axis.h - dx * axis.v) * scale;
        const double positions[] = {along, std::abs(along),
                                    std::max(std::abs(along), std::abs(across)),
                                    std::hypot(along, across)};
        for (int k = 0; k < 4; ++k) {
          ASSERT_NEAR((planes[k](y, x) + 4) / 8, 4096 * std::clamp(positions[k], 0.0, 1.0), 1.001);
        }
        if (dy == 0 && dx == 0) return;
        const double angle = std::atan2(across, along) * 2048 / std::numbers::pi;
        ASSERT_NEAR(std::remainder(planes[4](y, x) / 8.0 - angle, 4096), 0, 3);
      });
    }
  }
}

TEST_F(Gradients, HitTheirLandmarksExactly) {
  EXPECT_EQ(EntryAt(LinearGradient16, {0, 0}, {0, 100}, {7, 50}), 2048);
  EXPECT_EQ(EntryAt(ReflectedGradient16, {0, 0}, {0, 100}, {7, -50}), 2048);
  EXPECT_EQ(EntryAt(RadialGradient16, {0, 0}, {0, 100}, {30, 40}), 2048);
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {5, 0}), 1024);
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {5, 5}), 511);
  EXPECT_EQ(EntryAt(AngleGradient16, {0, 0}, {0, 100}, {255, 512}), 301);
}

TEST_F(Gradients, SurviveDegenerateAxes) {
  for (const VPoint pixel : {VPoint{0, 0}, VPoint{3, 0}}) {
    EXPECT_EQ(EntryAt(LinearGradient16, {}, {}, pixel), 0);
    EXPECT_EQ(EntryAt(ReflectedGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(DiamondGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(RadialGradient16, {}, {}, pixel), 4096);
    EXPECT_EQ(EntryAt(AngleGradient16, {}, {}, pixel), pixel.v ? 1024 : 0);
  }
  for (const auto fill : {LinearGradient16, DiamondGradient16, RadialGradient16}) {
    EXPECT_NEAR(EntryAt(*fill, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {}), 2048, 1);
  }
}

TEST_F(Gradients, DitheringWrapsAroundTheNoiseTable) {
  const std::vector<uint16_t> flat(4097, 100 * 256 + 128);
  std::vector<uint8_t> row(20000);
  const uint8_t* noise = GetNoiseTableBase();
  LinearGradient8(row.data(), 0, 0, 0, 9, 1, 20000, 0, flat.data(), true);
  for (int x = 0; x < 20000; ++x) {
    ASSERT_EQ(row[x], 100 + noise[x < 16384 ? x : x - 12281] / 128) << x;
  }
  EXPECT_EQ(GetNoiseCursor(), noise + 20000 - 12281);

  std::vector<uint16_t> words(20000, 16384);
  SetNoiseCursor(noise);
  GradientMapGray(words.data(), words.data(), 1, 20000, 0, 0, 16, true, ramp_.data());
  for (int x = 0; x < 20000; ++x) {
    ASSERT_EQ((words[x] + 4) / 8, 2048 - 16 + noise[x < 16384 ? x : x - 12281] % 32) << x;
  }
}

TEST_F(Gradients, MapsReadTheEntryOfThePixelsBrightness) {
  std::vector<uint16_t> marks(4097), unmarked(4097, 65280);
  marks[4080] = 1 << 8;
  marks[4096] = 2 << 8;
  marks[1229] = 3 << 8;
  marks[2056] = 4 << 8;
  const uint16_t* ramps[] = {marks.data(), unmarked.data(), marks.data(), unmarked.data()};
  const uint8_t full = 255, none = 0, half = 128;
  std::array<uint8_t, 4> out{};
  GradientMapOneToThree(&full, &out[0], &out[1], &out[2], 1, 1, 0, 0, 8, false, ramps[0], ramps[1],
                        ramps[2]);
  EXPECT_THAT(out, ElementsAre(1, 255, 1, 0));
  for (const auto& [others, mark] : {std::pair{&full, 2}, {&none, 3}}) {
    GradientMapRGB(&full, others, others, &out[0], &out[1], &out[2], 1, 1, 0, 0, 8, false, ramps[0],
                   ramps[1], ramps[2]);
    EXPECT_THAT(out, ElementsAre(mark, 255, mark, 0));
  }
  GradientMapCMYK(&full, &full, &full, &half, &out[0], &out[1], &out[2], &out[3], 1, 1, 0, 0, 8,
                  false, ramps[0], ramps[1], ramps[2], ramps[3]);
  EXPECT_THAT(out, ElementsAre(4, 255, 4, 255));

  std::array<uint16_t, 4> words = {65535, 32768, 65535, 65535};
  const uint16_t* ramp = ramp_.data();
  GradientMapCMYK(&words[0], &words[1], &words[2], &words[3], &words[0], &words[1], &words[2],
                  &words[3], 1, 1, 0, 0, 16, false, ramp, ramp, ramp, ramp);
  EXPECT_THAT(words, Each(32768));
}

}  // namespace
}  // namespace gvf::routines
