/*
 * Checks the size arithmetic of thumbnails, then the picture, then the finished resource. The
 * first fixture paints documents with flat coloured layers and hands MakeJPEGThumbnail a raw
 * format, so that pixels compare without JPEG loss. The second goes through the service with real
 * JPEG, puts the resource into a small layered file on a scratch drive and reads it back, so its
 * colours are compared within a tolerance. The last test alters the JPEG frame inside a resource
 * and expects the read to fail.
 */
#include "jpeg/format/jpeg_thumbnail.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "format/resources/thumbnail_header.h"
#include "format/resources/thumbnail_reader.h"
#include "format/resources/thumbnail_service.h"
#include "jpeg/format/jpeg_format.h"
#include "pixels/storage/tile/image_tile.h"
#include "streams/files/file_spec.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/raw_rgb_format.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

using RGB = std::array<int, 3>;

// Division rounds down, then a side of zero is raised to 1: 333 × 128 / 1000 = 42.6 gives 42, and
// 1 × 128 / 129 = 0.99 gives 1. A picture of 100 by 50 fits and is not enlarged.
TEST(ThumbnailBounds, ScaleTheLongerSideTo128AndKeepAtLeastOnePixel) {
  struct Case {
    int32_t columns, rows, width, height;
  };
  const Case cases[] = {
      {1000, 500, 128, 64}, {500, 1000, 64, 128}, {100, 50, 100, 50},   {3000, 1, 128, 1},
      {1000, 333, 128, 42}, {161, 161, 128, 128}, {128, 128, 128, 128}, {129, 1, 128, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThumbnailBounds(c.columns, c.rows), GRect(0, 0, c.width, c.height))
        << c.columns << " x " << c.rows;
  }
}

// The picture of a thumbnail resource whose stream the raw format wrote.
struct Thumbnail {
  ThumbnailHeader header;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> planes;

  // The planes stand one after another, so the same offset is taken in each: at 128 by 42 the area
  // is 5376, and pixel (2, 2) lies at 258, 5634 and 11010.
  RGB At(int32_t x, int32_t y) const {
    const size_t area = static_cast<size_t>(width) * height;
    const size_t at = static_cast<size_t>(y) * width + x;
    return {planes[at], planes[area + at], planes[2 * area + at]};
  }
};

// The raw stream follows the resource header: two 32-bit sides, then the planes to the end. Each
// read moves the stream on, so their order must match the writer's.
Thumbnail ReadThumbnail(const MemBlock& data) {
  ByteSource source(BytesOf(data));
  Thumbnail thumbnail;
  thumbnail.header = ThumbnailHeader::Read(source.Stream());
  thumbnail.width = source.Stream().ReadInt32();
  thumbnail.height = source.Stream().ReadInt32();
  thumbnail.planes = source.Stream().ReadBytes(source.Stream().BytesLeft());
  return thumbnail;
}

class ThumbnailMaker : public DocumentTest {
 protected:
  // Fills `rect` of a new layer on top with the colour in the document's space.
  static void AddColor(CImage& image, const GRect& rect, const SharedColor& color) {
    Teluvar::PixelLayer& layer = AddPixelLayer(image, rect);
    // Converting the colour once, to a single pixel in the document's space, gives one byte for
    // each plane. The loop repeats that byte over the rectangle, so one call serves RGB, CMYK, Lab
    // and gray documents.
    const Teluvar::PixelImageTile pixel(color, image.GetColorSpace(), false);
    for (int channel = 0; channel < pixel.GetPlaneCount(); ++channel) {
      const std::vector<uint8_t> plane(static_cast<size_t>(rect.Width()) * rect.Height(),
                                       pixel.GetColorBytes()[static_cast<size_t>(channel)]);
      layer.WriteTileRect(rect, channel, plane.data(), rect.Width(), 1);
    }
  }

  // The output starts with three stale bytes, so a maker that appended to them would spoil the
  // header read below. The count of writes must come to 1, so a test that calls this again first
  // sets it back to 0.
  Thumbnail Make(const CImage& image) {
    MemBlock data = NewMemBlockFromBytes(3, "old");
    LProgressScope progress;
    const CImage picture = MakeJPEGThumbnail(image, data, raw_, progress);
    EXPECT_EQ(raw_.writes, 1);
    const Thumbnail thumbnail = ReadThumbnail(data);
    EXPECT_EQ(picture.GetBounds(), GRect(0, 0, thumbnail.width, thumbnail.height));
    EXPECT_EQ(picture.GetLayerCount(), 1);
    return thumbnail;
  }

