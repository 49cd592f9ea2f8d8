/*
 * Checks gradients mainly through their ramps: 4097 samples of one channel, in which level n is
 * stored as n * 256 and 65280 is full. The ramp tests build a gradient, read it back through
 * RampOf and compare the samples with values worked out here. Noise has a second implementation,
 * ModelNoise, to agree with. The last tests turn to the order of stops, classification, the
 * resolving of symbolic colours and equality.
 */
#include "style/gradients/gradient.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/color_spaces.h"

namespace gvf::Teluvar {
namespace {

SharedColor Level(uint8_t level) { return SharedColor(level, level, level); }

class GradientTest : public ColorSpacesTest {
 protected:
  static GradientRamp RampOf(const Gradient& gradient, int channel = 0, bool reversed = false,
                             const ColorSpace* space = rgb) {
    GradientRamp ramp;
    gradient.GetRamp(ramp, reversed, channel, space);
    return ramp;
  }

  static Gradient Straight(std::vector<ColorStop> stops) {
    Gradient gradient;
    gradient.SetSmoothness(0);
    gradient.SetColorStops(std::move(stops));
    return gradient;
  }

  static Gradient Noise(const GradientNoise& noise) {
    Gradient gradient;
    gradient.SetForm(GradientForm::kColorNoise);
    gradient.SetNoise(noise);
    return gradient;
  }

