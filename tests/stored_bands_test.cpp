// Bands of the stored composite, as the host gets them.

#include <cmath>

#include "tests/support/placing.h"

namespace gvf {
namespace {

using namespace fixture;
using StoredBands = PlacingTest;

constexpr int32_t kWidth = 45;
constexpr int32_t kHeight = 23;
// Fills the bytes that a read must leave alone, so that a stray write shows.
constexpr uint8_t kGuard = 0xA5;

Plane Inverted(Plane plane) {
  for (uint8_t& sample : plane) sample = 255 - sample;
  return plane;
}

// What the host is to get for an 8-bit file.
std::vector<Plane> ExpectedPlanes(const File& file) {
  // Starts from the stored planes and applies each mode's conversion; extra channels pass through
  // unchanged.
  std::vector<Plane> planes = file.merged;
  if (file.mode == kCMYK) {
    for (int plane = 0; plane < 4; ++plane) planes[plane] = Inverted(planes[plane]);
  }
  if (file.mode == kIndexed) {
    // The index plane becomes three copies, each looked up in its own 256 entries of the colour
    // table: index 5 in the second plane reads entry 261. Extra channels move up by two.
    planes.insert(planes.begin(), 2, file.merged[0]);
    for (int plane = 0; plane < 3; ++plane) {
      for (uint8_t& sample : planes[plane]) sample = file.colorModeData[plane * 256 + sample];
    }
  }
  // RGB loses the white mixed into it: sample 200 at alpha 155 gives 100, and sample 50 stops at
  // 0. Gray has its ink divided by alpha instead: sample 205 at alpha 100 has ink 50, which grows
  // to 128 and leaves 127. Alpha 0 gives white. Other modes keep their samples.
  for (size_t i = 0; file.mergedHasTransparency && i < planes[0].size(); ++i) {
    if (file.mode == kRGB) {
      for (int c = 0; c < 3; ++c) planes[c][i] = std::max(planes[c][i] + planes[3][i] - 255, 0);
    } else if (file.mode == kGray) {
      const int alpha = planes[1][i];
      const double ink = alpha == 0 ? 0 : std::round(255.0 * (255 - planes[0][i]) / alpha);
      planes[0][i] = 255 - std::min<int>(ink, 255);
    }
  }
  return planes;
}

// Reads a band into padded rows between guard bytes, and holds all of that against `expected`.
void CheckBand(host::Placing& placing, const Plane& expected, int32_t plane, const GRect& area,
               int32_t padding) {
  const int32_t rowBytes = area.Width() + padding;
  // One guard byte lies before the first row and one after the last; the padding of each row holds
  // guards too.
  Bytes buffer(1 + rowBytes * area.Height() + 1, kGuard);
  Bytes wanted = buffer;
  for (int32_t y = 0; y < area.Height(); ++y) {
    std::copy_n(&expected[(area.top + y) * kWidth + area.left], area.Width(),
                &wanted[1 + y * rowBytes]);
  }
  placing.ReadBand({&buffer[1], area.top, area.left, area.Width(), area.Height(), rowBytes, plane});
  ASSERT_EQ(buffer, wanted) << "plane " << plane;
}

// Runs of requests share a rectangle, or all of it but its left edge, to tempt the band cache.
void CheckRandomBands(host::Placing& placing, const std::vector<Plane>& expected) {
  // The planes drawn below index `expected`, so the counts must agree before the loop starts.
  ASSERT_EQ(placing.GetImage().planes, std::ssize(expected));
  Random random(7);
  GRect area(0, 0, kWidth, kHeight);
  // A fatal failure in CheckBand leaves just that function, so the loop has to look for it to
  // stop.
  for (int step = 0; step < 80 && !testing::Test::HasFatalFailure(); ++step) {
    if (random.OneIn(3)) area = random.RectIn(GRect(0, 0, kWidth, kHeight));
    // Shifting by at most `left` keeps the rectangle inside the image.
    if (random.OneIn(4)) area.Offset(-random.Int(0, area.left), 0);
    const int32_t plane = random.Int(0, expected.size() - 1);
    CheckBand(placing, expected[plane], plane, area, random.Int(0, 5));
  }
}

TEST_F(StoredBands, EqualTheWholeImageInEveryModeAndStorage) {
  const std::pair<Mode, int32_t> kModes[] = {{kGray, 1}, {kIndexed, 1}, {kRGB, 3},
                                             {kCMYK, 4}, {kDuotone, 1}, {kLab, 3}};
  for (const auto& [mode, colors] : kModes) {
    for (int variant = 0; variant < 8; ++variant) {
      // The three bits of the variant are independent: variant 5 is packed and transparent at 8
      // bits.
      const bool packed = variant & 1, deep = variant & 2, transparent = variant & 4;
      if (mode == kIndexed && (deep || transparent)) continue;
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", variant " << variant);
      // The two planes beyond the colours give transparency a plane and leave an extra channel to
      // read.
      File file = NoiseFile(mode, kWidth, kHeight, colors + 2);
      // Noise alone would give PackBits few runs. Samples 60 to 129 run from column 15 of row 1 to
      // column 39 of row 2, so the repeat crosses a row end.
      for (Plane& plane : file.merged) std::fill_n(plane.begin() + 60, 70, plane[0]);
      file.compression = packed ? kPackBits : kRaw;
      if (mode == kIndexed) file.colorModeData = Random(3).Bytes(768);
      if (mode == kDuotone) file.colorModeData = DuotoneData({{"Black"}});
      if (transparent) MarkTransparency(file);
      // This must come before the samples are widened, because ExpectedPlanes calculates with one
      // byte per sample. The host is held to the same 8-bit result at both depths.
      const std::vector<Plane> expected = ExpectedPlanes(file);
      file.depth = deep ? 16 : 8;
      for (Plane& plane : file.merged) plane = AtDepth(plane, file.depth);
      CheckRandomBands(Open(file), expected);
    }
  }
}

TEST_F(StoredBands, OfABitmapAreBitsInAClearedBuffer) {
  for (const uint16_t compression : {kRaw, kPackBits}) {
    File file(kBitmap, 24, 2, 1);
    file.compression = compression;
    file.merged = {{1, 2, 3, 4, 5, 6}};
    host::Placing& placing = Open(file);
    EXPECT_EQ(placing.ReadPlanes(1), file.merged);

    Bytes buffer(7, kGuard);
    // Left 8 and width 16 select the last two of the three bytes in each row. The rows are three
    // bytes apart, and here the spare byte is cleared, unlike the padding in CheckBand; the
    // seventh byte lies past the buffer's rows and stays.
    placing.ReadBand({buffer.data(), 0, 8, 16, 2, 3, 0});
    EXPECT_EQ(buffer, (Bytes{2, 3, 0, 5, 6, 0, kGuard}));
  }
}

TEST_F(StoredBands, OfSpotChannelsAreInverted) {
  File file = NoiseFile(kRGB, kWidth, kHeight, 7);
  MarkTransparency(file);
  DescribeChannels(file, {{"Of an unknown kind", 9}, {"Gold", ExtraChannel::kSpot}, {"Mask"}});
  std::vector<Plane> expected = ExpectedPlanes(file);
  // Planes 0 to 2 are colours and 3 is transparency, so the described channels start at 4 and Gold
  // is 5. Its neighbours, of an unknown kind and of the default one, stay as stored.
  expected[5] = Inverted(expected[5]);
  CheckRandomBands(Open(file), expected);
}

TEST_F(StoredBands, OutsideTheImageOrTheBufferAreRefusedWithoutACode) {
  host::Placing& placing = Open(NoiseFile(kRGB, 4, 4, 3));
  Bytes buffer(64, kGuard);
  uint8_t* data = buffer.data();
  // In order: a plane past the last, a negative plane, rows past the bottom, a negative left, rows
  // shorter than the band, a negative height, no buffer, and a top whose sum with the height
  // overflows 32 bits.
  const BandRequest kBadBands[] = {
      {data, 0, 0, 4, 4, 4, 3},  {data, 0, 0, 4, 4, 4, -1},        {data, 1, 0, 4, 4, 4, 0},
      {data, 0, -1, 4, 4, 4, 0}, {data, 0, 0, 4, 4, 3, 0},         {data, 0, 0, 4, -1, 4, 0},
      {nullptr, 0, 0, 4, 4, 4},  {data, INT32_MAX, 0, 4, 4, 4, 0},
  };
  for (const BandRequest& band : kBadBands) EXPECT_FALSE(placing.GetReadFormat().ReadBand(band));
  EXPECT_EQ(TheHost().GetErrorCode(), kHostSuccess);
  EXPECT_EQ(buffer, Bytes(64, kGuard));
}

TEST_F(StoredBands, CostNoLayerData) {
  File file = NoiseFile(kRGB, 16, 16, 3);
  file.AddLayer("Large", {0, 0, 1000, 1000}, NoiseFile(kRGB, 1000, 1000, 3).merged).compression =
      kRaw;
  CountingStream& stream = StreamOf(file.Build());
  host::Placing& placing = PlacingOf(stream);
  placing.Open();
  EXPECT_EQ(placing.ReadPlanes(), file.merged);
  // The layer alone stores 3,000,000 bytes of samples, so reading even a tenth of it breaks the
  // limit.
  EXPECT_LT(stream.transferred, 300'000u);
}

TEST_F(StoredBands, AreCompleteAfterACancelAtAnyStep) {
  File file = NoiseFile(kRGB, kWidth, kHeight, 4);
  MarkTransparency(file);
  const std::vector<Plane> expected = ExpectedPlanes(file);
  host::Placing& placing = Open(file);
  for (int steps = 0; steps < 4; ++steps) {
    // Answers yes once, at query `steps` + 1, and no from then on, so the reads that follow finish
    // with the same query in place.
    TheHost().SetCancelQuery([left = steps]() mutable { return left-- == 0; });
    EXPECT_EQ(HostErrorOf([&] { placing.ReadPlanes(); }).GetCode(), 2);
    // The half-finished band must not be served from the cache.
    CheckBand(placing, expected[2], 2, GRect(0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(placing.ReadPlanes(), expected);
  }
}

TEST_F(StoredBands, ShowNothingOfTheDocumentBefore) {
  File first = NoiseFile(kGray, kWidth, kHeight, 3, 1);
  MarkTransparency(first);
  DescribeChannels(first, {{"Gold", ExtraChannel::kSpot}});
  File second = NoiseFile(kRGB, kWidth, kHeight, 5, 2);
  MarkTransparency(second);
  const std::vector<Plane> expected = ExpectedPlanes(second);

  // The second document is opened once after a close and once straight over the first.
  for (const bool closes : {true, false}) {
    host::Placing& placing = Open(first);
    placing.ReadPlanes();
    if (closes) placing.Close();
    ASSERT_TRUE(placing.GetReadFormat().Open(&StreamOf(second.Build())));
    // Planes 1 and 2 exist in both documents, 3 and 4 in the second alone.
    for (int32_t plane = 1; plane < 5; ++plane) {
      CheckBand(placing, expected[plane], plane, GRect(0, 0, kWidth, kHeight), 0);
    }
  }
}

}  // namespace
}  // namespace gvf
