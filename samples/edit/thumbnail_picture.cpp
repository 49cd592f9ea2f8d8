/*
 * Reads the thumbnail stored in a written document and returns it as a red-first RGBA picture.
 * ReadThumbnailPicture mounts the document's folder as a drive, decodes the thumbnail into tiles
 * and copies them out as quads. It then swaps blue and red and, if the session supplies a
 * converter, converts the colours row by row in place.
 */
#include "samples/edit/thumbnail_picture.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "color/spaces/registry.h"
#include "format/file/file_format.h"
#include "format/resources/thumbnail_reader.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/errors/exceptions.h"
#include "pixels/storage/array/image_tile_array.h"
#include "platform/files/mount_table.h"
#include "streams/files/file_spec.h"

namespace gvf::edit {
namespace {

// The drive through which the file layer reaches the document's folder.
constexpr char kDocumentDrive = 'E';
constexpr int kQuadBytes = 4;

// For "pics/cat.gvf" this mounts the absolute path of "pics" and returns a spec for "E:\cat.gvf".
// Each call mounts the same drive letter, for the folder of its own document.
FileSpec MountedSpec(const std::string& document) {
  const std::filesystem::path path = std::filesystem::absolute(document);
  platform::MountDrive(kDocumentDrive, path.parent_path().string());
  const std::string mounted = std::string{kDocumentDrive, ':', '\\'} + path.filename().string();
  return MakeFileSpec(UnicodeString(mounted).UTF16View(), false);
}

// A gray or duotone document's thumbnail holds its grays in all three of red, green and blue.
void ConvertToSRGB(EditSession::Composite& picture, host::SRGBConverter& converter) {
  const size_t width = static_cast<size_t>(picture.width);
  std::array<std::vector<uint8_t>, kQuadBytes> planes;
  planes.fill(std::vector<uint8_t>(width));
  std::vector<const uint8_t*> rows;
  // The converter takes its colour planes first and opacity last. With two planes used it gets the
  // first plane, which holds the grays, and the fourth; with four it gets all. The pointers stay
  // valid because the planes are never resized.
  for (int32_t plane = 0; plane + 1 < converter.GetPlanesUsed(); ++plane)
    rows.push_back(planes[plane].data());
  rows.push_back(planes.back().data());
  std::vector<host::SRGBConverter::Pixel> pixels(width);
  for (size_t rowStart = 0; rowStart < picture.rgba.size(); rowStart += width * kQuadBytes) {
    uint8_t* row = &picture.rgba[rowStart];
    for (size_t x = 0; x < width; ++x) {
      for (size_t plane = 0; plane < planes.size(); ++plane)
        planes[plane][x] = row[x * kQuadBytes + plane];
    }
    // The row has been split into planes and the result goes to a separate buffer, so writing it
    // back cannot disturb the input.
    converter.ConvertRow(rows, pixels);
    std::memcpy(row, pixels.data(), width * kQuadBytes);
  }
}

}  // namespace

EditSession::Composite ReadThumbnailPicture(const std::string& document, const std::string& name,
                                            EditSession& session) {
  const ThumbnailService* service = GetThumbnailService();
  if (service == nullptr) throw EditError("The core has no thumbnail maker.");
  const std::unique_ptr<CFileFormat> jpeg = service->NewThumbnailFormat();
  Teluvar::ImageTileArray tiles(FindColorSpace(ImageMode::kRGB, 8));
  try {
    ReadGVFThumbnail(MountedSpec(document), tiles, *jpeg);
  } catch (const Quellmark::SilentException&) {
    throw EditError("The written file " + name + " has no thumbnail.");
  }
  const GRect bounds = tiles.GetBounds();
  EditSession::Composite picture{bounds.Width(), bounds.Height(),
                                 std::vector<uint8_t>(static_cast<size_t>(bounds.Area()) * 4)};
  // The stride is exactly one row of quads, so the rows lie without gaps, as the loops over the
  // buffer expect.
  tiles.ReadRGBA(bounds, picture.rgba.data(), ptrdiff_t{bounds.Width()} * kQuadBytes);
  // The quads hold blue first; the picture wants red first.
  for (size_t at = 0; at < picture.rgba.size(); at += kQuadBytes)
    std::swap(picture.rgba[at], picture.rgba[at + 2]);
  // Comes after the swap, so that the planes reach the converter red first. Without a converter
  // the picture is returned with its colours as read.
  if (std::optional<host::SRGBConverter> converter =
          session.NewSRGBConverter(picture.width, EditSession::DuotoneView::kGrays))
    ConvertToSRGB(picture, *converter);
  return picture;
}

}  // namespace gvf::edit
