#include "format/resources/thumbnail_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "document/image/image.h"
#include "format/file/file_format.h"
#include "format/file/file_header.h"
#include "format/format_errors.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/thumbnail_header.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/files/file_port_win.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

constexpr uint32_t kStreamBuffer = 4096;
constexpr int32_t kQuadBytes = 4;

struct ThumbnailResource {
  ImageResourceData data;
  bool blueFirst;
};

// Past the header and the colour-mode data, to the resource section, which is read whole.
ImageResourceSet ReadResourceSection(SReadStream& stream) {
  if (stream.ReadUInt32() != FileHeader::kSignature) ThrowBadGalvorineFile();
  stream.Skip(FileHeader::kSize - kLengthSize);
  const uint32_t colorModeLength = stream.ReadUInt32();
  stream.RequireBytes(colorModeLength);
  stream.Skip(colorModeLength);
  const uint32_t resourceLength = stream.ReadUInt32();
  stream.RequireBytes(resourceLength);
  return ImageResourceSet(resourceLength, stream, nullptr);
}

ThumbnailResource FindThumbnail(const ImageResourceSet& resources) {
  if (resources.HasResource(ResourceID::kThumbnail))
    return {resources.GetResource(ResourceID::kThumbnail), false};
  if (resources.HasResource(ResourceID::kOldThumbnail))
    return {resources.GetResource(ResourceID::kOldThumbnail), true};
  throw Quellmark::SilentException();
}

// The document's composite, the JPEG stream read from where the stream stands.
Teluvar::ImageTileArray DecodeJPEG(SReadStream& stream, CFileFormat& jpeg) {
  jpeg.SetStreamAndReadHeader(stream);
  CImage document(jpeg.GetColumns(), jpeg.GetRows());
  {
    LProgressScope progress;
    jpeg.ReadImage(document, progress);
  }
  Teluvar::ImageTileArray composite(document.GetColorSpace());
  LProgressScope progress;
  document.GetComposite(composite, progress);
  return composite;
}

// Exchanges the first and third colour of every pixel, a scratch block of pixels at a time.
void SwapRedAndBlue(Teluvar::ImageTileArray& tiles) {
  const GRect bounds = tiles.GetBounds();
  if (bounds.IsEmpty()) return;
  const int32_t pieceWidth = std::min(kScratchBlockSize / kQuadBytes, bounds.Width());
  const int32_t pieceRows = kScratchBlockSize / (kQuadBytes * pieceWidth);
  StScratchBuffer scratch(static_cast<uint32_t>(pieceWidth) * kQuadBytes * pieceRows);
  uint8_t* quads = scratch.Data();
  for (int32_t top = bounds.top; top < bounds.bottom; top += pieceRows) {
    const int32_t bottom = std::min(bounds.bottom, top + pieceRows);
    for (int32_t left = bounds.left; left < bounds.right; left += pieceWidth) {
      const GRect piece(left, top, std::min(bounds.right, left + pieceWidth), bottom);
      const ptrdiff_t rowBytes = ptrdiff_t{piece.Width()} * kQuadBytes;
      tiles.ReadRGBA(piece, quads, rowBytes);
      uint8_t* const end = quads + rowBytes * piece.Height();
      for (uint8_t* pixel = quads; pixel != end; pixel += kQuadBytes) std::swap(pixel[0], pixel[2]);
      tiles.WriteRGBA(piece, quads, rowBytes);
    }
  }
}

}  // namespace

void ReadGVFThumbnail(const FileSpec& file, Teluvar::ImageTileArray& destination,
                      CFileFormat& jpeg) {
  const std::unique_ptr<FilePort> port = NewFilePortWin(file, false);
  SReadStream stream(*port, ByteOrder::kBigEndian, kStreamBuffer);
  ReadGVFThumbnail(stream, destination, jpeg);
}

void ReadGVFThumbnail(SReadStream& file, Teluvar::ImageTileArray& destination, CFileFormat& jpeg) {
  const ThumbnailResource thumbnail = FindThumbnail(ReadResourceSection(file));

  StReadImageResource resource(thumbnail.data);
  if (ThumbnailHeader::Read(resource.Stream()).format != ThumbnailHeader::kJPEGFormat)
    throw Quellmark::SilentException();
  Teluvar::ImageTileArray picture = DecodeJPEG(resource.Stream(), jpeg);
  if (thumbnail.blueFirst) SwapRedAndBlue(picture);
  destination = picture;
}

}  // namespace gvf