  RawRGBFormat raw_;
};

void ExpectNear(const RGB& actual, const RGB& expected, int tolerance) {
  for (size_t i = 0; i < 3; ++i)
    EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance)
        << "channel " << i << ": " << actual[i] << " for " << expected[i];
}

// At this scale the blue block lands near columns 51 to 77 and rows 13 to 29, so (64, 21) is well
// inside it and (2, 2) well outside, and both can be compared exactly.
TEST_F(ThumbnailMaker, WritesTheHeaderAndTheStreamOfTheScaledPicture) {
  CImage image(1000, 333);
  AddColor(image, image.GetBounds(), SharedColor(255, 255, 255));
  AddColor(image, GRect(400, 100, 600, 233), SharedColor(0, 0, 255));
  const Thumbnail thumbnail = Make(image);

  EXPECT_EQ(thumbnail.header.format, ThumbnailHeader::kJPEGFormat);
  EXPECT_EQ(thumbnail.header.width, 128);
  EXPECT_EQ(thumbnail.header.height, 42);
  EXPECT_EQ(thumbnail.header.rowBytes, 384);
  EXPECT_EQ(thumbnail.header.totalSize, 384 * 42);
  EXPECT_EQ(thumbnail.header.jpegSize, 8 + 128 * 42 * 3);
  EXPECT_EQ(thumbnail.header.bitsPerPixel, 24);
  EXPECT_EQ(thumbnail.header.planes, 1);
  ASSERT_EQ(thumbnail.width, 128);
  ASSERT_EQ(thumbnail.height, 42);
  EXPECT_EQ(thumbnail.At(2, 2), (RGB{255, 255, 255}));
  EXPECT_EQ(thumbnail.At(64, 21), (RGB{0, 0, 255}));
  // Rows are counted in multiples of four bytes: 5 pixels take 15 bytes, rounded up to 16, while
  // the 384 above needs no padding.
  EXPECT_EQ(ThumbnailHeader::ForJPEG(5, 1).rowBytes, 16);
}

TEST_F(ThumbnailMaker, WhiteStaysWhiteAndRedStaysRedInEverySpace) {
  // Red as each space holds it. The built-in conversion into Lab keeps only the luminance, so
  // there red is given as Lab.
  const SharedColor red(255, 0, 0);
  const SharedColor labRed(ColorRecordSpace::kLab, 5324, 8009, 6720, 0);
  const std::pair<const Teluvar::ColorSpace*, SharedColor> spaces[] = {
      {Teluvar::RGBColorSpace::Instance(), red},
      {Teluvar::CMYKColorSpace::Instance(), red.GetConvertedCopy(ColorRecordSpace::kCMYK)},
      {Teluvar::LabColorSpace::Instance(), labRed}};
  for (const auto& [space, color] : spaces) {
    SCOPED_TRACE(static_cast<int>(space->GetSpaceClass()));
    CImage image(161, 161, space);
    AddColor(image, image.GetBounds(), SharedColor(255, 255, 255));
    // Row 80 of 161 falls near row 64 of 128, so rows 10 and 120 below are far from the edge
    // between the colours.
    AddColor(image, GRect(0, 80, 161, 161), color);
    raw_.writes = 0;
    const Thumbnail thumbnail = Make(image);
    ASSERT_EQ(thumbnail.width, 128);
    ASSERT_EQ(thumbnail.height, 128);
    ExpectNear(thumbnail.At(64, 10), {255, 255, 255}, 0);
    // Within what a byte of each plane can hold; the colours' own conversion says what red is.
    const auto [r, g, b] = color.GetRGB8();
    ExpectNear(thumbnail.At(64, 120), {r, g, b}, 2);
    // The expected values come from the colours' own conversion, which the thumbnail uses too, so
    // these two checks make sure that they are red at all; a gray on both sides would otherwise
    // pass.
    EXPECT_GT(r, 200);
    EXPECT_LT(std::max(g, b), 30);
  }
}

