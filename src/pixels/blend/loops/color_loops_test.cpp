/*
 * Checks the RGB and Lab colour loops in three ways. ExpectRGBMode, ExpectSponge and ExpectLabMode
 * demand exact agreement with integer models over whole planes, for the masked, constant-colour
 * and unmasked forms of a loop. ExpectNearRealNumbers compares single pixels with the same colour
 * arithmetic done in double, which would expose an error built into both the loops and the model.
 * The remaining tests pin down a few literal results, mostly where a colour has to be brought back
 * into range.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

using enum BlendMode;
const BlendLoopTable& loops = kBlendLoops;

template <class T>
void Store(const Triple& color, T& red, T& green, T& blue) {
  red = color[0];
  green = color[1];
  blue = color[2];
}

// `full` may be null.
template <class T>
void ExpectRGBMode(BlendMode mode, RGBMaskedLoop<T> masked, RGBColorLoop<T> colored,
                   RGBLoop<T> full) {
  // The same checks run for many loops, so a failure needs the mode and the sample size to tell
  // which one it was.
  SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", bytes " << sizeof(T));
  constexpr int kTop = kFull<T>;
  // Runs one form of the loop against the model. A given `color` or `weight` replaces what the
  // planes hold, so the forms without a source or mask can share the same planes and model.
  const auto expect = [mode](auto run, std::optional<Triple> color, std::optional<int> weight) {
    const auto model = [=](T sr, T sg, T sb, T& r, T& g, T& b, T m) {
      Store(ColorModel{kTop, true}.Blend(mode, color.value_or(Triple{sr, sg, sb}), {r, g, b},
                                         weight.value_or(m)),
            r, g, b);
    };
    using P = TestPlane<T>;
    ExpectLoopNear(0, run, model, P(1, 1), P(2, 1), P(3, 1), P(4, 2), P(5, 2), P(6, 2), P(7, 3));
  };
  expect(
      [=](auto& sr, auto& sg, auto& sb, auto& r, auto& g, auto& b, auto& m) {
        masked(sr.First(), sg.First(), sb.First(), r.First(), g.First(), b.First(), m.First(),
               kRows, kCols, sr.RowBytes(), r.RowBytes(), m.RowBytes());
      },
      {}, {});
  // The three channels of the constant differ, so passing them in the wrong order would show.
  expect(
      [=](auto&, auto&, auto&, auto& r, auto& g, auto& b, auto& m) {
        colored(kTop / 2, 7, kTop, r.First(), g.First(), b.First(), m.First(), kRows, kCols,
                r.RowBytes(), m.RowBytes());
      },
      Triple{kTop / 2, 7, kTop}, {});
  // The saturation mode is tested without an unmasked loop and passes null here.
  if (full == nullptr) return;
  expect(
      [=](auto& sr, auto& sg, auto& sb, auto& r, auto& g, auto& b, auto&) {
        full(sr.First(), sg.First(), sb.First(), r.First(), g.First(), b.First(), kRows, kCols,
             sr.RowBytes(), r.RowBytes());
      },
      {}, kTop);
}

TEST(ColorLoops, RGBModesFollowTheModel) {
  ExpectRGBMode<uint8_t>(kHue, loops.blendHueRGBMasked8, loops.blendHueRGBColorMasked8,
                         loops.blendHueRGB8);
  ExpectRGBMode<uint16_t>(kHue, loops.blendHueRGBMasked16, loops.blendHueRGBColorMasked16,
                          loops.blendHueRGB16);
  ExpectRGBMode<uint8_t>(kColor, loops.blendColorRGBMasked8, loops.blendColorRGBColorMasked8,
                         loops.blendColorRGB8);
  ExpectRGBMode<uint16_t>(kColor, loops.blendColorRGBMasked16, loops.blendColorRGBColorMasked16,
                          loops.blendColorRGB16);
  ExpectRGBMode<uint8_t>(kLuminosity, loops.blendLuminosityRGBMasked8,
                         loops.blendLuminosityRGBColorMasked8, loops.blendLuminosityRGB8);
  ExpectRGBMode<uint16_t>(kLuminosity, loops.blendLuminosityRGBMasked16,
                          loops.blendLuminosityRGBColorMasked16, loops.blendLuminosityRGB16);
  ExpectRGBMode<uint8_t>(kSaturation, loops.blendSaturationRGBMasked8,
                         loops.blendSaturationRGBColorMasked8, nullptr);
  ExpectRGBMode<uint16_t>(kSaturation, loops.blendSaturationRGBMasked16,
                          loops.blendSaturationRGBColorMasked16, nullptr);
}

// A colour on real numbers: its gray, and each channel's distance from that.
struct RealColor {
  // The factors add up to 16384, so a neutral colour is its own gray and has offsets of 0. Pure
  // red in 8 bits has gray 76.5, saturation 255 and offsets of 178.5, -76.5 and -76.5.
  explicit RealColor(const Triple& c)
      : gray((4915.0 * c[0] + 9667.0 * c[1] + 1802.0 * c[2]) / 16384),
        saturation(Most(c) - Least(c)),
        offsets{c[0] - gray, c[1] - gray, c[2] - gray} {}

  // Has to be declared before `offsets`, whose initializer reads it, as members are initialized in
  // the order of their declaration.
  double gray;
  double saturation;
  std::array<double, 3> offsets;
};

// The hue of one colour with the saturation of another, or as much of it as fits around `gray`.
std::array<double, 3> Combine(const RealColor& hue, double saturation, double gray, double full) {
  // A gray has no hue to stretch; a scale of 0 avoids the division by zero and gives plain gray.
  double scale = hue.saturation == 0 ? 0 : saturation / hue.saturation;
  // Lowers the scale until the furthest channel just touches 0 or `full`. Red's hue and saturation
  // around gray 40 start at scale 1, but the offset of -76.5 has room for only 40, so the scale
  // drops to 0.523 and the colour becomes about 133, 0, 0. One scale for all three channels keeps
  // the hue and the gray.
  for (const double offset : hue.offsets) {
    if (offset != 0) scale = std::min(scale, (offset < 0 ? gray : full - gray) / std::abs(offset));
  }
  std::array<double, 3> color = hue.offsets;
  for (double& value : color) value = gray + value * scale;
  return color;
}

// Runs the loop on single random pixels at full weight, where the result should be the target
// itself.
template <class T>
void ExpectNearRealNumbers(BlendMode mode, RGBMaskedLoop<T> loop, double tolerance) {
  constexpr T kWeight = SampleTraits<T>::kFull;
  Random random;
  const auto sample = [&random] { return RandomSample<T>(random); };
  for (int trial = 0; trial < 5000; ++trial) {
    const T s[] = {sample(), sample(), sample()};
    T d[] = {sample(), sample(), sample()};
    const RealColor src({s[0], s[1], s[2]});
    const RealColor dst({d[0], d[1], d[2]});
    // Hue and color take the hue from the source, saturation and color take the saturation from
    // it, and luminosity takes just the gray. Whatever a mode does not take comes from the
    // destination.
    const auto expected = Combine(mode == kHue || mode == kColor ? src : dst,
                                  (mode == kSaturation || mode == kColor ? src : dst).saturation,
                                  (mode == kLuminosity ? src : dst).gray, kFull<T>);
    // The array elements serve as one-pixel planes. With a single row the row steps are not needed
    // and can be 0.
    loop(s, s + 1, s + 2, d, d + 1, d + 2, &kWeight, 1, 1, 0, 0, 0);
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(d[i], expected[i], tolerance) << static_cast<int>(mode);
  }
}

// Near black and white, an error in the gray shows up to nine times over in the blue.
TEST(ColorLoops, RGBModesAtFullWeightLieNearRealNumbers) {
  const std::tuple<BlendMode, RGBMaskedLoop<uint8_t>, RGBMaskedLoop<uint16_t>> kCases[] = {
      {kHue, loops.blendHueRGBMasked8, loops.blendHueRGBMasked16},
      {kSaturation, loops.blendSaturationRGBMasked8, loops.blendSaturationRGBMasked16},
      {kColor, loops.blendColorRGBMasked8, loops.blendColorRGBMasked16},
      {kLuminosity, loops.blendLuminosityRGBMasked8, loops.blendLuminosityRGBMasked16}};
  // Blue makes up 1802 of 16384 parts of the gray, about a ninth, hence the bound of 9. It is
  // counted in levels at both depths, which makes it far stricter for 16 bits.
  for (const auto& [mode, loop8, loop16] : kCases) {
    ExpectNearRealNumbers(mode, loop8, 9);
    ExpectNearRealNumbers(mode, loop16, 9);
  }
}

// These loops have no source, so the model is given an empty one.
template <class T>
void ExpectSponge(BlendMode mode, RGBToneLoop<T> loop) {
  const auto run = [loop](auto& r, auto& g, auto& b, auto& m) {
    loop(r.First(), g.First(), b.First(), m.First(), kRows, kCols, r.RowBytes(), m.RowBytes());
  };
  const auto model = [mode](T& r, T& g, T& b, T m) {
    Store(ColorModel{SampleTraits<T>::kFull, true}.Blend(mode, {}, {r, g, b}, m), r, g, b);
  };
  using P = TestPlane<T>;
  ExpectLoopNear(0, run, model, P(1, 1), P(2, 1), P(3, 1), P(4, 2));
}

TEST(ColorLoops, RGBSpongeFollowsTheModel) {
  ExpectSponge<uint8_t>(kSaturate, loops.saturateRGB8);
  ExpectSponge<uint16_t>(kSaturate, loops.saturateRGB16);
  ExpectSponge<uint8_t>(kDesaturate, loops.desaturateRGB8);
  ExpectSponge<uint16_t>(kDesaturate, loops.desaturateRGB16);
}

// Red in color mode over gray 40 runs out of room below, as its offsets of -76.5 do not fit, and
// ends near 133, 0, 0; the integer loop gives 134, 1, 1. Desaturating red at full weight halves
// the distance to its gray of 76.5: 255 becomes 166, and 0 becomes 38.
TEST(ColorLoops, RGBModesGiveKnownValues) {
  const uint8_t mask = 255;
  uint8_t c[] = {40, 40, 40};
  loops.blendColorRGBColorMasked8(255, 0, 0, c, c + 1, c + 2, &mask, 1, 1, 0, 0);
  EXPECT_EQ((Triple{c[0], c[1], c[2]}), (Triple{134, 1, 1}));

  Store(Triple{255, 0, 0}, c[0], c[1], c[2]);
  loops.desaturateRGB8(c, c + 1, c + 2, &mask, 1, 1, 0, 0);
  EXPECT_EQ((Triple{c[0], c[1], c[2]}), (Triple{166, 38, 38}));
}

using Pair = std::array<int, 2>;

// The direction of `hue` at the strength of `strength`, mixed into a and b.
template <class T>
void MixChroma(Pair hue, Pair strength, bool addsHalfDivisor, T& a, T& b, int weight) {
  constexpr int kNeutral = SampleTraits<T>::kHalf;
  constexpr int kTop = kFull<T>;
  // The strength of a colour is the larger of its two distances from neutral, not the length of
  // the vector.
  const auto size = [=](Pair c) {
    return std::max(std::abs(c[0] - kNeutral), std::abs(c[1] - kNeutral));
  };
  // Scales the offset of one channel by the ratio of the two strengths. Hue 148, 98 has strength
  // 30, so a strength of 60 doubles its offsets of 20 and -30 and gives 168, 68.
  const auto target = [&](int value) {
    // A neutral hue has no direction and a strength of 0 to divide by, so the result is neutral.
    if (size(hue) == 0) return kNeutral;
    const ColorModel model = {kTop, addsHalfDivisor};
    // In 8 bits a colour can lie 128 below neutral but only 127 above. A hue at 255 given a
    // strength of 128 would reach 256, so the top is pinned; the bottom cannot be passed.
    return std::min(kTop, kNeutral + model.Scale(value - kNeutral, size(strength), size(hue)));
  };
  a = Toward(a, target(hue[0]), weight, kTop);
  b = Toward(b, target(hue[1]), weight, kTop);
}

template <class T>
void ExpectLabMode(BlendMode mode, LabMaskedLoop<T> masked, LabColorLoop<T> colored,
                   LabLoop<T> full) {
  const auto expect = [mode](auto run, std::optional<Pair> color, std::optional<int> weight) {
    // Hue takes the direction from the source and keeps the strength of the destination;
    // saturation does the reverse. The flag for adding half the divisor differs too, and since the
    // comparison is exact, each mode needs its own setting.
    const auto model = [=](T sa, T sb, T& a, T& b, T m) {
      const Pair src = color.value_or(Pair{sa, sb});
      const Pair dst = {a, b};
      MixChroma(mode == kHue ? src : dst, mode == kHue ? dst : src, mode != kHue, a, b,
                weight.value_or(m));
    };
    using P = TestPlane<T>;
    ExpectLoopNear(0, run, model, P(1, 1), P(2, 1), P(3, 2), P(4, 2), P(5, 3));
  };
  expect(
      [=](auto& sa, auto& sb, auto& a, auto& b, auto& m) {
        masked(sa.First(), sb.First(), a.First(), b.First(), m.First(), kRows, kCols, sa.RowBytes(),
               a.RowBytes(), m.RowBytes());
      },
      {}, {});
  expect(
      [=](auto&, auto&, auto& a, auto& b, auto& m) {
        colored(20, 200, a.First(), b.First(), m.First(), kRows, kCols, a.RowBytes(), m.RowBytes());
      },
      Pair{20, 200}, {});
  // The Lab saturation mode is tested without an unmasked loop.
  if (full == nullptr) return;
  expect(
      [=](auto& sa, auto& sb, auto& a, auto& b, auto&) {
        full(sa.First(), sb.First(), a.First(), b.First(), kRows, kCols, sa.RowBytes(),
             a.RowBytes());
      },
      {}, SampleTraits<T>::kFull);
}

TEST(ColorLoops, LabHueAndSaturationFollowTheModel) {
  ExpectLabMode<uint8_t>(kHue, loops.blendHueLabMasked8, loops.blendHueLabColorMasked8,
                         loops.blendHueLab8);
  ExpectLabMode<uint16_t>(kHue, loops.blendHueLabMasked16, loops.blendHueLabColorMasked16,
                          loops.blendHueLab16);
  ExpectLabMode<uint8_t>(kSaturation, loops.mixSaturationLab8, loops.mixSaturationColorLab8,
                         nullptr);
  ExpectLabMode<uint16_t>(kSaturation, loops.mixSaturationLab16, loops.mixSaturationColorLab16,
                          nullptr);
}

// The samples are taken by value, so the loop can work in place on the copies, which are then
// returned.
template <class T>
Pair Saturated(LabToneLoop<T> loop, T a, T b, T weight) {
  loop(&a, &b, &weight, 1, 1, 0, 0);
  return {a, b};
}

// Full weight doubles the offsets from neutral and weight 128 multiplies them by 1.5, so 148, 98
// gives 168, 68 or 158, 83. A result out of range is shrunk as a pair: 228, 78 would have offsets
// of 200 and -100, and fitting the first to 127 makes the second -64, hence 255, 64. For 208, 28
// the lower limit of -128 decides, giving 230, 0.
TEST(ColorLoops, LabSaturateComesBackIntoRangeAlongTheHue) {
  const auto saturated = [](auto... values) {
    return Saturated<uint8_t>(loops.saturateLab8, values...);
  };
  EXPECT_EQ(saturated(128, 128, 255), (Pair{128, 128}));
  EXPECT_EQ(saturated(148, 98, 255), (Pair{168, 68}));
  EXPECT_EQ(saturated(148, 98, 128), (Pair{158, 83}));
  EXPECT_EQ(saturated(255, 0, 0), (Pair{255, 0}));
  EXPECT_EQ(saturated(228, 78, 255), (Pair{255, 64}));
  EXPECT_EQ(saturated(208, 28, 255), (Pair{230, 0}));
  // In 16 bits the upper limit is 32767, one below the full value, so even a sample that starts at
  // 32768 comes down by one.
  EXPECT_EQ(Saturated<uint16_t>(loops.saturateLab16, 32768, 16384, 32768), (Pair{32767, 16384}));
  EXPECT_EQ(Saturated<uint16_t>(loops.saturateLab16, 20480, 0, 32768), (Pair{20480, 0}));
}

}  // namespace
}  // namespace gvf::blend_test