  const Gradient blackToWhite = Straight({{0, 0.5, Level(0)}, {1, 0.5, Level(255)}});
};

TEST_F(GradientTest, WithoutSmoothnessARampIsStraight) {
  const GradientRamp ramp = RampOf(blackToWhite);
  const GradientRamp reversed = RampOf(blackToWhite, 0, true);
  for (int x = 0; x <= 4096; ++x) {
    // With both midpoints at 0.5 the two halves have the same slope. The division drops the
    // fraction as the ramp does: sample 1 is 15.9375 and reads 15.
    ASSERT_EQ(ramp[x], 65280 * x / 4096);
    ASSERT_EQ(reversed[x], ramp[4096 - x]);
  }
  WordTable coarse;
  blackToWhite.Get256Ramp(coarse, false, 0, rgb);
  // One step of the fine ramp is 65280 / 4096 = 15.9375. Sixteen steps make 255 and 7.5 make
  // 119.53, so entry i is expected at the mean of samples 16i to 16i + 15.
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(coarse[i], 255 * i + 119.53, 1);
  EXPECT_THAT(RampOf(blackToWhite, Gradient::kOpacityChannel), testing::Each(65280));
  EXPECT_EQ(RampOf(Gradient(Level(9)), Gradient::kOpacityChannel)[2048], 32640);
}

TEST_F(GradientTest, TheLaterStopSetsTheMidpointWithinLimits) {
  // Over 4096 samples, 25 percent is (4096 * 25 + 50) / 100 = 1024. Midpoints 0 and 1 are pinned
  // to 5 and 95 percent, hence 205 and 3891. The first stop's 0.7 has no segment before it and
  // must change nothing.
  for (const auto& [midpoint, position] : {std::pair(0.25, 1024), {0.0, 205}, {1.0, 3891}}) {
    EXPECT_EQ(RampOf(Straight({{0, 0.7, Level(0)}, {1, midpoint, Level(255)}}))[position], 32640);
  }
}

TEST_F(GradientTest, StopsAtOnePlaceMakeAStepAndTheEndsAreLevel) {
  const GradientRamp ramp = RampOf(Straight({{0.5, 0.5, Level(10)}, {0.5, 0.5, Level(20)}}));
  // Both stops fall on sample 2048. Their segment writes the earlier level there and the closing
  // fill then overwrites it, so sample 2048 already holds 20 * 256 = 5120.
  for (int x = 0; x <= 4096; ++x) ASSERT_EQ(ramp[x], x < 2048 ? 2560 : 5120) << x;
  EXPECT_EQ(RampOf(Straight({{-9, 0.5, Level(0)}, {1e30, 0.5, Level(255)}})), RampOf(blackToWhite));
}

TEST_F(GradientTest, SmoothRampsAreCatmullRomSplinesThatNeverOvershoot) {
  // Entries 1 to 5 are the stops. The outer two repeat the end stops, which stand in for the
  // neighbours that the end segments lack.
  const int levels[] = {0, 0, 250, 255, 30, 200, 200};
  Gradient gradient;
  for (int i = 0; i < 5; ++i) gradient.AddColorStop({i / 4.0, 0.5, Level(levels[i + 1])});
  const GradientRamp ramp = RampOf(gradient);
  // Sample 4096 is left out because p[3] would then lie past the end of the array.
  for (int x = 0; x < 4096; ++x) {
    const int* p = levels + x / 1024;
    const double t = x % 1024 / 1024.0;
    const double level =
        p[1] +
        t / 2 *
            (p[2] - p[0] +
             t * (2 * p[0] - 5 * p[1] + 4 * p[2] - p[3] + t * (3 * (p[1] - p[2]) + p[3] - p[0])));
    // Between 250 and 255, with 0 before and 30 after, the free spline reaches about 282 half way.
    // Pinning holds it at 255.
    const double pinned = std::clamp<double>(level, std::min(p[1], p[2]), std::max(p[1], p[2]));
    ASSERT_EQ(ramp[x], static_cast<int>(pinned * 256)) << x;
  }
}

TEST_F(GradientTest, WithoutStopsItIsOpaqueBlackInEverySpace) {
  EXPECT_THAT(RampOf(Gradient()), testing::Each(0));
  EXPECT_THAT(RampOf(Gradient(), Gradient::kOpacityChannel), testing::Each(65280));
  EXPECT_THAT(RampOf(Gradient(), 1, false, lab), testing::Each(128 << 8));
}

TEST_F(GradientTest, RampsFollowEveryChangeAndEverySpace) {
  Gradient gradient(SharedColor(255, 0, 0), Level(255));
  const Gradient shared = gradient;
  EXPECT_EQ(RampOf(gradient)[0], 65280);
  EXPECT_EQ(RampOf(gradient, 0, false, gray)[0], 77 << 8);  // 70% ink.

  gradient.SetColorStop(0, {0, 0.5, Level(3)});
  EXPECT_EQ(RampOf(gradient)[0], 3 << 8);
  EXPECT_EQ(RampOf(shared)[0], 65280);
  // The one stop left is fewer than the two that a stop ramp requires. Having no stops at all is
  // allowed and gives black.
  gradient.RemoveColorStop(0);
  EXPECT_THROW(RampOf(gradient), Quellmark::AssertionFailedException);
  EXPECT_THROW(RampOf(shared, 4), Quellmark::AssertionFailedException);

  gradient.SetForm(GradientForm::kColorNoise);
  gradient.SetRandomSeed(1);
  const GradientRamp first = RampOf(gradient);
  gradient.SetRandomSeed(2);
  EXPECT_NE(RampOf(gradient), first);
}

// The four channels of noise at each position, from 0 to 1 between their bounds.
std::vector<std::array<double, 4>> ModelNoise(const GradientNoise& noise) {
  constexpr double kTurn = 2 * std::numbers::pi;
  std::vector<std::array<double, 4>> sums(4097);
  // The product with 16807 reaches about 3.6e13 before the remainder is taken, so it needs 64
  // bits.
  int64_t state = noise.randomSeed;
  double amplitude = 1;
  double frequency = 0.12 * kTurn;
  for (bool more = true; more; frequency *= 1.18) {
    double draws[8];
    // Four amplitudes come first, then four phases. All eight are drawn even without transparency,
    // or the sequence would slip against DrawOctaves from the second octave on.
    for (double& draw : draws) draw = ((state = state * 16807 % 2147483647) - 1073741823) / 0x1p30;
    for (int x = 0; x <= 4096; ++x) {
      for (int c = 0; c < (noise.addTransparency ? 4 : 3); ++c) {
        // Counts whole steps of a 4096-entry sine table, truncated because SineTable does not
        // interpolate. A phase draw of 1 is half a turn, or 2048 steps.
        const double step = std::trunc(draws[4 + c] * 2048 + frequency * x / kTurn);
        sums[x][c] += draws[c] * amplitude * std::sin(step * kTurn / 4096);
      }
    }
    // Decided after the octave has been added, so the first one past a limit still counts, as it
    // does in DrawOctaves.
    more = amplitude >= 1.0 / 65535 && frequency <= 2607.5945;
    amplitude *= std::pow(noise.roughness * 0.7 / 4096 + 0.2, 0.15);
  }
  for (auto& sum : sums) {
    const double length = std::hypot(std::hypot(sum[0], sum[1]), sum[2], sum[3]);
    const double divisor = noise.restrictColors ? std::max(length, 1.0) : 1;
    for (double& value : sum) value = (std::clamp(value / divisor, -1.0, 1.0) + 1) / 2;
  }
  return sums;
}

TEST_F(GradientTest, NoiseAgreesWithAModel) {
  // The last two cases take the roughness to both its ends. In the third, channel 1 has its
  // minimum above its maximum, which turns its noise upside down.
  const GradientNoise cases[] = {
      {.randomSeed = 12345},
      {.randomSeed = 7, .addTransparency = true, .roughness = 0},
      {.randomSeed = 99999,
       .addTransparency = true,
       .restrictColors = false,
       .roughness = 4096,
       .minimum = {1000, 20000, 0, 8000},
       .maximum = {30000, 5000, 32768, 16000}},
  };
  for (const GradientNoise& noise : cases) {
    const auto model = ModelNoise(noise);
    for (int c = 0; c < (noise.addTransparency ? 4 : 3); ++c) {
      const GradientRamp ramp = RampOf(Noise(noise), c == 3 ? Gradient::kOpacityChannel : c);
      for (int x = 0; x <= 4096; ++x) {
        // One step of the 15-bit scale is 65280 / 32768, almost 2, in the ramp, so the tolerance
        // of 3 leaves room for rounding.
        const double bounded = std::lerp(noise.minimum[c], noise.maximum[c], model[x][c]);
        // Colours pass through 15 bits.
        ASSERT_NEAR(ramp[x], bounded * 65280 / 32768, 3)
            << noise.randomSeed << ' ' << c << ' ' << x;
      }
    }
  }
}

TEST_F(GradientTest, NoiseBoundsAreOnTheScaleOfTheColorModel) {
  // Equal bounds leave the noise no range, so each sample is the bound itself and one position is
  // enough to test.
  const auto pinnedAt = [](ColorRecordSpace model, GradientNoise::Bounds bounds) {
    return Noise({.randomSeed = 5, .colorModel = model, .minimum = bounds, .maximum = bounds});
  };
  // Hue 16384 of 32768 is half a turn, 180 degrees: cyan when saturation and brightness are full.
  const Gradient cyan = pinnedAt(ColorRecordSpace::kHSB, {16384, 32768, 32768});
  EXPECT_EQ(RampOf(cyan, 0)[9], 0);
  EXPECT_NEAR(RampOf(cyan, 1)[9], 65280, 8);
  EXPECT_NEAR(RampOf(cyan, 2)[9], 65280, 8);

  const Gradient reddish = pinnedAt(ColorRecordSpace::kLab, {8192, 24576, 0});
  EXPECT_NEAR(RampOf(reddish, 0, false, lab)[9], 65280 / 4, 2);
  EXPECT_NEAR(RampOf(reddish, 1, false, lab)[9], 65280 * 3 / 4, 2);
  EXPECT_EQ(RampOf(reddish, 2, false, lab)[9], 0);
}

TEST_F(GradientTest, StopsStaySortedAndBadIndexesAreIgnored) {
  Gradient gradient;
  for (const TransparencyStop stop :
       {TransparencyStop{0.5, 0.5, 1}, {0.2, 0.5, 2}, {0.5, 0.5, 3}, {0.9, 0.5, 4}}) {
    gradient.AddTransparencyStop(stop);
  }
  // Replaces the stop at 0.2, which had sorted to the front. At its new place, 1, it must move to
  // the end. Index 4, used next, is one past the last stop.
  gradient.SetTransparencyStop(0, {1, 0.5, 5});
  gradient.SetTransparencyStop(4, {});
  gradient.RemoveTransparencyStop(-1);
  std::vector<int> opacities;
  for (const TransparencyStop& stop : gradient.GetTransparencyStops()) {
    opacities.push_back(stop.opacity);
  }
  EXPECT_THAT(opacities, testing::ElementsAre(1, 3, 4, 5));
  EXPECT_TRUE(gradient.HasTransparencyStopAt(0.9));
  EXPECT_FALSE(gradient.HasTransparencyStopAt(0.2));
  EXPECT_TRUE(gradient.HasComplexTransparency());
}

TEST_F(GradientTest, ClassifiesItself) {
  const Gradient fade(Level(9));
  EXPECT_TRUE(fade.IsSingleColor() && fade.IsSimpleFade(false));
  EXPECT_FALSE(fade.IsOpaque() || fade.IsSimpleFade(true) || fade.HasComplexTransparency());
  EXPECT_FALSE(blackToWhite.IsSingleColor() || blackToWhite.HasManyColors());

  EXPECT_TRUE(Gradient().IsSingleColor());
  EXPECT_EQ(Gradient().GetFirstColor(), Level(0));

  Gradient noise(Level(9));
  noise.SetForm(GradientForm::kColorNoise);
  EXPECT_TRUE(noise.IsOpaque() && noise.HasManyColors() && !noise.IsSingleColor());
  EXPECT_EQ(noise.GetFirstColor(), Level(9));
  EXPECT_EQ(noise.GetDisplayColor(), Level(0));
  EXPECT_THROW(noise.SetForm(GradientForm{2}), Quellmark::AssertionFailedException);
}

TEST_F(GradientTest, ForegroundResolvesToWhiteAndBackgroundToBlack) {
  const Gradient symbolic(Level(9), Level(9), ColorStopKind::kForeground,
                          ColorStopKind::kBackground);
  Gradient resolved = symbolic;
  resolved.ResolveColorKinds();
  EXPECT_EQ(resolved, Gradient(Level(255), Level(0)));
  EXPECT_TRUE(symbolic.UsesForegroundOrBackground());
}

TEST_F(GradientTest, EqualityIgnoresWhatCannotBeSeen) {
  const Gradient base(Level(1), Level(2));
  const auto equalAfter = [&](auto change) {
    Gradient changed = base;
    changed.MakeUnique();
    change(changed);
    return changed == base && base == changed;
  };
  EXPECT_TRUE(equalAfter([](Gradient& g) { g.SetRandomSeed(-5); }));
  EXPECT_TRUE(equalAfter([](Gradient& g) { g.SetForm(GradientForm::kColorNoise); }));
  EXPECT_TRUE(equalAfter([](Gradient& g) { g.AddTransparencyStop({0.3, 0.5, 255}); }));
  EXPECT_FALSE(equalAfter([](Gradient& g) { g.AddTransparencyStop({0.3, 0.5, 254}); }));
  EXPECT_FALSE(equalAfter([](Gradient& g) { g.SetName("named"); }));
  EXPECT_FALSE(equalAfter([](Gradient& g) { g.SetSmoothness(7); }));
  EXPECT_NE(Noise({.randomSeed = 1}), Noise({.randomSeed = 2}));

  // Level 1 is 257 in 16 bits. A red of 258 is another colour but still rounds to level 1, so
  // exact equality and equality within a space part here.
  const Gradient nearly(SharedColor(ColorRecordSpace::kRGB, 258, 257, 257, 0), Level(2));
  EXPECT_NE(nearly, base);
  EXPECT_TRUE(nearly.EqualsInSpace(base, *rgb));
  EXPECT_FALSE(nearly.EqualsInSpace(Gradient(Level(2), Level(2)), *rgb));
}

}  // namespace
}  // namespace gvf::Teluvar