TEST_F(ThumbnailMaker, LaysTransparencyOnWhiteAndShowsGrayInRGB) {
  CImage image(60, 40, Teluvar::GrayColorSpace::Instance());
  // The layer covers the left half only, and the picture fits without scaling: (10, 20) shows the
  // gray, with three equal channels, and (50, 20) has no layer over it and shows the white ground.
  AddColor(image, GRect(0, 0, 30, 40), SharedColor(ColorRecordSpace::kGray, 7500, 0, 0, 0));
  const Thumbnail thumbnail = Make(image);
  ASSERT_EQ(thumbnail.width, 60);
  ASSERT_EQ(thumbnail.height, 40);
  const RGB dark = thumbnail.At(10, 20);
  EXPECT_EQ(dark[0], dark[1]);
  EXPECT_EQ(dark[1], dark[2]);
  EXPECT_LT(dark[0], 100);
  EXPECT_EQ(thumbnail.At(50, 20), (RGB{255, 255, 255}));
}

// --- Through the JPEG format, and back through the layered format's reader

class JPEGThumbnail : public ThumbnailMaker {
 protected:
  // The thumbnail resource of the image, made through the service that the core hands in.
  static std::vector<uint8_t> MakeResource(CImage& image) {
    const ThumbnailService* service = GetThumbnailService();
    EXPECT_NE(service, nullptr);
    MemBlock data;
    LProgressScope progress;
    service->MakeThumbnail(data, image, progress, *service->NewThumbnailFormat());
    return BytesOf(data);
  }

  // What the reader finds in a layered file with these resources, read into `tiles`.
  void ReadBack(const std::vector<fixture::Resource>& resources, Teluvar::ImageTileArray& tiles) {
    // The file's own picture is 2 by 2, so tiles of 128 by 42 can only have come from the
    // resource.
    fixture::File file(fixture::kRGB, 2, 2);
    file.resources = resources;
    file.merged.assign(3, fixture::Plane(4, 255));
    const std::vector<uint8_t> bytes = file.Build();
    drive_.Write("doc.gvf", std::string(bytes.begin(), bytes.end()));
    ReadGVFThumbnail(MakeFileSpec(drive_.Path(u"doc.gvf"), false), tiles,
                     *GetThumbnailService()->NewThumbnailFormat());
  }
  Teluvar::ImageTileArray ReadBack(const std::vector<fixture::Resource>& resources) {
    Teluvar::ImageTileArray tiles(Teluvar::RGBColorSpace::Instance());
    ReadBack(resources, tiles);
    return tiles;
  }

  static RGB At(const Teluvar::ImageTileArray& tiles, int32_t x, int32_t y) {
    RGB rgb;
    for (int channel = 0; channel < 3; ++channel) {
      uint8_t byte = 0;
      tiles.ReadChannelPixels(GRect(x, y, x + 1, y + 1), &byte, 1, 1, channel);
      rgb[static_cast<size_t>(channel)] = byte;
    }
    return rgb;
  }

  StScratchDrive drive_;
};

TEST_F(JPEGThumbnail, ReadsBackAtTheThumbnailsSize) {
  struct Case {
    int32_t columns, rows, width, height;
  };
  for (const Case c : {Case{1000, 333, 128, 42}, Case{161, 161, 128, 128}}) {
    SCOPED_TRACE(c.columns);
    CImage image(c.columns, c.rows);
    image.SetResolution(300, 150);
    AddColor(image, image.GetBounds(), SharedColor(255, 255, 255));
    AddColor(image, GRect(0, c.rows / 2, c.columns, c.rows), SharedColor(255, 0, 0));
    const std::vector<uint8_t> data = MakeResource(image);

    ByteSource source(data);
    const ThumbnailHeader header = ThumbnailHeader::Read(source.Stream());
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.jpegSize, std::ssize(data) - ThumbnailHeader::kSize);
    // A JPEG stream, and the JFIF segment first, of no unit and densities 100 and 100 whatever
    // the document's resolution.
    EXPECT_EQ((std::vector<uint8_t>(data.begin() + 28, data.begin() + 48)),
              (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                    0,    1,    2,    0,    0,    100,  0,   100, 0,   0}));
    // Sequential, at quality 60, which its quality block tells.
    const std::unique_ptr<FilePort> port =
        NewReadOnlyStaticRamFile(data.data() + ThumbnailHeader::kSize, header.jpegSize);
    SReadStream stream(*port);
    CJPEGFormat stored;
    stored.SetStreamAndReadHeader(stream);
    EXPECT_EQ(stored.GetStoredQuality(), 60);
    EXPECT_NE(stored.GetCodingMode(), JPEGCodingMode::kProgressive);
    EXPECT_EQ(stored.GetComponents(), 3);

    const Teluvar::ImageTileArray tiles = ReadBack({{1036, data}});
    EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, c.width, c.height));
    // JPEG is lossy, so white may be off by 3 and red by 12. The rows lie near the top and the
    // bottom, away from the blocks that hold the edge between the colours.
    ExpectNear(At(tiles, c.width / 2, 2), {255, 255, 255}, 3);
    ExpectNear(At(tiles, c.width / 2, c.height - 3), {255, 0, 0}, 12);
  }
}

