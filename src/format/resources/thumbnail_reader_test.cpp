#include "format/resources/thumbnail_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "format/file/file_header.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/thumbnail_header.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/files/file_spec.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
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

// A thumbnail resource of `format` over the raw coding of the picture.
ImageResourceData ThumbnailData(const Pixels& pixels, uint32_t format = 1) {
  CImage picture(kColumns, kRows);
  Teluvar::PixelLayer& layer = AddPixelLayer(picture, picture.GetBounds());
  for (int channel = 0; channel < 3; ++channel) {
    std::vector<uint8_t> plane;
    for (const auto& pixel : pixels) plane.push_back(pixel[static_cast<size_t>(channel)]);
    layer.WriteTileRect(picture.GetBounds(), channel, plane.data(), kColumns, 1);
  }
  const std::vector<uint8_t> bytes = WrittenBytes([&](SWriteStream& stream) {
    ThumbnailHeader header = ThumbnailHeader::ForJPEG(kColumns, kRows);
    header.format = format;
    header.Write(stream);
    RawRGBFormat raw;
    LProgressScope progress;
    raw.Write(picture, stream, progress);
  });
  return ImageResourceData(bytes);
}

// The start of a layered file: its header, colour-mode data and resources, and nothing else.
std::vector<uint8_t> FileWith(const ImageResourceSet& resources,
                              uint32_t signature = FileHeader::kSignature) {
  FileHeader header;
  header.signature = signature;
  header.channels = 3;
  header.rows = 500;
  header.columns = 500;
  const std::vector<uint8_t> section = WrittenBytes([&](SWriteStream& stream) {
    LProgressScope progress;
    resources.WriteSection(stream, progress);
  });
  ByteBuilder file;
  file.Append(WrittenBytes([&](SWriteStream& stream) { header.Write(stream); }));
  file.U32(4).U32(0x01020304);       // colour-mode data, skipped
  if (section.empty()) file.U32(0);  // an empty set writes not even its length
  return file.Append(section).Bytes();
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
  struct Case {
    const char* name;
    bool newer;
    bool older;
    Pixels expected;
  };
  const Case cases[] = {
      {"newer only", true, false, kPicture},
      {"both", true, true, kPicture},
      {"older only", false, true, kPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageResourceSet resources;
    resources.SetResource(ResourceID::kResolution, kEditorSignature, ImageResourceData());
    if (c.newer)
      resources.SetResource(ResourceID::kThumbnail, kEditorSignature, ThumbnailData(kPicture));
    // The older resource holds its colours blue first, so a reader that took it for the newer
    // one would show them exchanged.
    if (c.older)
      resources.SetResource(ResourceID::kOldThumbnail, kEditorSignature,
                            ThumbnailData(c.newer ? other : Swapped(kPicture)));
    const Teluvar::ImageTileArray tiles = Read(FileWith(resources));
    EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, kColumns, kRows));
    EXPECT_EQ(PixelsOf(tiles), c.expected);
  }
}

TEST_F(ThumbnailReader, AFileWithoutAJPEGThumbnailEndsSilently) {
  ImageResourceSet none;
  none.SetResource(ResourceID::kResolution, kEditorSignature, ImageResourceData());
  ImageResourceSet notJPEG;
  notJPEG.SetResource(ResourceID::kThumbnail, kEditorSignature, ThumbnailData(kPicture, 0));
  for (const ImageResourceSet& resources : {ImageResourceSet(), none, notJPEG})
    EXPECT_THROW(Read(FileWith(resources)), Quellmark::SilentException);
}

TEST_F(ThumbnailReader, RefusesWhatIsNotALayeredFileAndLeavesTheDestination) {
  ImageResourceSet resources;
  resources.SetResource(ResourceID::kThumbnail, kEditorSignature, ThumbnailData(kPicture));
  std::vector<uint8_t> cut = FileWith(resources);
  cut.resize(cut.size() - 20);

  Teluvar::ImageTileArray tiles(GRect(0, 0, 5, 5), Teluvar::RGBColorSpace::Instance(), 7, 255,
                                true);
  RawRGBFormat raw;
  const auto readInto = [&](const std::vector<uint8_t>& file) {
    drive_.Write("doc.gvf", std::string(file.begin(), file.end()));
    ReadGVFThumbnail(MakeFileSpec(drive_.Path(u"doc.gvf"), false), tiles, raw);
  };
  EXPECT_THROW(readInto(FileWith(resources, FourCC("8BPX"))), Quellmark::OperationFailedException);
  EXPECT_THROW(readInto(cut), Quellmark::StringException);
  EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, 5, 5));
}

}  // namespace
}  // namespace gvf
