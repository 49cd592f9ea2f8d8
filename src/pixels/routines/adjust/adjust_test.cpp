/*
 * Tests hue and saturation, colorizing, channel mixing and selective colour against plain formulas
 * in double or integer arithmetic. A fixture keeps four random input planes and a copy of them
 * that the in-place adjustments overwrite; expectations read the untouched inputs. Tables come
 * from small builders, so identity, inverted and constant settings can be combined per test. Tests
 * that call more than one adjustment reset the output copy in between. The last tests cover single
 * pixels: the float mixer and 16-bit samples above full scale.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/routines/adjust/hue_tables.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using testing::ElementsAre;

// Tables have their exact sizes, so that the address sanitizer sees a read past the end.
template <class Sample>
class Adjustments : public PixelTablesTest {
 protected:
  static constexpr bool kIs8 = sizeof(Sample) == 1;
  static constexpr int kFull = SampleTraits<Sample>::kFull;
  static constexpr int kHalf = SampleTraits<Sample>::kHalf;
  static constexpr int kRows = 4;
  static constexpr int kCols = 600;
  using LabHue = std::conditional_t<kIs8, int16_t, uint16_t>;

  Adjustments() {
    // The corners of the colour cube, with and without ink in the fourth plane.
    for (int x = 0; x < 16; ++x) {
      // The bits of x choose the planes: x = 5 makes planes 0 and 2 full and leaves planes 1 and 3
      // at 0. Beyond these 16 samples of row 0 the planes keep their random content.
      for (int k = 0; k < 4; ++k) in_[k](0, x) = x >> k & 1 ? kFull : 0;
    }
    // Repeats the copy made by the member initializer, which ran before the corners were written.
    out_ = in_;
  }

  static std::vector<Sample> Curve(bool inverted = false) {
    std::vector<Sample> curve;
    // 8 bits get an entry per level, 256 in all. 16 bits get one for every 8 levels, 32768 / 8 + 1
    // = 4097, and levels in between must come from interpolation, which is exact for these
    // straight lines.
    for (int v = 0; v <= kFull; v += kIs8 ? 1 : 8) curve.push_back(inverted ? kFull - v : v);
    return curve;
  }

  // Builds a table that turns each hue by a fraction of the circle, wrapping at its end. At 16
  // bits the entries stand 16 hues apart. The sum is unsigned, so `turns` must not be negative.
  template <class Hue>
  static std::vector<Hue> HueMap(int hues8, double turns) {
    const int hues = kIs8 ? hues8 : kHues16;
    std::vector<Hue> map(kIs8 ? hues8 : kHueTableSize16);
    for (size_t i = 0; i < map.size(); ++i) {
      map[i] = (i * (kIs8 ? 1 : 16) + std::lround(turns * hues)) % hues;
    }
    return map;
  }

  // The same setting for each hue, so a result does not depend on which entry was looked up.
  static std::vector<int16_t> Flat(int value) {
    return std::vector<int16_t>(kHueTableSize16, value);
  }

  template <class Expected>
  void ExpectPlane(int k, double tolerance, Expected expected) {
    // Only the largest error is kept, giving one message per plane instead of up to 2400.
    // `expected` may be a lambda or a plane, as both are called with (y, x).
    double worst = 0;
    in_[k].ForEach([&](int y, int x) {
      worst = std::max(worst, std::abs(out_[k](y, x) - static_cast<double>(expected(y, x))));
    });
    EXPECT_LE(worst, tolerance) << "plane " << k;
    EXPECT_EQ(out_[k], in_[k].With(out_[k]));
  }

  Sample* Out(int k) { return out_[k].Data(); }

  // The order of these members matters: the generator fills the layout, the layout gives the step
  // and the input planes, and the outputs copy the inputs.
  Random random_;
  const PaddedPlane<Sample> layout_{random_, kRows, kCols};
  const ptrdiff_t step_ = layout_.RowBytes();
  std::array<PaddedPlane<Sample>, 4> in_ = {layout_.Sibling(random_), layout_.Sibling(random_),
                                            layout_.Sibling(random_), layout_.Sibling(random_)};
  std::array<PaddedPlane<Sample>, 4> out_ = in_;
};

using Depths = testing::Types<uint8_t, uint16_t>;
TYPED_TEST_SUITE(Adjustments, Depths);

TYPED_TEST(Adjustments, ThirdsOfATurnExchangeTheRGBChannels) {
  for (int thirds = 0; thirds < 3; ++thirds) {
    // The adjustment works in place, so each turn has to start from fresh samples.
    this->out_ = this->in_;
    const auto hues = TestFixture::template HueMap<uint16_t>(kRGBHues8, thirds / 3.0);
    // The mask type is spelled out because a null mask gives nothing to deduce it from. Saturation
    // 256 leaves the colour's strength alone. The temporary tables live until the call returns.
    HueSaturationRGB<TypeParam, uint8_t>(this->Out(0), this->Out(1), this->Out(2), nullptr,
                                         hues.data(), this->Flat(256).data(), this->Curve().data(),
                                         nullptr, this->kRows, this->kCols, this->step_, 0);
    // At 16 bits a sector has 4096 hues for up to 32768 levels.
    for (int k = 0; k < 3; ++k)
      this->ExpectPlane(k, this->kIs8 ? 1 : 4, this->in_[(k + 3 - thirds) % 3]);
  }
}

TYPED_TEST(Adjustments, FullLightnessBlendsTowardTheBrightestChannel) {
  const auto mask = this->in_[3];
  const auto hues = TestFixture::template HueMap<uint16_t>(kRGBHues8, 0);
  // A lightness of 8192 is the full amount, which the mask then scales. In 8 bits, a sample of 100
  // with brightest channel 200 and mask 51 becomes 100 + 100 * 51 / 255 = 120.
  HueSaturationRGB(this->Out(0), this->Out(1), this->Out(2), mask.Data(), hues.data(),
                   this->Flat(256).data(), this->Curve().data(), this->Flat(8192).data(),
                   this->kRows, this->kCols, this->step_, mask.RowBytes());
  const auto& in = this->in_;
  for (int k = 0; k < 3; ++k) {
    this->ExpectPlane(k, 0.5, [&](int y, int x) {
      const double max = std::max({in[0](y, x), in[1](y, x), in[2](y, x)});
      return in[k](y, x) + (max - in[k](y, x)) * mask(y, x) / this->kFull;
    });
  }
}

TYPED_TEST(Adjustments, AQuarterTurnRotatesTheLabPlane) {
  const auto hues = TestFixture::template HueMap<typename TestFixture::LabHue>(kLabHues8, 0.25);
  // The depths use different units. In 8 bits, 51 is a fifth of the way to white, so level 100
  // becomes 131; in 16 bits, -2048 of 8192 darkens by a quarter, so 20000 becomes 15000.
  const auto lightness = this->Flat(this->kIs8 ? 51 : -2048);
  // Saturation 128 halves the distance from neutral while the hue turns: offsets (40, 20) become
  // (-10, 20).
  HueSaturationLab(this->Out(0), this->Out(1), this->Out(2), hues.data(), this->Flat(128).data(),
                   this->Curve(true).data(), lightness.data(), this->kRows, this->kCols,
                   this->step_);
  const auto& in = this->in_;
  const double neutral = this->kHalf, tolerance = this->kIs8 ? 3 : 5;
  this->ExpectPlane(0, 0.5, [&](int y, int x) {
    const double level = this->kFull - in[0](y, x);
    // A neutral pixel has no hue to look a lightness up by, so only the inverted curve applies to
    // it.
    if (in[1](y, x) == neutral && in[2](y, x) == neutral) return level;
    return this->kIs8 ? 51 + 0.8 * level : 0.75 * level;
  });
  this->ExpectPlane(1, tolerance,
                    [&](int y, int x) { return neutral - (in[2](y, x) - neutral) / 2; });
  this->ExpectPlane(2, tolerance,
                    [&](int y, int x) { return neutral + (in[1](y, x) - neutral) / 2; });
}

// The hue runs round a square, not a circle: at hue 256 both channels are at full distance from
// 128. Upward that would be 128 + 128 = 256, which is held at 255, while downward it reaches 0
// exactly.
TEST(LabHues, FullRadiusStaysInRange) {
  EXPECT_THAT(LabChromaOfHue8(128, 128), ElementsAre(128, 255));
  EXPECT_THAT(LabChromaOfHue8(256, 128), ElementsAre(0, 255));
  EXPECT_THAT(LabChromaOfHue8(512, 128), ElementsAre(0, 0));
  EXPECT_THAT(LabChromaOfHue8(896, 72), ElementsAre(200, 128));
}

TYPED_TEST(Adjustments, ColorizeLooksUpTheLightness) {
  const auto same = this->Curve(), inverse = this->Curve(true);
  const auto& in = this->in_;
  // Reads the inputs, not the planes being overwritten. The integer division drops a half, so 10
  // and 15 give 12, and the zero tolerance below demands the same of the code.
  const auto lightness = [&](int y, int x) {
    const auto [min, max] = std::minmax({in[0](y, x), in[1](y, x), in[2](y, x)});
    return (min + max) / 2;
  };
  ColorizeRGB(this->Out(0), this->Out(1), this->Out(2), same.data(), inverse.data(), same.data(),
              this->kRows, this->kCols, this->step_);
  this->ExpectPlane(0, 0, lightness);
  this->ExpectPlane(1, 0, [&](int y, int x) { return this->kFull - lightness(y, x); });

  this->out_ = in;
  // The looked-up lightness is scaled by the fourth plane: lightness 100 with a fourth sample of
  // 51 gives 20 in 8 bits.
  ColorizeCMYK(this->Out(0), this->Out(1), this->Out(2), this->Out(3), inverse.data(),
               inverse.data(), inverse.data(), same.data(), this->kRows, this->kCols, this->step_);
  this->ExpectPlane(
      3, 0.5, [&](int y, int x) { return 1.0 * lightness(y, x) * in[3](y, x) / this->kFull; });
}

TYPED_TEST(Adjustments, MixerWeighsLightOrInkInPlace) {
  // Weights and constants are in 1024ths. Plane 0 is replaced by plane 1 while plane 1 still needs
  // the old plane 0, so an in-place mixer has to read a whole pixel before writing any of it.
  const ChannelMixerCoefficients mix = {
      {{{0, 1024, 0, 0}, 0}, {{2048, -700, 300, 500}, -200}, {{0, 0, 1024, 0}, 0}, {{1024}, 512}}};
  for (const int planes : {3, 4}) {
    this->out_ = this->in_;
    const std::array p = {this->Out(0), this->Out(1), this->Out(2), this->Out(3)};
    if (planes == 3) {
      ChannelMixerRGB(p[0], p[1], p[2], p[0], p[1], p[2], mix, this->kRows, this->kCols,
                      this->step_, this->step_);
    } else {
      ChannelMixerCMYK(p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3], mix, this->kRows,
                       this->kCols, this->step_, this->step_);
    }
    // With four planes the mix is made on ink, the complement of the stored sample, and the result
    // is turned back the same way.
    const auto amount = [&](double sample) { return planes == 4 ? this->kFull - sample : sample; };
    for (int k = 0; k < planes; ++k) {
      this->ExpectPlane(k, 0, [&](int y, int x) {
        // In 8 bits, light samples 100, 50 and 0 give plane 1 (204800 - 35000 - 51000) / 1024,
        // which rounds to 116.
        double sum = mix[k].constant * this->kFull;
        for (int j = 0; j < planes; ++j) sum += mix[k].weights[j] * amount(this->in_[j](y, x));
        return amount(std::clamp<double>(std::round(sum / 1024), 0, this->kFull));
      });
    }
  }
}

TEST(FloatMixer, DoesNotPinAndHalvesTheConstant) {
  std::array<float, 3> pixel = {0.75f, 0.5f, 0.25f};
  // The results are 0.75 * 2, then 0.25 - 0.75, then the constant alone. A constant of 1024 counts
  // as 0.5 here, where the integer mixers take it as full scale.
  ChannelMixerRGB32(&pixel[0], &pixel[1], &pixel[2], &pixel[0], &pixel[1], &pixel[2],
                    {{{{2048}, 0}, {{-1024, 0, 1024}, 0}, {{}, 1024}, {}}}, 1, 1, 0, 0);
  EXPECT_THAT(pixel, ElementsAre(1.5f, -0.5f, 0.5f));
}

// How much a colour, in 0..1, belongs to each range.
double RangeWeight(int range, double red, double green, double blue) {
  const auto [min, max] = std::minmax({red, green, blue});
  // Six hue ranges come first, then the light, middle and dark ones. For (0.8, 0.5, 0.2) the first
  // two weigh 0.3, the middle range 0.4, and the others are negative and become 0.
  const double weights[] = {red - std::max(green, blue),
                            std::min(red, green) - blue,
                            green - std::max(red, blue),
                            std::min(green, blue) - red,
                            blue - std::max(red, green),
                            std::min(red, blue) - green,
                            2 * min - 1,
                            1 - std::abs(max - 0.5) - std::abs(min - 0.5),
                            1 - 2 * max};
  return std::max(weights[range], 0.0);
}

TYPED_TEST(Adjustments, SelectiveColorAppliesEachRangeByItsWeight) {
  const auto same = this->Curve(), inverse = this->Curve(true);
  const auto& in = this->in_;
  // With no range inverted the pixels must come back exactly.
  for (int inverted = -1; inverted < kSelectiveColorRanges; ++inverted) {
    SelectiveColorTables<TypeParam> tables;
    // Only the range under test gets the inverted curves, so any change in the pixels comes from
    // its weight.
    for (int range = 0; range < kSelectiveColorRanges; ++range) {
      tables[range].fill(range == inverted ? inverse.data() : same.data());
    }
    for (const int planes : {3, 4}) {
      SelectiveColor(in[0].Data(), in[1].Data(), in[2].Data(), planes == 4 ? in[3].Data() : nullptr,
                     this->Out(0), this->Out(1), this->Out(2), this->Out(3), tables, this->kRows,
                     this->kCols, this->step_, this->step_);
      // Checks the last plane of each layout: the third colour, or the fourth plane when there is
      // one.
      const int k = planes - 1;
      this->ExpectPlane(k,
                        inverted < 0  ? 0
                        : planes == 3 ? 0.501
                                      : 1.501,
                        [&](int y, int x) {
                          // With four planes the colour is first scaled by the fourth one, so a
                          // sample of 204 with a fourth sample of 51 counts as 0.16.
                          const double full = this->kFull,
                                       scale = (planes == 4 ? in[3](y, x) / full : 1) / full;
                          const double weight =
                              inverted < 0 ? 0
                                           : RangeWeight(inverted, in[0](y, x) * scale,
                                                         in[1](y, x) * scale, in[2](y, x) * scale);
                          // Inverting moves a sample by (full - s) - s, of which the weight is
                          // taken: 51 at weight 0.3 becomes 51 + 0.3 * 153 = 96.9.
                          return in[k](y, x) + weight * (full - 2 * in[k](y, x));
                        });
    }
  }
}

using Adjustments16 = Adjustments<uint16_t>;

TEST_F(Adjustments16, SamplesAboveFullScaleCountAsFull) {
  using Pixel = std::array<uint16_t, 4>;
  // The curve has 4097 entries, 8 levels apart, so indexing it with an unlimited 65535 would read
  // near entry 8191, far past its end.
  const auto curve = Curve(true);
  const uint16_t* table = curve.data();
  const auto hues = HueMap<uint16_t>(kRGBHues8, 0.1);
  const auto saturation = Flat(200);
  SelectiveColorTables<uint16_t> tables;
  tables.fill({table, table, table, table});

  const auto adjust = [&](const Pixel& pixel) {
    std::array<Pixel, 4> results = {pixel, pixel, pixel, pixel};
    auto& [rgb, lab, colorized, selective] = results;
    HueSaturationRGB16(&rgb[0], &rgb[1], &rgb[2], nullptr, hues.data(), saturation.data(), table,
                       nullptr, 1, 1, 0, 0);
    HueSaturationLab16(&lab[0], &lab[1], &lab[2], hues.data(), saturation.data(), table, nullptr, 1,
                       1, 0);
    // The two hue adjustments take three planes and leave the fourth element as it came in. It is
    // cleared so that 50000 and 32768 there do not make the results differ.
    rgb[3] = lab[3] = 0;
    ColorizeCMYK16(&colorized[0], &colorized[1], &colorized[2], &colorized[3], table, table, table,
                   table, 1, 1, 0);
    SelectiveColor16(&pixel[0], &pixel[1], &pixel[2], &pixel[3], &selective[0], &selective[1],
                     &selective[2], &selective[3], tables, 1, 1, 0, 0);
    return results;
  };
  // Samples within range, such as 9000, are the same on both sides; the second pair also tries
  // 32769, just one above full scale.
  EXPECT_EQ(adjust({65535, 9000, 40000, 50000}), adjust({32768, 9000, 32768, 32768}));
  EXPECT_EQ(adjust({32769, 65535, 40000, 20000}), adjust({32768, 32768, 32768, 20000}));
}

}  // namespace
}  // namespace gvf::routines
