#include "samples/edit/thumbnail_picture.h"

#include <filesystem>
#include <memory>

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

FileSpec MountedSpec(const std::string& document) {
  const std::filesystem::path path = std::filesystem::absolute(document);
  platform::MountDrive(kDocumentDrive, path.parent_path().string());
  const std::string mounted = std::string{kDocumentDrive, ':', '\\'} + path.filename().string();
  return MakeFileSpec(UnicodeString(mounted).UTF16View(), false);
}

}  // namespace

EditSession::Composite ReadThumbnailPicture(const std::string& document, const std::string& name) {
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
  tiles.ReadRGBA(bounds, picture.rgba.data(), ptrdiff_t{bounds.Width()} * kQuadBytes);
  // The quads hold blue first; the picture wants red first.
  for (size_t at = 0; at < picture.rgba.size(); at += kQuadBytes)
    std::swap(picture.rgba[at], picture.rgba[at + 2]);
  return picture;
}

}  // namespace gvf::edit
