/*
 * Builds a small RGB thumbnail of a document and encodes it as a header followed by a JPEG stream
 * in a memory block. The composite is scaled in the document's own colour space, CMYK or Lab
 * pixels are turned into RGB, and the result is flattened onto white as a one-layer image. Scaling
 * comes before conversion, so the per-pixel colour work touches only thumbnail-sized data. One
 * progress scope passes through compositing, resampling and writing, which must run in that order
 * because their end fractions rise.
 */
#include "jpeg/format/jpeg_thumbnail.h"

#include <algorithm>
#include <memory>

#include "color/spaces/registry.h"
#include "color/values/shared_color.h"
#include "document/layers/pixel_layer.h"
#include "format/file/file_format.h"
#include "format/resources/thumbnail_header.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/transform/channel/channel_resampling.h"
#include "streams/ports/mem_block_port.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

using Teluvar::ColorSpace;
using Teluvar::ImageTile;
using Teluvar::ImageTileArray;
using Teluvar::SpaceClass;

constexpr uint32_t kStreamBuffer = 4096;
// 255 * 257 = 65535, so the full byte range maps exactly onto the full 16-bit range.
constexpr int32_t kByteScale = 257;  // a byte as 16 bits
constexpr int32_t kLabChromaStep = 100;
constexpr int32_t kLabNeutralByte = 128;

// Where the steps end, as fractions of the caller's progress.
constexpr double kCompositeDone = 0.3;
constexpr double kResampleDone = 0.8;

CMYKToRGBConverter cmykConverter;
LabToRGBConverter labConverter;

const ColorSpace* RGBSpace() { return FindColorSpace(ImageMode::kRGB, 8); }

// The composite, scaled into `bounds`, in the document's own space with transparency. Outside the
// composite it is clear white.
ImageTileArray ScaledComposite(const CImage& source, const GRect& bounds,
                               LProgressScope& progress) {
  ImageTileArray composite(source.GetColorSpace());
  {
    // The inner block ends this step before the resampling step opens on the same parent.
    LProgressScope step(&progress, kCompositeDone);
    source.GetComposite(composite, step);
  }
  ImageTileArray scaled(bounds, source.GetColorSpace(), 255, 0, true);
  LProgressScope step(&progress, kResampleDone);
  // An empty composite has nothing to resample, so the array stays as it was filled above.
  if (!composite.GetBounds().IsEmpty())
    ResampleTile(composite, composite.GetBounds(), scaled, bounds, kResampleBicubic, step);
  return scaled;
}

// The same pixels in RGB, or in gray, which an RGB tile reads as RGB.
ImageTileArray InRGBOrGray(ImageTileArray tiles) {
  Teluvar::ImageTileProcessor* converter = nullptr;
  switch (tiles.GetColorSpace()->GetSpaceClass()) {
    case SpaceClass::kCMYK:
      converter = &cmykConverter;
      break;
    case SpaceClass::kLab:
      converter = &labConverter;
      break;
    case SpaceClass::kRGB:
    case SpaceClass::kGray:
      return tiles;
  }
  // This scope has no parent, so the conversion does not move the caller's progress.
  LProgressScope progress;
  // Works in place on the by-value parameter. The results land in channels 0 to 2 while the array
  // is still labelled CMYK or Lab, so they are then moved into an array that is really RGB.
  // Transparency is carried over unconverted, and the old black channel of CMYK is left behind.
  tiles.ProcessTiles(tiles.GetBounds(), *converter, progress);
  ImageTileArray rgb(tiles.GetBounds(), RGBSpace(), 255, 0, true);
  for (const int channel : {0, 1, 2, kTransparencyIndex})
    rgb.SetChannel(tiles.ChannelAt(channel), channel);
  return rgb;
}

// One RGB layer over `bounds` that holds the pixels laid on white.
CImage ThumbnailImage(const ImageTileArray& pixels, const GRect& bounds) {
  Teluvar::StScratchImageTile tile(bounds, RGBSpace(), true);
  pixels.ReadTile(tile, EdgeMode::kFill);
  tile.FlattenAlpha(MatteKind::kWhite);
  CImage thumbnail(bounds.Width(), bounds.Height());
  auto layer = std::make_unique<Teluvar::PixelLayer>(
      &thumbnail, thumbnail.GetColorSpace(), LayerName(), bounds, 255, 255, thumbnail.NewLayerID());
  layer->PutTile(tile);
  thumbnail.AddLayer(std::move(layer));
  return thumbnail;
}

