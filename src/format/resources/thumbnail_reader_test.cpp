#include "format/resources/thumbnail_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "format/resources/thumbnail_header.h"
#include "foundation/errors/exceptions.h"
#include "streams/files/file_spec.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/random.h"
#include "tests/support/raw_rgb_format.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

using Pixels = std::vector<std::array<uint8_t, 3>>;

constexpr int32_t kColumns = 3;
constexpr int32_t kRows = 2;
const Pixels kPicture{{255, 0, 0},  {0, 255, 0},    {0, 0, 255},
                      {10, 20, 30}, {200, 100, 50}, {255, 255, 255}};

Pixels Swapped(const Pixels& pixels) {
  Pixels swapped = pixels;
  for (auto& pixel : swapped) std::swap(pixel[0], pixel[2]);
  return swapped;
}

Pixels PixelsOf(const Teluvar::ImageTileArray& tiles) {
  const GRect bounds = tiles.GetBounds();
  Pixels pixels(static_cast<size_t>(bounds.Width()) * bounds.Height());
  for (int channel = 0; channel < 3; ++channel)
    tiles.ReadChannelPixels(bounds, &pixels[0][static_cast<size_t>(channel)], bounds.Width() * 3, 3,
                            channel);
  return pixels;
}

// A thumbnail resource of `format` over the raw coding of a picture `columns` wide.
std::vector<uint8_t> ThumbnailData(const Pixels& pixels, uint32_t format = 1,
                                   int32_t columns = kColumns) {
  const int32_t rows = static_cast<int32_t>(std::ssize(pixels) / columns);
  CImage picture(columns, rows);
  Teluvar::PixelLayer& layer = AddPixelLayer(picture, picture.GetBounds());
  for (int channel = 0; channel < 3; ++channel) {
    std::vector<uint8_t> plane;
    for (const auto& pixel : pixels) plane.push_back(pixel[static_cast<size_t>(channel)]);
    layer.WriteTileRect(picture.GetBounds(), channel, plane.data(), columns, 1);
  }
  return WrittenBytes([&](SWriteStream& stream) {
    ThumbnailHeader header = ThumbnailHeader::ForJPEG(columns, rows);
    header.format = format;
    header.Write(stream);
    RawRGBFormat raw;
    LProgressScope progress;
    raw.Write(picture, stream, progress);
  });
}

// A layered file with these resources, colour-mode data that is skipped, and a merged image.
std::vector<uint8_t> FileWith(const std::vector<fixture::Resource>& resources,
                              std::string signature = "8BGV") {
  fixture::File file(fixture::kRGB, 4, 4);
  file.signature = std::move(signature);
  file.colorModeData = {1, 2, 3, 4};
  file.resources = resources;
  file.merged.assign(3, fixture::Plane(16, 255));
  return file.Build();
}

class ThumbnailReader : public DocumentTest {
 protected:
  // What ReadGVFThumbnail gives for the file, or the exception's kind.
  Teluvar::ImageTileArray Read(const std::vector<uint8_t>& file) {
    drive_.Write("doc.gvf", std::string(file.begin(), file.end()));
    Teluvar::ImageTileArray tiles(Teluvar::RGBColorSpace::Instance());
    RawRGBFormat raw;
    ReadGVFThumbnail(MakeFileSpec(drive_.Path(u"doc.gvf"), false), tiles, raw);
    return tiles;
  }

  StScratchDrive drive_;
};

TEST_F(ThumbnailReader, PrefersTheNewerResourceAndSwapsTheOlderOnesColours) {
  const Pixels other{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const fixture::Resource resolution = fixture::ResolutionResource(72, 72);
  // The older resource holds its colours blue first, so a reader that took it for the newer one
  // would show them exchanged.
  const fixture::Resource newer{1036, ThumbnailData(kPicture)};
  const fixture::Resource older{1033, ThumbnailData(Swapped(kPicture))};
  const fixture::Resource otherOlder{1033, ThumbnailData(other)};
  const std::pair<const char*, std::vector<fixture::Resource>> cases[] = {
      {"newer only", {resolution, newer}},
      {"both", {otherOlder, newer}},
      {"older only", {older, resolution}},
  };
  for (const auto& [name, resources] : cases) {
    SCOPED_TRACE(name);
    const Teluvar::ImageTileArray tiles = Read(FileWith(resources));
    EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, kColumns, kRows));
    EXPECT_EQ(PixelsOf(tiles), kPicture);
  }
}

TEST_F(ThumbnailReader, ExchangesTheOlderOnesColoursBackAcrossScratchPieces) {
  constexpr int32_t kWide = 300;
  constexpr int32_t kHigh = 200;  // more pixels than one scratch block holds
  Random random(3);
  Pixels picture(kWide * kHigh);
  for (auto& pixel : picture) pixel = {random.Byte(), random.Byte(), random.Byte()};
  const Teluvar::ImageTileArray tiles =
      Read(FileWith({{1033, ThumbnailData(Swapped(picture), 1, kWide)}}));
  EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, kWide, kHigh));
  EXPECT_EQ(PixelsOf(tiles), picture);
}

TEST_F(ThumbnailReader, AFileWithoutAJPEGThumbnailEndsSilently) {
  const std::vector<fixture::Resource> cases[] = {
      {},
      {fixture::ResolutionResource(72, 72)},
      {{1036, ThumbnailData(kPicture, 0)}, {1033, ThumbnailData(kPicture)}},
  };
  for (const auto& resources : cases)
    EXPECT_THROW(Read(FileWith(resources)), Quellmark::SilentException);
}

TEST_F(ThumbnailReader, RefusesWhatCannotBeReadAndLeavesTheDestination) {
  const std::vector<fixture::Resource> resources{{1036, ThumbnailData(kPicture)}};
  std::vector<uint8_t> cut = FileWith(resources);
  cut.resize(60);
  fixture::Resource shortThumbnail{1036, ThumbnailData(kPicture)};
  shortThumbnail.data.resize(ThumbnailHeader::kSize - 1);

  Teluvar::ImageTileArray tiles(GRect(0, 0, 5, 5), Teluvar::RGBColorSpace::Instance(), 7, 255,
                                true);
  RawRGBFormat raw;
  const auto readInto = [&](const std::vector<uint8_t>& file) {
    drive_.Write("doc.gvf", std::string(file.begin(), file.end()));
    return FailureOf(
        [&] { ReadGVFThumbnail(MakeFileSpec(drive_.Path(u"doc.gvf"), false), tiles, raw); });
  };
  EXPECT_EQ(readInto(FileWith(resources, "8BPX")), "BadGalvorineFile");
  EXPECT_EQ(readInto(cut), "ReadOffEnd");
  EXPECT_EQ(readInto(FileWith({shortThumbnail})), "ReadOffEnd");
  EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, 5, 5));
}

}  // namespace
}  // namespace gvf
