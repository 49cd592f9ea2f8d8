// The converter keeps the samples of an RGB picture whose profile describes sRGB, and converts
// through every other: the engine's own conversion of each colour through the profile is the
// yardstick.

#include "host/cli/srgb_converter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/color_engine/built_in_profiles.h"
#include "host/color_engine/transform.h"
#include "tests/support/byte_builder.h"
#include "tests/support/display_profiles.h"

namespace gvf::host {
namespace {

using Bytes = std::vector<uint8_t>;
using EnginePixel = std::array<uint8_t, 4>;
using fixture::DisplayProfile;

constexpr uint32_t kPaddedRGB = EngineCode("prgb");
constexpr uint32_t kColorCount = 1 << 24;
constexpr int32_t kRowWidth = 4096;

template <class Object>
std::shared_ptr<Object> Hold(Object* object) {
  return {object, [](Object* held) { held->Release(); }};
}

Bytes BuiltInSRGB() {
  const auto srgb = Hold(NewBuiltInProfile(EngineCode("sRGB")));
  return srgb->GetBytes();
}

// The conversion that pictures are shown through, as the engine makes it for every pixel.
class PlainConversion {
 public:
  explicit PlainConversion(const Bytes& profile, uint32_t intent = INTENT_RELATIVE_COLORIMETRIC)
      : source_(Hold(new Profile(profile))),
        srgb_(Hold(NewBuiltInProfile(EngineCode("sRGB")))),
        transform_(Hold(new Transform(*source_, *srgb_, intent, /*compensateBlackPoint=*/true))) {}

  Transform& Get() { return *transform_; }

 private:
  std::shared_ptr<Profile> source_;
  std::shared_ptr<Profile> srgb_;
  std::shared_ptr<Transform> transform_;
};

// Runs colours through both the engine and the converter, a row at a time, and compares them.
class Comparison {
 public:
  explicit Comparison(const Bytes& profile)
      : plain_(profile),
        converter_({.width = kRowWidth,
                    .colorModel = ImageColorModel::kRGB,
                    .profile = profile,
                    .inks = {}}),
        planes_(3, Bytes(kRowWidth)),
        padded_(kRowWidth),
        converted_(kRowWidth),
        pixels_(kRowWidth) {}

