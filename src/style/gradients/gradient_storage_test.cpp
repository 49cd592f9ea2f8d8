/*
 * Checks that gradients survive storage in descriptors and in the three binary forms. Expected
 * bytes are put together by hand and compared with what is written, then read back into gradients.
 * Other cases feed in values out of range, wrong versions and impossible counts, to pin down what
 * is clamped, what is kept and what throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/file_exceptions.h"
#include "style/gradients/gradient.h"
#include "style/gradients/gradient_list.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"

namespace gvf::Teluvar {
namespace {

using Bytes = std::vector<uint8_t>;

// The bounds are whole percentages of 32768, such as 24576 for 75, so a descriptor in percent
// gives them back exactly.
constexpr GradientNoise kNoise{.randomSeed = -77,
                               .addTransparency = true,
                               .restrictColors = true,
                               .roughness = 300,
                               .colorModel = ColorRecordSpace::kLab,
                               .minimum = {0, 8192, 16384, 0},
                               .maximum = {32768, 24576, 16384, 8192}};

Gradient RedFade() {
  Gradient gradient(SharedColor(255, 0, 0));
  gradient.SetName("F");
  gradient.SetColorStop(1, {0.75, 0.25, SharedColor(), ColorStopKind::kBackground});
  return gradient;
}

// The 20 bytes of a stop in the long record and the list file. The location is a ramp position and
// the midpoint is 50 percent.
Bytes StoredRedStop(int32_t location) {
  return ByteBuilder().U32(location).U32(50).U16(0).U16(65535).U16(0).U32(0).U16(0).Bytes();
}

Gradient ReadLong(const ByteBuilder& bytes) {
  ByteSource source(bytes.Bytes());
  Gradient gradient;
  gradient.ReadBinary(source.stream);
  // Leftover bytes would mean that the reader has lost its place in the record.
  EXPECT_EQ(source.stream.BytesLeft(), 0);
  return gradient;
}

TEST(GradientDescriptor, HoldsOnlyTheFieldsOfItsForm) {
  Gradient gradient = RedFade();
  const TActionDescriptor stops = gradient.ToDescriptor().GetDescriptorConst();
  EXPECT_EQ(stops.GetClass(), ActionKey("_Grdn"));
  EXPECT_FALSE(stops.HasKey("_RndS"));
  const TActionDescriptor last = stops.GetList("_Clrs").GetDescriptorAt(1);
  EXPECT_EQ(last.GetInteger("_Lctn"), 3072);
  EXPECT_EQ(last.GetInteger("_Mdpn"), 25);
  EXPECT_EQ(last.GetEnumerated("_Type"), ActionKey("_BckC"));
  EXPECT_EQ(Gradient::FromDescriptor(TActionValue(stops)), gradient);

  gradient.SetForm(GradientForm::kColorNoise);
  gradient.SetNoise(kNoise);
  const TActionDescriptor noise = gradient.ToDescriptor().GetDescriptorConst();
  EXPECT_FALSE(noise.HasKey("_Clrs") || noise.HasKey("_Trns"));
  // 24576 / 32768 is 75 percent.
  EXPECT_EQ(noise.GetList("_Mxm_").GetIntegerAt(1), 75);
  const Gradient read = Gradient::FromDescriptor(TActionValue(noise));
  EXPECT_TRUE(read.IsNoise());
  EXPECT_EQ(read.GetNoise(), kNoise);
}

// Storing a percentage may move an opacity by up to 2 of 255. What has been read once must not
// drift any further when it is stored again.
TEST(GradientDescriptor, OpacitiesSettleAfterTheirFirstWriting) {
  for (int opacity = 0; opacity <= 255; ++opacity) {
    Gradient gradient = RedFade();
    gradient.SetTransparencyStops(
        {{.location = 0, .opacity = static_cast<uint8_t>(opacity)}, {.location = 1}});
    const Gradient once = Gradient::FromDescriptor(gradient.ToDescriptor());
    const Gradient twice = Gradient::FromDescriptor(once.ToDescriptor());
    ASSERT_EQ(twice.GetTransparencyStop(0).opacity, once.GetTransparencyStop(0).opacity) << opacity;
    EXPECT_NEAR(once.GetTransparencyStop(0).opacity, opacity, 2) << opacity;
  }
}

TEST(GradientDescriptor, ReadsOpacitiesInPercentAndPinsWhatIsOutOfRange) {
  const auto readStop = [](const TActionValue& opacity) {
    TActionDescriptor stop;
    // The location is pinned to 1 and the midpoint to 0, unlike in the long record, where a
    // midpoint out of range is kept.
    stop.PutInteger("_Lctn", 100000);
    stop.PutInteger("_Mdpn", -3);
    stop.PutValue(opacity, "_Opct");
    TActionList stops;
    stops.AppendDescriptor(stop);
    TActionDescriptor descriptor;
    descriptor.PutList("_Trns", stops);
    return TransparencyStop(
        Gradient::FromDescriptor(TActionValue(descriptor)).GetTransparencyStop(0));
  };
  EXPECT_EQ(readStop(TActionValue(100)), (TransparencyStop{1, 0, 255}));
  // Half of 255 is 127.5, and the fraction is dropped.
  EXPECT_EQ(readStop(TActionValue(50.0, "percentUnit")).opacity, 127);
  EXPECT_EQ(readStop(TActionValue(1e99)).opacity, 255);
  // An opacity that is present but holds no number is an error, not a default.
  EXPECT_THROW(readStop(TActionValue()), Quellmark::AssertionFailedException);

  TActionDescriptor bare;
  // With nothing to read, the roughness has its default. Once a value is given, it is pinned to
  // 4096.
  EXPECT_EQ(Gradient::FromDescriptor(TActionValue(bare)).GetNoise().roughness, 2048);
  EXPECT_FALSE(Gradient::FromDescriptor(TActionValue(bare)).GetNoise().restrictColors);
  bare.PutInteger("_Smth", 5000);
  EXPECT_EQ(Gradient::FromDescriptor(TActionValue(bare)).GetNoise().roughness, 4096);
}

TEST(GradientRecords, TheLongRecordHoldsEverything) {
  Gradient gradient = RedFade();
  // Differs from the default, so a reader that ignored the field would be noticed.
  gradient.SetSmoothness(1000);
  gradient.SetForm(GradientForm::kColorNoise);
  gradient.SetNoise(kNoise);

  ByteBuilder bytes;
  bytes.U32(2).U16('F').U16(0);
  bytes.U16(2).Append(StoredRedStop(0)).U32(3072).U32(25).U16(0).U64(0).U16(2);
  bytes.U16(2).U32(0).U32(50).U16(255).U32(4096).U32(50).U16(0);
  bytes.U16(2).U16(1000).U16(32).U16(1).U32(-77).U16(1).U16(1).U32(300).U16(6);
  // Four 16-bit bounds fit into each 64-bit number, the first one in the highest bits: 0x8000 is
  // 32768.
  bytes.U64(0x0000'2000'4000'0000).U64(0x8000'6000'4000'2000).U16(0);

  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { gradient.WriteBinary(out); }), bytes.Bytes());
  EXPECT_EQ(gradient.GetBinarySize(), std::ssize(bytes.Bytes()));
  EXPECT_EQ(ReadLong(bytes), gradient);
  EXPECT_TRUE(ReadLong(bytes).IsNoise());
}

TEST(GradientRecords, ABareLongRecordIsSmoothOpaqueBlackToWhite) {
  // The 77 stands behind a zero word, so it must be skipped and not taken as the smoothness.
  const Gradient read = ReadLong(ByteBuilder().U32(0).U16(0).U16(0).U16(0).U16(77).U16(0));
  EXPECT_EQ(read, Gradient(SharedColor(), SharedColor(255, 255, 255)));
  EXPECT_EQ(read.CountTransparencyStops(), 2);
}

TEST(GradientRecords, WildValuesOfALongRecordArePinned) {
  ByteBuilder bytes;
  // The stops come in reverse order, and pinning moves them to the two ends.
  bytes.U32(0).U16(2).Append(StoredRedStop(100000)).Append(StoredRedStop(-5)).U16(0);
  // Form 9 and colour model 99 are unknown numbers. The bounds of 65535 are pinned to 32768.
  bytes.U16(2).U16(30000).U16(32).U16(9).U32(1).U32(0).U32(-1).U16(99).U64(-1).U64(-1).U16(0);
  const Gradient read = ReadLong(bytes);
  EXPECT_TRUE(read.HasColorStopAt(0) && read.HasColorStopAt(1));
  EXPECT_EQ(read.GetSmoothness(), 4096);
  EXPECT_EQ(read.GetNoise().roughness, 0);
  EXPECT_THAT(read.GetNoise().minimum, testing::Each(32768));
  GradientRamp ramp;
  read.GetRamp(ramp, false, 0, RGBColorSpace::Instance());
  // Both stops are red, so the first channel is 255 * 256 = 65280 along the whole ramp, wherever
  // the stops lie.
  EXPECT_THAT(ramp, testing::Each(65280));
}

TEST(GradientRecords, MidpointsOutsideTheirRangeAreWrittenAsTheyWereRead) {
  // Dividing by 100 while reading and multiplying while writing must give back the same whole
  // number, for large negative values too.
  for (const int32_t percent : {-5, -16777165, 150}) {
    ByteBuilder bytes;
    // An empty name is stored as one unit, its final zero.
    bytes.U32(1).U16(0).U16(2).Append(StoredRedStop(0)).Append(StoredRedStop(4096)).U16(2);
    bytes.U32(0).U32(percent).U16(255).U32(4096).U32(50).U16(0);
    bytes.U16(2).U16(4096).U16(32).U16(0).U32(7).U16(0).U16(0).U32(2048).U16(3);
    bytes.U64(0).U64(0x8000'8000'8000'8000).U16(0);
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { ReadLong(bytes).WriteBinary(out); }),
              bytes.Bytes())
        << percent;
  }
}

TEST(GradientRecords, TheShortRecordReplacesOnlyTheColorStops) {
  Gradient written = RedFade();
  // Neither 1/3 nor 0.123 would survive the rounding of the long record, so this stop shows that
  // the doubles are used.
  written.AddColorStop({1.0 / 3, 0.123, SharedColor(1, 2, 3)});
  const Bytes bytes = WrittenBytes([&](SWriteStream& out) { written.WriteSimple(out); });
  EXPECT_EQ(bytes.size(), 12u + 3 * 30);

  const Gradient shared = RedFade();
  Gradient read = shared;
  read.ReadSimple(ByteSource(bytes).Stream());
  // Reading the short record clears the name, while the rest of the fade is the same in both
  // gradients.
  written.SetName("");
  EXPECT_EQ(read, written);
  // Reading into a copy must not change the gradient it was copied from.
  EXPECT_EQ(shared, RedFade());

  const auto readShort = [&](const ByteBuilder& bad) {
    read.ReadSimple(ByteSource(bad.Bytes()).Stream());
  };
  EXPECT_THAT(FailureKeyOf([&] { readShort(ByteBuilder().U32(1)); }),
              testing::HasSubstr("BadGradientVersion"));
  EXPECT_THROW(readShort(ByteBuilder().U32(2).U32(-1).U32(0)), ReadOffEndException);
  EXPECT_THROW(readShort(ByteBuilder().U32(2).U32(0).U32(-4)), ReadOffEndException);
  // The three failed reads above went into this same gradient and must have left it alone.
  EXPECT_EQ(read, written);
}

TEST(GradientRecords, ReadsAListFile) {
  ByteBuilder bytes;
  bytes.Text("8BGR").U16(3).U16(2);
  // One colour stop at 1024, a quarter of the ramp, then no transparency stops and six bytes to
  // skip, filled with numbers that would show up if they were read as data.
  bytes.U8(3).Text("red").U16(1).Append(StoredRedStop(1024)).U16(0).U16(9).U32(9);
  // The opacities 300 and 40000 must be pinned to 255 and 0. Their low bytes would be 44 and 64,
  // and the gradient would not be a simple fade.
  bytes.U8(0).U16(0).U16(2).U32(0).U32(50).U16(300).U32(4096).U32(50).U16(40000).U16(0).U32(0);
  GradientList list;
  ReadGradientList(ByteSource(bytes.Bytes()).Stream(), list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "red");
  EXPECT_EQ(list[0].gradient.GetColorStop(0), (ColorStop{0.25, 0.5, SharedColor(255, 0, 0)}));
  EXPECT_TRUE(list[1].gradient.IsSimpleFade(false));

  ByteSource future(ByteBuilder().Text("8BGR").U16(4).Bytes());
  EXPECT_THAT(FailureKeyOf([&] { ReadGradientList(future.stream, list); }),
              testing::HasSubstr("BadGradientVersion"));
}

}  // namespace
}  // namespace gvf::Teluvar
