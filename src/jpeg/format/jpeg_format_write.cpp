// The writing of a document's bottom layer as a JPEG stream: the raw rows go into a buffer first,
// so that an encode that needs them twice can read them again.

#include <algorithm>
#include <new>
#include <vector>

#include "document/image/image.h"
#include "document/layers/layer_types.h"
#include "document/layers/pixel_layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "jpeg/format/jpeg_quality.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/memory/vm_buffer.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int32_t kColorComponents = 3;
constexpr int kMaskByte = 3;  // where a zoned pixel's mask byte goes
constexpr uint16_t kScanIndexVersion = 100;
constexpr double kPercent = 0.01;

// What JPEGWriteRow answers once the stream is complete.
constexpr int kEncodeDone = -1;

}  // namespace

void CJPEGFormat::SetZonedQuality(const TiledChannel& mask, int32_t floorPercent,
                                  const GRect& rect) {
  zoned_ = true;
  zonedMask_ = mask;
  zonedFloorPercent_ = floorPercent;
  zonedRect_ = rect;
}

void CJPEGFormat::ApplyBlur(const GRect& rect, LProgressScope& progress) {
  RequireNonNull(layer_);
  layer_->SetTiles(GaussianBlurTiles(layer_->GetTiles(), blurAmount_, rect, progress));
}

Teluvar::PixelLayer& CJPEGFormat::BottomRGBLayer(CImage& document) const {
  auto* layer = dynamic_cast<Teluvar::PixelLayer*>(&document.GetLayer(0));
  if (layer == nullptr || layer->GetKind() != LayerKind::kRGB)
    ThrowAssertionFailed("the bottom layer is an RGB pixel layer");
  return *layer;
}

void CJPEGFormat::Write(CImage& document, SWriteStream& output, LProgressScope& progress) {
  image_ = &document;
  layer_ = &BottomRGBLayer(document);
  SetDimensions(document.GetRows(), document.GetColumns(), 8);
  const GRect bounds(0, 0, GetColumns(), GetRows());
  if (blurAmount_ > 0) ApplyBlur(bounds, progress);

  VMBuffer raw;
  const std::unique_ptr<FilePort> rawPort = VMBufferPort::NewWritable(&raw);
  rawPort->SetSize(0);
  WritePixelRows(*rawPort);
  SReadStream rawReader(*rawPort, ByteOrder::kNative);
  // The streams end with this call, so the codec keeps no way to them, whatever happens.
  const auto release = [&] {
    if (codec_ != nullptr) {
      JPEGFreeBuffers(*codec_);
      JPEGFreeMarkers(*codec_);
      codec_->raw = codec_->compressed = nullptr;
    }
    firstPorts_.reset();
    secondPorts_.reset();
  };
  try {
    StartEncoder(rawReader, output);
    codec_->savedMarkers = MakeMarkerNodes();
    JPEGStartCompress(*codec_);
    EncodeRows(progress);
  } catch (const JPEGFailure& failure) {
    release();
    RethrowAsFormatFailure(failure);
  } catch (...) {
    release();
    throw;
  }
  release();
  progress.SetProgress(1.0);
}

void CJPEGFormat::WritePixelRows(FilePort& port) const {
  const int64_t pixelBytes = kColorComponents + (zoned_ ? 1 : 0);
  const int32_t columns = GetColumns();
  const int32_t rows = GetRows();
  const int64_t rowBytes = columns * pixelBytes;
  // A port holds at most 32 bits' worth of bytes.
  if (rowBytes * rows > int64_t{UINT32_MAX}) ThrowJPEGCompressionError();
  SWriteStream stream(port, ByteOrder::kNative);
  const int64_t bandRows = std::max<int64_t>(1, std::max(kBandBytes, rowBytes) / rowBytes);
  std::vector<uint8_t> band(static_cast<size_t>(std::min<int64_t>(bandRows, rows) * rowBytes));
  const GPoint maskOrigin(zonedRect_.left, zonedRect_.top);
  for (int32_t start = 0; start < rows; start += static_cast<int32_t>(bandRows)) {
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(rows, start + bandRows));
    const GRect rect(0, start, columns, end);
    const auto stride = static_cast<ptrdiff_t>(pixelBytes);
    const auto bandRowBytes = static_cast<ptrdiff_t>(rowBytes);
    for (int channel = 0; channel < kColorComponents; ++channel)
      layer_->ReadChannelPixels(rect, channel, band.data() + channel, bandRowBytes, stride,
                                EdgeMode::kFill, 0);
    if (zoned_)
      zonedMask_.ReadPixelsStrided(rect - maskOrigin, band.data() + kMaskByte, bandRowBytes, stride,
                                   EdgeMode::kFill, 0);
    stream.Write((end - start) * rowBytes, band.data());
  }
  stream.Flush(true);
}