// The same bytes are stored under two resource numbers, so only the reader's treatment differs:
// the red half reads back as blue from 1033, while white looks alike both ways. The height is 200
// × 128 / 300 = 85.3, cut to 85.
TEST_F(JPEGThumbnail, TheOlderResourceComesBackWithRedAndBlueExchanged) {
  CImage image(300, 200, Teluvar::CMYKColorSpace::Instance());
  AddColor(image, image.GetBounds(),
           SharedColor(255, 255, 255).GetConvertedCopy(ColorRecordSpace::kCMYK));
  AddColor(image, GRect(0, 100, 300, 200),
           SharedColor(255, 0, 0).GetConvertedCopy(ColorRecordSpace::kCMYK));
  const std::vector<uint8_t> data = MakeResource(image);
  const Teluvar::ImageTileArray newer = ReadBack({{1036, data}});
  const Teluvar::ImageTileArray older = ReadBack({{1033, data}});
  ASSERT_EQ(older.GetBounds(), GRect(0, 0, 128, 85));
  ExpectNear(At(newer, 64, 3), {255, 255, 255}, 3);
  ExpectNear(At(newer, 64, 80), {255, 0, 0}, 12);
  ExpectNear(At(older, 64, 3), {255, 255, 255}, 3);
  ExpectNear(At(older, 64, 80), {0, 0, 255}, 12);
}

// The reader does not bound the frame itself: the JPEG format refuses a side it cannot hold, and
// the codec gives memory only to the blocks the data codes, so a frame that the data does not fill
// fails at the data's end, at once and in little memory.
TEST_F(JPEGThumbnail, AFrameLargerThanItsDataIsRefusedAtOnce) {
  CImage image(40, 30);
  AddColor(image, image.GetBounds(), SharedColor(255, 0, 0));
  const std::vector<uint8_t> data = MakeResource(image);
  // Copies the resource and makes its JPEG frame claim a square of `side`, with `marker` as its
  // kind; the coded data stays that of 40 by 30 pixels. After the marker come two bytes of length
  // and one of precision, then the height at 5 and the width at 7, high byte first: 30000 is
  // 0x7530, stored as 0x75, 0x30.
  const auto withFrame = [&](uint8_t marker, uint16_t side) {
    std::vector<uint8_t> claimed = data;
    for (size_t at = ThumbnailHeader::kSize; at + 9 < claimed.size(); ++at) {
      if (claimed[at] != 0xFF || claimed[at + 1] != 0xC0) continue;
      claimed[at + 1] = marker;
      for (const size_t field : {at + 5, at + 7}) {
        claimed[field] = static_cast<uint8_t>(side >> 8);
        claimed[field + 1] = static_cast<uint8_t>(side);
      }
      return claimed;
    }
    ADD_FAILURE() << "no frame header";
    return claimed;
  };
  struct Case {
    uint8_t marker;
    uint16_t side;
    const char* failure;
  };
  // A side of 30000 is still accepted, so those cases get as far as the data and fail there, once
  // as a baseline frame (0xC0) and once as a progressive one (0xC2); 30001 is turned away for its
  // size.
  const Case cases[] = {
      {0xC0, 30000, "JPEGCompressionError"},
      {0xC2, 30000, "JPEGCompressionError"},
      {0xC0, 30001, "ImageTooLarge"},
  };
  // The tiles have bounds of their own before the first read and serve every case: a failed read
  // must not replace them, which the bounds show after each.
  Teluvar::ImageTileArray tiles(GRect(0, 0, 5, 5), Teluvar::RGBColorSpace::Instance(), 7, 255,
                                true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    EXPECT_EQ(FailureOf([&] {
                ReadBack({{1036, withFrame(c.marker, c.side)}}, tiles);
              }),
              c.failure);
    EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, 5, 5));
  }
}

}  // namespace
}  // namespace gvf
