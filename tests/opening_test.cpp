// What can-read and open accept, and with which code and message they refuse the rest.

#include <gmock/gmock.h>

#include "tests/support/placing.h"

namespace gvf {
namespace {

using namespace fixture;
using Opening = PlacingTest;

// Extra channels listed without a kind in the tests below get the default kind; naming this one
// makes a spot channel.
constexpr uint8_t kSpot = ExtraChannel::kSpot;

// The samples stay those of an 8-bit RGB image with three planes, whatever the two header fields
// then claim.
File WithHeader(uint16_t mode, uint16_t depth) {
  File file = NoiseFile(kRGB, 4, 4, 3);
  file.mode = mode;
  file.depth = depth;
  return file;
}

// Without inks the file is gray, with them duotone. Either way one colour plane comes first and
// each channel adds one, so three channels make four planes.
File WithChannels(const std::vector<ExtraChannel>& channels, const std::vector<Ink>& inks = {}) {
  File file = NoiseFile(inks.empty() ? kGray : kDuotone, 4, 4, 1 + channels.size());
  if (!inks.empty()) file.colorModeData = DuotoneData(inks);
  DescribeChannels(file, channels);
  return file;
}

// Works on its own copy, so one base file can serve several cases, as `duotone` does.
File Changed(File file, void (*change)(File&)) {
  change(file);
  return file;
}

TEST_F(Opening, RefusesWithTheRightCodeAndMessage) {
  const File duotone = WithChannels({}, {{"Red"}});
  // Being recognized and being opened are judged apart: RGB of depth 1 passes CanRead and fails in
  // Open with 0x9203, while multichannel fails both. A code of 0 marks a file that opens, and its
  // empty message matches any text.
  const struct {
    File file;
    bool canRead;
    HostErrorCode code;
    const char* message;
  } kCases[] = {
      {WithHeader(kGray, 4), true, 0x9203, "unsupported bit depth"},
      {WithHeader(kRGB, 1), true, 0x9203, "unsupported bit depth"},
      {WithHeader(kBitmap, 8), true, 0x9203, "unsupported bit depth"},
      {WithHeader(kMultichannel, 8), false, 0x9201, "unsupported color space"},
      {WithHeader(5, 8), false, 0x9201, "unsupported color space"},
      {Changed(WithHeader(kRGB, 8), [](File& f) { f.signature = "GIF8"; }), false, 0x9206,
       "not a GVF document that the plug-in reads"},
      {Changed(WithHeader(kRGB, 8), [](File& f) { f.version = 2; }), false, 0x9206,
       "not a GVF document that the plug-in reads"},
      {WithChannels({{"Cyan", kSpot}}), true, 0x9204, "spot color"},
      {WithChannels({{"Cyan"}, {"CYAN", kSpot}, {"", kSpot}, {"", kSpot}}), true, 0, ""},
      {WithChannels({{"Or\xE9", kSpot}, {"Or\xE9", kSpot}}), true, 0x9207,
       "spot channels with the name \"Oré\""},
      {WithChannels({}, {{"Red"}, {"Red"}}), true, 0x9207, "inks with the name \"Red\""},
      {WithChannels({{"Red", kSpot}}, {{"Red"}}), true, 0x9207, "spot channels with the name"},
      {WithChannels({}, {{"Black"}, {"Cyan"}}), true, 0, ""},
      // The plug-in's words for these are "Internal error.", which the host puts in its own.
      {Changed(duotone, [](File& f) { f.colorModeData[3] = 5; }), true, 0x9206, "may be damaged"},
      {Changed(duotone, [](File& f) { f.colorModeData.resize(523); }), true, 0x9206,
       "may be damaged"},
  };
  for (const auto& expected : kCases) {
    // The index identifies a case; the subtraction works because the loop binds a reference into
    // the array and not a copy.
    SCOPED_TRACE(&expected - kCases);
    CountingStream& stream = StreamOf(expected.file.Build());
    host::Placing& placing = PlacingOf(stream);
    // Starting at 5 shows that CanRead finds the header from any position and puts the position
    // back.
    stream.Seek(5, SeekMode::kFromStart);
    EXPECT_EQ(placing.GetReadFormat().CanRead(&stream), expected.canRead);
    EXPECT_EQ(stream.Seek(0, SeekMode::kFromCurrent), 5);

    const host::HostError error = HostErrorOf([&] { placing.Open(); });
    EXPECT_EQ(error.GetCode(), expected.code);
    EXPECT_THAT(error.what(), testing::HasSubstr(expected.message));
  }
}

TEST_F(Opening, NothingIsAnInternalErrorAndLeavesTheFormatClosed) {
  host::Placing& placing = Open(NoiseFile(kRGB, 4, 4, 3));
  IImageReadFormat& format = placing.GetReadFormat();
  EXPECT_FALSE(format.CanRead(nullptr));
  EXPECT_FALSE(format.Open(nullptr));
  EXPECT_EQ(TheHost().GetErrorCode(), 0x9206);

  // The document opened at first does not survive the failed Open, so its planes can no longer be
  // read.
  EXPECT_EQ(HostErrorOf([&] { placing.ReadPlanes(); }).GetCode(), 0x9206);
  // Without this, the last check could pass on the code left by an earlier failure.
  TheHost().ClearError();
  EXPECT_FALSE(format.GetImageAttributes(&placing.GetAttributes()));
  EXPECT_EQ(TheHost().GetErrorCode(), 0x9206);
}

TEST_F(Opening, CanReadTestsItsOwnStreamAndSparesTheOpenFile) {
  const File file = NoiseFile(kRGB, 4, 4, 3);
  host::Placing& placing = Open(file);
  // The question concerns a second stream; the planes read next must still come from the first.
  EXPECT_FALSE(placing.GetReadFormat().CanRead(&StreamOf(Bytes(100))));
  EXPECT_EQ(placing.ReadPlanes(), file.merged);
}

TEST_F(Opening, AFileCutAnywhereFails) {
  for (const uint16_t compression : {kRaw, kPackBits}) {
    File file = WithChannels({{"Mask"}});
    file.compression = compression;
    file.AddLayer("Sky", {0, 0, 4, 4}, {file.merged[0]});
    CountingStream& stream = StreamOf(file.Build());
    host::Placing& placing = PlacingOf(stream);
    // Both steps are needed, since Open may succeed on a file whose samples are cut short.
    const auto place = [&] {
      placing.Open();
      placing.ReadPlanes();
    };
    // The whole file has to pass first, or the failures below would prove nothing.
    ASSERT_EQ(HostErrorOf(place).GetCode(), kHostSuccess);
    // One placing is reused for every length, down to an empty stream.
    while (!stream.bytes.empty()) {
      stream.bytes.pop_back();
      EXPECT_NE(HostErrorOf(place).GetCode(), kHostSuccess) << stream.bytes.size() << " bytes";
    }
  }
}

TEST_F(Opening, AFileThatShrinksAfterwardsFails) {
  CountingStream& stream = StreamOf(NoiseFile(kRGB, 300, 300, 3).Build());
  host::Placing& placing = PlacingOf(stream);
  placing.Open();
  // The file was complete when opened, so the loss can show only while the planes are read.
  stream.bytes.pop_back();
  EXPECT_EQ(HostErrorOf([&] { placing.ReadPlanes(); }).GetCode(), kHostFailure);
}

}  // namespace
}  // namespace gvf