void CJPEGFormat::StartEncoder(SReadStream& raw, SWriteStream& output) {
  codec_ = JPEGNewCodec();
  if (!codec_) throw std::bad_alloc();
  firstPorts_ = std::make_unique<JPEGPortPair>();
  firstPorts_->reader = &raw;
  secondPorts_ = std::make_unique<JPEGPortPair>();
  secondPorts_->writer = &output;
  codec_->raw = firstPorts_.get();
  codec_->compressed = secondPorts_.get();
  floorQuality_ = static_cast<int32_t>(zonedFloorPercent_ * kPercent * quality_);
  floorPercentCopy_ = zonedFloorPercent_;
  if (zoned_) codec_->extraChannels = 1;
  ApplyEncoderSettings();
}

void CJPEGFormat::ApplyEncoderSettings() {
  JPEGCodec& c = *codec_;
  c.rawHeader = false;
  c.decoding = false;
  c.transform = kJPEGYCbCr;
  c.scaledTables = true;
  c.elevenBit = true;
  c.maskStrength = static_cast<float>((quality_ - floorQuality_) * kPercent);
  c.width = GetColumns();
  c.height = GetRows();
  c.components = kColorComponents;
  c.scanComponents = kColorComponents;
  JPEGApplyQuality(c, quality_, !zoned_);
  switch (codingMode_) {
    case JPEGCodingMode::kBaseline:
      c.process = kJPEGBaseline;
      break;
    case JPEGCodingMode::kOptimised:
      c.process = kJPEGBaseline;
      c.buffered = false;
      c.twoPass = 1;
      break;
    case JPEGCodingMode::kProgressive:
      c.process = kJPEGProgressive;
      c.twoPass = 1;
      c.buffered = true;
      c.scriptChoice = scanCount_ - 2;
      break;
  }
  c.versionWord = kScanIndexVersion;
}

void CJPEGFormat::EncodeRows(LProgressScope& progress) {
  JPEGEncodeRawRows(*codec_, *firstPorts_, progress);
}

// A buffered encode codes every pass from the coefficients it keeps, and so does an optimised
// sequential one from the blocks of its counting pass; only a frame too large to keep wants the
// rows twice.
void JPEGEncodeRawRows(JPEGCodec& c, JPEGPortPair& raw, LProgressScope& progress) {
  const int64_t rowBytes = c.inputRowBytes;
  const int64_t start = JPEGPortTell(raw);
  const bool rowsTwice = c.twoPass != 0 && !c.buffered && c.keptBlocks.data() == nullptr;
  int status = 0;
  for (int pass = 0; pass < 2 && status != kEncodeDone; ++pass) {
    if (pass > 0 && JPEGPortSeek(raw, start) != 0) ThrowJPEGCompressionError();
    const bool reports = !rowsTwice || pass > 0;
    for (int32_t row = 0; row < c.height && status != kEncodeDone; ++row) {
      if (JPEGPortRead(c.rowBuffer.data(), 1, rowBytes, raw) != rowBytes)
        ThrowJPEGCompressionError();
      status = JPEGWriteRow(c);
      if (reports) progress.SetProgress(std::min(1.0, static_cast<double>(row + 1) / c.height));
    }
  }
  // A stream without its end is no success.
  if (status != kEncodeDone) ThrowJPEGCompressionError();
}

}  // namespace gvf