  // Every `step`th colour from black, in whole rows, each as red, green and blue bytes.
  void RunColors(uint32_t step) {
    for (uint32_t first = 0; first < kColorCount / step; first += kRowWidth) {
      for (int32_t x = 0; x < kRowWidth; ++x) {
        const uint32_t color = (first + x) * step % kColorCount;
        padded_[x] = {0, uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
        for (int plane = 0; plane < 3; ++plane) planes_[plane][x] = padded_[x][plane + 1];
      }
      plain_.Get().Apply(padded_.data(), converted_.data(), kRowWidth, kPaddedRGB, kPaddedRGB);
      const std::array<const uint8_t*, 3> rows = {planes_[0].data(), planes_[1].data(),
                                                  planes_[2].data()};
      converter_.ConvertRow(rows, pixels_);
      for (int32_t x = 0; x < kRowWidth; ++x) Tally(padded_[x], converted_[x], pixels_[x]);
    }
  }

  bool KeepsEverySample() { return plain_.Get().KeepsEverySample(kPaddedRGB); }

  // Colours that the engine changes, and those that the converter shows otherwise than it.
  uint32_t changed = 0;
  uint32_t mismatched = 0;
  std::string firstMismatch;

 private:
  static std::string Text(std::span<const uint8_t> samples) {
    return std::to_string(samples[0]) + " " + std::to_string(samples[1]) + " " +
           std::to_string(samples[2]);
  }

  void Tally(const EnginePixel& color, const EnginePixel& converted,
             const SRGBConverter::Pixel& shown) {
    const SRGBConverter::Pixel expected = {converted[1], converted[2], converted[3], 255};
    changed += converted != color;
    if (shown == expected || mismatched++ > 0) return;
    firstMismatch = Text(std::span(color).subspan(1)) + " converts to " +
                    Text(std::span(expected)) + " but is shown as " + Text(std::span(shown));
  }

  PlainConversion plain_;
  SRGBConverter converter_;
  std::vector<Bytes> planes_;
  std::vector<EnginePixel> padded_;
  std::vector<EnginePixel> converted_;
  std::vector<SRGBConverter::Pixel> pixels_;
};

struct ProfileCase {
  std::string name;
  Bytes profile;
};

std::string CaseName(const testing::TestParamInfo<ProfileCase>& info) { return info.param.name; }

// sRGB, as the engine makes it and as pictures commonly carry it.
class SRGBProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(SRGBProfile, IsShownAsItsEveryColorConverts) {
  Comparison comparison(GetParam().profile);
  EXPECT_TRUE(comparison.KeepsEverySample());
  comparison.RunColors(/*step=*/1);
  EXPECT_EQ(comparison.changed, 0u);
  EXPECT_EQ(comparison.mismatched, 0u) << comparison.firstMismatch;
}

INSTANTIATE_TEST_SUITE_P(
    Converter, SRGBProfile,
    testing::Values(ProfileCase{"BuiltIn", BuiltInSRGB()},
                    ProfileCase{"Embedded", fixture::EmbeddedSRGB().Build()},
                    // Compact, with the colorants cut to the unit where the engine rounds them.
                    ProfileCase{"Compact", DisplayProfile{.version4 = true,
                                                          .description = "sRGB",
                                                          .colorants = {{{28576, 14580, 912},
                                                                         {25238, 46983, 6361},
                                                                         {9374, 3972, 46786}}}}
                                               .Build()}),
    CaseName);

// A table from RGB to XYZ, as an editor's profile may hold one: sRGB's curve, sampled at 256
// levels, on each channel, then a grid of 3 points each way that holds sRGB's colorants but for
// the point at its centre, which is darker by the fraction `darkening`. On each edge of the cube
// of colours, the table still describes sRGB.
Bytes RGBToXYZTable(double darkening) {
  constexpr int kGridPoints = 3;
  ByteBuilder tag;
  tag.Text("mft2").U32(0).U8(3).U8(3).U8(kGridPoints).U8(0);
  for (int i = 0; i < 9; ++i) tag.U32(i % 4 == 0 ? 0x10000 : 0);
  const fixture::SampledCurve curve = fixture::SRGBSamples(256);
  tag.U16(curve.size()).U16(2);
  for (int channel = 0; channel < 3; ++channel) {
    for (const uint16_t sample : curve) tag.U16(sample);
  }
  for (int point = 0; point < kGridPoints * kGridPoints * kGridPoints; ++point) {
    const std::array<int, 3> steps = {point / 9, point / 3 % 3, point % 3};
    const bool isCentre = steps == std::array{1, 1, 1};
    for (int component = 0; component < 3; ++component) {
      double xyz = 0;
      for (int channel = 0; channel < 3; ++channel)
        xyz += steps[channel] / 2.0 * fixture::kSRGBColorants[channel][component] / 65536;
      // XYZ of 16 bits counts 1.0 as 32768.
      tag.U16(std::lround(xyz * (isCentre ? 1 - darkening : 1) * 32768));
    }
  }
  for (int channel = 0; channel < 3; ++channel) tag.U16(0).U16(0xFFFF);
  return tag.Bytes();
}

// The engine's colorants in the form that pictures commonly carry, but for the X of blue.
DisplayProfile BlueOff(int32_t units) {
  DisplayProfile profile = fixture::EmbeddedSRGB();
  profile.colorants = fixture::kSRGBColorants;
  profile.colorants[2][0] += units;
  return profile;
}

// The engine's colorants but for blue's, less a five-hundredth of red's: red is a little darker
// wherever blue is bright. Red below black is clipped to black, so this shows only beside red that
// is not black, and never among the colours that are black but for one channel.
DisplayProfile BlueLessRed() {
  DisplayProfile profile{.colorants = fixture::kSRGBColorants};
  for (int component = 0; component < 3; ++component)
    profile.colorants[2][component] -= std::lround(profile.colorants[0][component] / 500.0);
  return profile;
}

// Profiles that describe almost, but not quite, sRGB: each changes some colours, so each is
// converted through, whatever its name says.
TEST(SRGBConverter, ConvertsThroughAProfileThatIsAlmostSRGB) {
  const ProfileCase kNearlySRGB[] = {
      {"blue 4 units off", BlueOff(4).Build()},
      {"blue less some red", BlueLessRed().Build()},
      {"power curves",
       DisplayProfile{.description = "sRGB", .curve = fixture::PowerFunction(2.2)}.Build()},
      // The table takes precedence over sRGB's own matrix and curves beside it.
      {"a table darker within",
       DisplayProfile{.description = "sRGB", .moreTags = {{"A2B0", RGBToXYZTable(0.2)}}}.Build()},
  };
  for (const auto& [name, profile] : kNearlySRGB) {
    SCOPED_TRACE(name);
    Comparison comparison(profile);
    EXPECT_FALSE(comparison.KeepsEverySample());
    comparison.RunColors(/*step=*/7);
    EXPECT_GT(comparison.changed, 0u);
    EXPECT_EQ(comparison.mismatched, 0u) << comparison.firstMismatch;
  }
}

// A rendering that measures colours against the display's own white changes them, where that is
// not D50; relative to the white, they stay.
TEST(SRGBConverter, KeepsSamplesOnlyInTheRenderingThatKeepsThem) {
  const Bytes profile = DisplayProfile{.version4 = true, .white = fixture::kD65White}.Build();
  PlainConversion relative(profile, INTENT_RELATIVE_COLORIMETRIC);
  PlainConversion absolute(profile, INTENT_ABSOLUTE_COLORIMETRIC);
  EXPECT_TRUE(relative.Get().KeepsEverySample(kPaddedRGB));
  EXPECT_FALSE(absolute.Get().KeepsEverySample(kPaddedRGB));
  const EnginePixel white = {0, 255, 255, 255};
  EnginePixel converted{};
  absolute.Get().Apply(&white, &converted, 1, kPaddedRGB, kPaddedRGB);
  EXPECT_NE(converted, white);
}

}  // namespace
}  // namespace gvf::host
