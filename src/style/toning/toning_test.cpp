/*
 * Checks the stored toning record and the toning of float samples. Older records are read over
 * options with unusual values, so that a field that was kept, pinned or replaced by a default can
 * be told apart. The float cases run one value through the three layouts of ConvertFloatRows and
 * compare the weights taken from profiles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "color/engine/color_profile.h"
#include "style/toning/float_toning.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_engine.h"
#include "tests/support/failures.h"

namespace gvf {
namespace {

using testing::FloatNear;
using testing::Pointwise;

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

ToningOptions Unusual() {
  ToningOptions options{ToningMethod{3}, -2.5, 2.25, 40, 1.5, Contour(2)};
  options.curve.SetName("curve");
  return options;
}

ToningOptions ReadOver(ToningOptions options, const std::vector<uint8_t>& bytes) {
  ByteSource source(bytes);
  options.ReadToning(source.stream);
  EXPECT_EQ(source.stream.BytesLeft(), 0);
  return options;
}

TEST(ToningOptions, RoundTripInTheStatedSize) {
  const auto bytes = WrittenBytes([](SWriteStream& out) { Unusual().WriteToning(out); });
  // The sum is 103 bytes: 28 for the fixed fields and 75 for the named curve.
  EXPECT_EQ(bytes.size(), 5u * 9 + 2 * 5 + 48);
  EXPECT_EQ(Unusual().GetToningSize(), std::ssize(bytes));

  ToningOptions read = ReadOver({}, bytes);
  EXPECT_TRUE(read.EqualsWithCurveName(Unusual()));
  read.curve.SetName("");
  EXPECT_EQ(read, Unusual());
  EXPECT_FALSE(read.EqualsWithCurveName(Unusual()));
}

TEST(ToningOptions, OlderVersionsKeepWhatTheyLackAndValuesArePinned) {
  const auto first = ByteBuilder().Text("hdrt").U32(1).U32(0).U32(Bits(25)).U32(Bits(0));
  // Exposure 25 is pinned to 20 and gamma 0 to 0.1, while 40, 1.5 and the curve come from Unusual,
  // since version 1 holds none of them.
  EXPECT_EQ(ReadOver(Unusual(), first.Bytes()),
            (ToningOptions{ToningMethod{0}, 20, 0.1, 40, 1.5, Contour(2)}));

  const auto second =
      ByteBuilder().Text("hdrt").U32(2).U32(Bits(0.5)).U32(1).U32(Bits(NAN)).U32(Bits(NAN));
  const ToningOptions read = ReadOver(Unusual(), second.Bytes());
  // The NaN fields took the defaults 0 and 1, not the -2.5 and 2.25 that were there before, which
  // makes this an identity.
  EXPECT_TRUE(read.IsIdentity());
  EXPECT_EQ(read.radius, 1);
}

TEST(ToningOptions, RefuseOtherRecords) {
  // Refused in turn: the signature, version 0, version 4, and method 4 in a version 1 record.
  for (const ByteBuilder& bytes :
       {ByteBuilder().Text("hdrx").U32(1), ByteBuilder().Text("hdrt").U32(0),
        ByteBuilder().Text("hdrt").U32(4), ByteBuilder().Text("hdrt").U32(1).U32(4)}) {
    EXPECT_THAT(FailureKeyOf([&] { ReadOver({}, bytes.Bytes()); }),
                testing::HasSubstr("NotCompatible"));
  }
}

TEST(ToningOptions, AnExposureOffsetSelectsTheExposureMethod) {
  EXPECT_EQ(Unusual().WithExposureOffset(0), Unusual());
  const ToningOptions brighter = Unusual().WithExposureOffset(1);
  EXPECT_EQ(brighter.method, ToningMethod::kExposureAndGamma);
  EXPECT_EQ(brighter.exposure, -1.5);
}

TEST(FloatToning, AllThreeFormsApplyTheMethodsCurve) {
  constexpr LuminanceWeights kWeights = {0.5f, 0.25f, 0.25f};
  // A sample of 3 becomes 3 * 0.5 = 1.5, and squared 2.25.
  ToningOptions power;
  power.exposure = -1;
  power.gamma = 2;
  // What each makes of a sample, or a luminance, of 3.
  for (const auto& [options, toned] :
       {std::pair(ToningOptions(), 3.0f), {power, 2.25f}, {Unusual(), 0.75f}}) {
    const float sample = 3;
    float single = 0;
    ConvertFloatRows(&sample, &single, 1, 1, 4, 4, options);
    EXPECT_EQ(single, toned);

    // The weighted sum 4 * 0.5 + 3 * 0.25 + 1 * 0.25 is 3, so the colours are scaled by toned / 3:
    // at 2.25 they become 3, 2.25 and 0.75. The leading 9 stays.
    const std::array<float, 4> expected = {9, toned * 4 / 3, toned, toned / 3};
    std::array<float, 4> pixel = {9, 4, 3, 1};
    std::array<float, 4> copy{};
    ConvertFloatRows(pixel.data(), copy.data(), 1, 1, 16, 16, options, kWeights);
    // This call comes last because it overwrites pixel, the source of the one above.
    ConvertFloatRows({&pixel[1], &pixel[2], &pixel[3]}, 1, 1, 4, options, kWeights);
    EXPECT_THAT(copy, Pointwise(FloatNear(1e-6), expected));
    EXPECT_THAT(pixel, Pointwise(FloatNear(1e-6), expected));
  }
}

TEST(FloatToning, WeightsComeFromTheProfileOfAnRGBDocument) {
  EXPECT_EQ(GetLuminanceWeights(ImageMode::kGray, {}), (LuminanceWeights{0.3f, 0.59f, 0.11f}));

  const StColorEngine engine;
  const LuminanceWeights standard = GetLuminanceWeights(ImageMode::kRGB, {});
  EXPECT_THAT(standard, Pointwise(FloatNear(0.001), {0.2225f, 0.7169f, 0.0606f}));
  // A gray profile has no RGB calibration, so the sRGB weights come back exactly.
  EXPECT_EQ(GetLuminanceWeights(ImageMode::kRGB, CColorProfile(HKWGrayProfile())), standard);
  EXPECT_GT(GetLuminanceWeights(ImageMode::kRGB, CColorProfile::FromCode(kHKWWideRGBCode))[0],
            standard[0] + 0.02);
}

}  // namespace
}  // namespace gvf
