// The tags, channels, inks and paths that reach the host.

#include <gmock/gmock.h>

#include <map>

#include "host/sdk/gv_resources.h"
#include "tests/support/placing.h"

namespace gvf {
namespace {

using namespace fixture;
using namespace std::string_literals;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Attributes = PlacingTest;

constexpr uint8_t kSpot = ExtraChannel::kSpot;
// The colour space of the entries below that carry no usable components of their own. Their colour
// comes from the host's named colours or from the file's list of alternates.
constexpr int32_t kBookSpace = 3;

Bytes Tag(const host::Placing& placing, int32_t tag) {
  return host::TagBytes(placing.GetAttributes(), static_cast<ImageTag>(tag));
}

// Copies the raw bytes into 32-bit integers, so the numbers are read in the machine's own byte
// order.
std::vector<int32_t> Numbers(const host::Placing& placing, int32_t tag) {
  const Bytes bytes = Tag(placing, tag);
  std::vector<int32_t> numbers(bytes.size() / 4);
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(numbers.data()));
  return numbers;
}

// Adds no terminator and keeps zero bytes inside the text, so expected lists must spell out each
// one.
Bytes TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The tolerance is needed because 16-bit components seldom hit a fraction exactly: 16384 / 65535
// is slightly more than a quarter. Pointwise also fails when the number of components differs.
void ExpectColor(const HostColor& color, int32_t model, const std::vector<double>& values) {
  EXPECT_EQ(static_cast<int32_t>(color.model), model);
  EXPECT_THAT(color.values, Pointwise(DoubleNear(1e-4), values));
}

TEST_F(Attributes, GiveTheFiguresOfEachMode) {
  // Channels are what the file stores, planes what the host gets. They differ for indexed colour,
  // where one stored channel becomes three planes.
  const struct {
    Mode mode;
    int32_t channels, planes, model;
  } kCases[] = {{kBitmap, 1, 1, 1}, {kGray, 2, 2, 1}, {kIndexed, 1, 3, 2},
                {kRGB, 3, 3, 2},    {kCMYK, 5, 5, 4}, {kLab, 3, 3, 8}};
  for (const auto& [mode, channels, planes, model] : kCases) {
    SCOPED_TRACE(mode);
    File file = NoiseFile(mode, 8, 3, channels);
    // Room for a palette of 256 entries with three components each.
    if (mode == kIndexed) file.colorModeData.resize(768);
    if (mode == kBitmap) {
      // At one bit per pixel a row of 8 pixels fits in one byte, so three rows take three bytes.
      file.depth = 1;
      file.merged = {{1, 2, 3}};
    }
    file.resources = {ResolutionResource(300, 150.5), {1060, {4, 5, 6}}};
    const host::Placing& placing = Open(file);
    // Resolutions are 16.16 fixed-point numbers: 150.5 * 65536 equals 301 * 32768, hence the shift
    // by 15.
    const std::map<int32_t, int32_t> expected = {{100, 8},          {101, 3},        {106, planes},
                                                 {102, file.depth}, {103, model},    {110, 2},
                                                 {108, 300 << 16},  {109, 301 << 15}};
    for (const auto& [tag, value] : expected)
      EXPECT_THAT(Numbers(placing, tag), ElementsAre(value));
    EXPECT_EQ(Tag(placing, 123), mode == kBitmap ? Bytes{1} : Bytes{});
    EXPECT_EQ(Tag(placing, 133), (Bytes{4, 5, 6}));
    EXPECT_EQ(Tag(placing, 137), Bytes{});
  }
}

TEST_F(Attributes, PutTheTransparencyBeforeTheAlphas) {
  for (const Mode mode : {kRGB, kGray}) {
    // Either way three channels are left after the colour channels: 6 - 3 for RGB and 4 - 1 for
    // gray.
    File file = NoiseFile(mode, 4, 4, mode == kRGB ? 6 : 4);
    MarkTransparency(file);
    DescribeChannels(file, {{"Mask"}, {""}});
    const host::Placing& placing = Open(file);
    EXPECT_EQ(placing.GetImage().planes, std::ssize(file.merged));
    EXPECT_THAT(Numbers(placing, 134), ElementsAre(mode == kRGB ? 1 : 2, 2, 2));
    // The s suffix keeps the zero bytes inside the literal. The "2" is joined on separately, since
    // a digit right after \0 would be read as part of an octal escape, and the last zero is a char
    // because a "\0" string would add nothing.
    EXPECT_EQ(Tag(placing, 135), TextBytes("Transparency\0Mask\0"s + "2" + '\0'));
    EXPECT_EQ(Tag(placing, 129), mode == kRGB ? Bytes{} : Bytes{0});
  }
}

TEST_F(Attributes, IgnoreSurplusAndPartialChannelRecords) {
  File file = NoiseFile(kGray, 4, 4, 3);
  // Four records for a file with two channels beyond gray, so "C" and "D" have no channel to
  // describe.
  DescribeChannels(file, {{"A"}, {"B", kSpot}, {"C", kSpot}, {"D"}});
  // Losing a byte leaves the last record in each of the first two resources incomplete. The whole
  // records before it must still be used.
  file.resources[0].data.pop_back();
  file.resources[1].data.pop_back();
  const host::Placing& placing = Open(file);
  // One number per remaining channel: 2 for the plain "A" and 3 for the spot channel "B".
  EXPECT_THAT(Numbers(placing, 134), ElementsAre(2, 3));
  EXPECT_EQ(Tag(placing, 135), TextBytes("A\0B\0"s));
  EXPECT_EQ(placing.GetImage().channels.size(), 2u);
}

TEST_F(Attributes, DescribeChannelColorsInTheHostsModels) {
  // Each case pairs a stored colour with the model and values the host should see. CMYK is stored
  // inverted, so 13107 / 65535 = 0.2 becomes 0.8. Lab components are divided by 100 and gray by
  // 10000. The HSB entry has a hue of 90 degrees, half saturation and brightness 0.8, which gives
  // 0.6, 0.8, 0.4; a full hue wraps round to red.
  const struct {
    ExtraChannel channel;
    int32_t model;
    std::vector<double> values;
  } kCases[] = {
      {{"RGB", 0, {0, 65535, 0, 13107}}, 5, {1, 0, 0.2}},
      {{"HSB", 0, {1, 16384, 32768, 52428}}, 5, {0.6, 0.8, 0.4}},
      {{"Violet", 0, {1, 49151, 65535, 65535}}, 5, {0.5, 0, 1}},
      {{"Full hue", 0, {1, 65535, 65535, 65535}}, 5, {1, 0, 0}},
      {{"CMYK", 0, {2, 65535, 0, 13107, 52428}}, 6, {0, 1, 0.8, 0.2}},
      {{"Lab", 0, {7, 5000, -2000, 300}}, 7, {50, -20, 3}},
      {{"Gray", 0, {8, 2500}}, 6, {0, 0, 0, 0.25}},
      {{"In a book", kSpot, {kBookSpace}}, 5, {0.1, 0.2, 0.3}},
      {{"Alternate", kSpot, {kBookSpace}}, 7, {60, -5, 7}},
      {{"Alternate not Lab", kSpot, {kBookSpace}}, -1, {0, 0, 0, 0.5}},
      {{"No alternate", kSpot, {kBookSpace}}, -1, {0, 0, 0, 0.5}},
  };
  // The host knows this name, so its colour must win over the alternate that the file offers.
  TheHost().AddNamedColor(QVString("In a book"), {HostColorModel::kRGB, {0.1, 0.2, 0.3}});
  // One channel for the gray itself and one for each case.
  File file = NoiseFile(kGray, 4, 4, 1 + std::size(kCases));
  std::vector<ExtraChannel> channels;
  for (const auto& entry : kCases) channels.push_back(entry.channel);
  DescribeChannels(file, channels);
  ByteBuilder alternates;
  alternates.U16(1).U16(3);
  // The alternates go to the book-space channels in turn. The first is passed over for the host's
  // named colour, the second supplies 60, -5, 7, and the third is not Lab, so its channel falls
  // back to model -1. The fourth such channel has no alternate and falls back too.
  for (const StoredColor color : {StoredColor{7}, {7, 6000, -500, 700}, {0}}) {
    alternates.U32(0).Append(color.Build());
  }
  file.resources.push_back({1067, alternates.Bytes()});

  const std::vector<HostChannel>& described = Open(file).GetImage().channels;
  ASSERT_EQ(described.size(), std::size(kCases));
  for (int32_t i = 0; i < std::ssize(described); ++i) {
    SCOPED_TRACE(channels[i].name);
    EXPECT_EQ(described[i].name, QVString(channels[i].name));
    EXPECT_EQ(described[i].index, i);
    EXPECT_EQ(described[i].opacity, 40);
    ExpectColor(described[i].color, kCases[i].model, kCases[i].values);
  }
}

TEST_F(Attributes, HandOverDuotoneInksWithTheirCurves) {
  File file = NoiseFile(kDuotone, 4, 4, 2);
  // Thirteen evenly spaced curve points, where -1 means that no point is set. The 700 in the
  // middle place is the point (0.5, 0.7).
  const std::vector<int32_t> bent = {0, -1, -1, -1, -1, -1, 700, -1, -1, -1, -1, -1, 1000};
  file.colorModeData = DuotoneData({{"Blue", {7, 4000, 1000, -5000}, bent},
                                    {std::string(70, 'x'), {8, 2500}},
                                    {"Book", {kBookSpace}, std::vector<int32_t>(13, -1)},
                                    {"Process", {2, 65535, 0, 65535, 65535}}});
  ByteBuilder alternates;
  // The 20 zero bytes fill the places of the first two inks, so the Lab colour lands on the third,
  // "Book", the one that needs it.
  alternates.U16(1).U16(3).Append(Bytes(20)).Append(StoredColor{7, 9000, -100, 200}.Build());
  file.resources.push_back({1066, alternates.Bytes()});
  DescribeChannels(file, {{"Varnish", kSpot}});

  const host::ImageDescription& image = Open(file).GetImage();
  // The varnish channel does not count here, although the file has two channels.
  EXPECT_EQ(image.planes, 1);
  ASSERT_EQ(image.inks.size(), 4u);
  // The name of 70 characters is cut to 63.
  EXPECT_EQ(image.inks[1].name, QVString(std::string(63, 'x')));
  ExpectColor(image.inks[0].color, 7, {40, 10, -50});
  ExpectColor(image.inks[1].color, 6, {0, 0, 0, 0.25});
  ExpectColor(image.inks[2].color, 7, {90, -1, 2});
  ExpectColor(image.inks[3].color, 6, {0, 1, 0, 0});
  for (int gray = 0; gray < 256; ++gray) {
    // The natural spline through (0, 0), (0.5, 0.7) and (1, 1), solved by hand.
    const double x = (255 - gray) / 255.0;
    // The curve's distance from the diagonal is the same from either end, so one cubic serves both
    // halves. In the middle it gives 0.5 + 0.3 - 0.1 = 0.7.
    const double fromEnd = std::min(x, 1 - x);
    const double y = x + 0.6 * fromEnd - 0.8 * fromEnd * fromEnd * fromEnd;
    EXPECT_NEAR(image.inks[0].coverage[gray], 255 * y, 1.5) << gray;
    EXPECT_EQ(image.inks[1].coverage[gray], 255 - gray);
    EXPECT_EQ(image.inks[2].coverage[gray], 255 - gray);
  }
}

TEST_F(Attributes, ForAPreviewAreTheThumbnailIfThereIsOne) {
  for (const bool hasThumbnail : {true, false}) {
    File file = NoiseFile(kGray, 4, 4, 2);
    DescribeChannels(file, {{"Mask"}});
    // Both resources are added, 1036 first, but the expected bytes below are built from 1033.
    if (hasThumbnail) file.resources.insert(file.resources.end(), {{1036, {9}}, {1033, {1, 2, 3}}});
    host::Placing& placing = Open(file);
    int32_t value = 0;
    ASSERT_TRUE(placing.GetReadFormat().GetOption(ReadFormatOption{1}, value));
    EXPECT_EQ(value, 72);
    placing.Open();

    Bytes thumbnail = Resource{1033, {1, 2, 3}, "Windows Thumbnail"}.Build();
    // The header takes 28 bytes and the data 3; the cut drops whatever Build puts after them.
    thumbnail.resize(3 + 28);
    EXPECT_EQ(Tag(placing, 128), hasThumbnail ? thumbnail : file.resources[0].Build());
    // With a thumbnail the image's own channels are no longer described.
    EXPECT_EQ(Tag(placing, 134).empty(), hasThumbnail);
  }
}

// Of the polygons in a run of path records, under the even-odd rule, in a frame of 16 by 16.
double AreaOf(const Bytes& records) {
  std::vector<std::vector<std::pair<double, double>>> polygons;
  // Each record is 26 bytes long. Selector 0 starts a polygon, 1 and 2 add a corner to the latest
  // one, and other records are skipped.
  for (size_t at = 0; at < records.size(); at += 26) {
    const auto coordinate = [&](size_t offset) {
      uint32_t bits = 0;
      for (size_t i = 0; i < 4; ++i) bits = bits << 8 | records[at + offset + i];
      // The stored numbers are big-endian fractions of the frame with 24 fractional bits. Dividing
      // by 2^20 instead of 2^24 scales them to the 16 pixels of the frame.
      return static_cast<int32_t>(bits) / double{1 << 20};
    };
    const int selector = records[at + 1];
    if (selector == 0) polygons.emplace_back();
    // The vertical coordinate comes first in a record, so x is read from the later offset. Only
    // this one point is used, which suits paths made of straight lines.
    if (selector == 1 || selector == 2)
      polygons.back().emplace_back(coordinate(14), coordinate(10));
  }
  double area = 0;
  for (int pixel = 0; pixel < 256; ++pixel) {
    // Samples pixel centres, which never fall on an edge with whole-number coordinates, so the
    // count is exact for these rectangles.
    const double x = pixel % 16 + 0.5, y = pixel / 16 + 0.5;
    bool inside = false;
    for (const auto& polygon : polygons) {
      for (size_t i = 0; i < polygon.size(); ++i) {
        const auto [x0, y0] = polygon[i];
        const auto [x1, y1] = polygon[(i + 1) % polygon.size()];
        // Each edge crossed to the right flips the state, across all polygons, so overlaps and
        // holes cancel out. A horizontal edge fails the first test, which keeps the division from
        // meeting a zero height.
        inside ^= (y0 < y) != (y1 < y) && x < x0 + (x1 - x0) * (y - y0) / (y1 - y0);
      }
    }
    area += inside;
  }
  return area;
}

TEST_F(Attributes, HoldEachPathResolvedIntoAPlainOne) {
  File file = NoiseFile(kGray, 16, 16, 1);
  // Two squares of 36 pixels that share 3 * 3 = 9. Adding gives 63, subtracting 27, intersecting 9
  // and excluding 54.
  const Rect first = {2, 2, 8, 8}, second = {5, 5, 11, 11};
  const auto combined = [&](StoredOperation operation, const Rect& other) {
    return RectanglesPath({{first, kPathAdd}, {other, operation}}, 16);
  };
  file.resources = {{2000, combined(kPathAdd, second), "Add"},
                    {2001, RectanglesPath({}, 16), "No components"},
                    {2001, combined(kPathSubtract, second), "Subtract"},
                    {2001, combined(kPathIntersect, second), "Intersect"},
                    {2002, combined(kPathExclude, second), "Exclude"},
                    {2997, combined(kPathIntersect, {10, 10, 12, 12}), "Disjoint"},
                    {2998, combined(kPathAdd, second), "Not for the host"},
                    {2999, {3, 'A', 'd', 'd', 0}}};
  const host::Placing& placing = Open(file);

  std::vector<std::pair<std::string, double>> areas;
  for (const auto& path : placing.GetImage().paths) {
    areas.emplace_back(path.name.GetUTF8(), AreaOf(path.records));
  }
  using testing::Pair;
  // The path without components and the one numbered 2998 do not appear, while the disjoint one
  // stays with an area of 0.
  ASSERT_THAT(areas, ElementsAre(Pair("Add", 63), Pair("Subtract", 27), Pair("Intersect", 9),
                                 Pair("Exclude", 54), Pair("Disjoint", 0)));
  // The disjoint path keeps two records of 26 bytes that hold no corner.
  EXPECT_EQ(placing.GetImage().paths.back().records.size(), 52u);
  const Bytes block = Tag(placing, 128);
  const Bytes clipping = file.resources.back().Build();
  // The five paths and the clipping record, which must come last and unchanged.
  EXPECT_EQ(ListGVResources(block).size(), 6u);
  EXPECT_EQ(Bytes(block.end() - clipping.size(), block.end()), clipping);
}

}  // namespace
}  // namespace gvf
