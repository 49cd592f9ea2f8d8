/*
 * Decodes the input as a thumbnail resource and checks the picture against the JPEG frame that the
 * decoder reports. A refusal by either of the two exceptions ends the run quietly, while a picture
 * of another colour space or size aborts.
 */
#include <cstdlib>

#include "color/spaces/registry.h"
#include "format/file/file_format.h"
#include "format/resources/thumbnail_reader.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"

namespace gvf::fuzz {

void ReadThumbnail(Input input) {
  // An input without a frame header has area 0 and goes on to the reader.
  if (JPEGFrameArea(input) > kLargestJPEGArea) return;
  const auto port = NewReadOnlyStaticRamFile(input.data(), static_cast<uint32_t>(input.size()));
  SReadStream stream(*port);
  const std::unique_ptr<CFileFormat> jpeg = GetThumbnailService()->NewThumbnailFormat();
  // Kept for the check at the end, which compares colour spaces by address.
  const Teluvar::ColorSpace* rgb = FindColorSpace(ImageMode::kRGB, 8);
  Teluvar::ImageTileArray tiles(rgb);
  try {
    ReadGVFThumbnail(stream, tiles, *jpeg);
  } catch (const Quellmark::SilentException&) {
    return;  // no thumbnail
  } catch (const Quellmark::StringException&) {
    return;  // refused
  }
  // A picture that is read is RGB, of its JPEG frame's size.
  if (tiles.GetColorSpace() != rgb ||
      tiles.GetBounds() != GRect(0, 0, jpeg->GetColumns(), jpeg->GetRows()))
    std::abort();
}

}  // namespace gvf::fuzz