// The header, then the JPEG stream, whose size goes back into the header.
void WriteThumbnailData(CImage& thumbnail, MemBlock& output, CFileFormat& jpeg,
                        LProgressScope& progress) {
  MemBlockPort port(output, true);
  SWriteStream stream(port, ByteOrder::kBigEndian, kStreamBuffer);
  const int64_t headerStart = stream.GetPosition();
  ThumbnailHeader::ForJPEG(thumbnail.GetColumns(), thumbnail.GetRows()).Write(stream);
  const int64_t jpegStart = stream.GetPosition();
  {
    LProgressScope step(&progress, 1.0);
    jpeg.Write(thumbnail, stream, step);
  }
  const int64_t jpegEnd = stream.GetPosition();
  // The JPEG length is known only after encoding, so the field is filled in afterwards. It
  // excludes the header: data from position 100 to 5100 stores 5000. The position then returns to
  // the end, so the stream is not left inside the header.
  stream.SetPosition(headerStart + ThumbnailHeader::kJPEGSizeOffset);
  stream.WriteInt32(static_cast<int32_t>(jpegEnd - jpegStart));
  stream.SetPosition(jpegEnd);
  stream.Flush(true);
}

}  // namespace

GRect ThumbnailBounds(int32_t columns, int32_t rows) {
  const int64_t longer = std::max(columns, rows);
  // Small images keep their size and are never enlarged; a zero side becomes 1.
  if (longer <= kThumbnailSide) return {0, 0, std::max(columns, 1), std::max(rows, 1)};
  // Multiplies in 64 bits before dividing, so large sides cannot overflow. The division rounds
  // down: with a longer side of four times kThumbnailSide, a 3-pixel side gives 3 / 4 = 0, which
  // is raised to 1.
  const auto side = [&](int64_t length) {
    return static_cast<int32_t>(std::max<int64_t>(length * kThumbnailSide / longer, 1));
  };
  return {0, 0, side(columns), side(rows)};
}

template <class Pixel>
bool ToRGBConverter<Pixel>::Process(ImageTile& tile) {
  const GRect& bounds = tile.GetBounds();
  uint8_t* planes[Pixel::kPlanes];
  for (int plane = 0; plane < Pixel::kPlanes; ++plane) planes[plane] = tile.GetPlane(plane);
  SharedColor color;
  for (int32_t row = 0; row < bounds.Height(); ++row) {
    // Rows are stepped by GetRowBytes, which may exceed the width; one offset serves all planes.
    const ptrdiff_t rowStart = row * tile.GetRowBytes();
    for (ptrdiff_t at = rowStart; at < rowStart + bounds.Width(); ++at) {
      uint8_t bytes[Pixel::kPlanes];
      // All inputs of the pixel are copied first, because the RGB result overwrites the first
      // three planes.
      for (int plane = 0; plane < Pixel::kPlanes; ++plane) bytes[plane] = planes[plane][at];
      Pixel::SetColor(color, bytes);
      const auto rgb = color.GetRGB8();
      for (int plane = 0; plane < 3; ++plane) planes[plane][at] = rgb[static_cast<size_t>(plane)];
    }
  }
  return true;
}

// The template body is defined in this source file, so a further pixel type needs its own
// instantiation here.
template class ToRGBConverter<CMYKPixel>;
template class ToRGBConverter<LabPixel>;

void CMYKPixel::SetColor(SharedColor& color, const uint8_t (&bytes)[kPlanes]) {
  color.SetFromEngineRecord(ColorRecord(ColorRecordSpace::kCMYK, bytes[0] * kByteScale,
                                        bytes[1] * kByteScale, bytes[2] * kByteScale,
                                        bytes[3] * kByteScale));
}

// The inverse of SharedColor::GetLab8: the least lightness that gives the byte back.
void LabPixel::SetColor(SharedColor& color, const uint8_t (&bytes)[kPlanes]) {
  // Byte 128 is neutral and gives 0; byte 0 gives -12800 and byte 255 gives 12700.
  const auto chroma = [](uint8_t byte) { return (byte - kLabNeutralByte) * kLabChromaStep; };
  // Adding 254 before dividing by 255 rounds up. Byte 0 still gives 0, and byte 255 gives exactly
  // kFullPercent.
  color.SetColor(ColorRecord(ColorRecordSpace::kLab, (bytes[0] * kFullPercent + 254) / 255,
                             chroma(bytes[1]), chroma(bytes[2])));
}

// Replaces whatever `output` held before any other work starts. The returned image is the
// flattened RGB one handed to the encoder, not a decoded copy of the JPEG.
CImage MakeJPEGThumbnail(const CImage& source, MemBlock& output, CFileFormat& jpeg,
                         LProgressScope& progress) {
  output = NewMemBlock();
  const GRect bounds = ThumbnailBounds(source.GetColumns(), source.GetRows());
  CImage thumbnail = ThumbnailImage(InRGBOrGray(ScaledComposite(source, bounds, progress)), bounds);
  WriteThumbnailData(thumbnail, output, jpeg, progress);
  return thumbnail;
}

}  // namespace gvf
