// The writing of a JPEG stream: of a document's bottom layer, whose raw rows go into a buffer
// first, so that an encode that needs them twice can read them again; or of a picture that hands
// its rows over band by band, and again when they are needed twice.

#include <algorithm>
#include <array>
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
#include "pixels/storage/grid/tile_grid.h"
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

// A band is at least this many times the margins that its blur reads, so that they stay a small
// part of the work.
constexpr int64_t kMarginShare = 4;

// The rows of a banded write, a band of whole rows at a time, on the tile grid of the picture. A
// band blurs as the whole picture does when it is read with the blur's margin above and below:
// its rows then see what they see in the whole picture, and the picture's top and bottom rows
// repeat beyond it as they do there.
class BandFeed {
 public:
  BandFeed(const JPEGBandSource& source, int32_t columns, int32_t rows, float radius,
           const TiledChannel* mask, GPoint maskOrigin)
      : source_(source),
        columns_(columns),
        rows_(rows),
        radius_(radius),
        margin_(radius > 0 ? GaussianBlurMargin(radius) : 0),
        bandRows_(BandRows(margin_)),
        mask_(mask),
        maskOrigin_(maskOrigin) {}

  // Interleaved, with the mask's byte after the colours when zoned.
  void ReadRow(int32_t row, uint8_t* pixels) {
    if (row < band_.top || row >= band_.bottom) Fill(row);
    const size_t area = static_cast<size_t>(band_.Area());
    const uint8_t* colors = &colors_[static_cast<size_t>(row - band_.top) * columns_];
    const int32_t pixelBytes = kColorComponents + (mask_ != nullptr ? 1 : 0);
    for (int32_t channel = 0; channel < kColorComponents; ++channel) {
      const uint8_t* plane = colors + area * channel;
      for (int32_t x = 0; x < columns_; ++x) pixels[x * pixelBytes + channel] = plane[x];
    }
    if (mask_ != nullptr)
      mask_->ReadPixelsStrided(GRect(0, row, columns_, row + 1) - maskOrigin_, pixels + kMaskByte,
                               int64_t{pixelBytes} * columns_, pixelBytes, EdgeMode::kFill, 0);
  }

 private:
  static int32_t BandRows(int32_t margin) {
    const int64_t least = std::max<int64_t>(1, kMarginShare * 2 * margin);
    return static_cast<int32_t>((least + kTileSize - 1) / kTileSize * kTileSize);
  }

  // The band that holds `row`.
  void Fill(int32_t row) {
    const int32_t top = row / bandRows_ * bandRows_;
    band_ = GRect(0, top, columns_,
                  static_cast<int32_t>(std::min<int64_t>(rows_, int64_t{top} + bandRows_)));
    colors_.resize(static_cast<size_t>(band_.Area()) * kColorComponents);
    if (margin_ == 0) {
      source_(band_, Planes(colors_, band_));
      return;
    }
    const GRect read(
        0, std::max(0, band_.top - margin_), columns_,
        static_cast<int32_t>(std::min<int64_t>(rows_, int64_t{band_.bottom} + margin_)));
    grown_.resize(static_cast<size_t>(read.Area()) * kColorComponents);
    const auto planes = Planes(grown_, read);
    source_(read, planes);
    // Progress goes with the rows that the encode takes.
    LProgressScope ignored;
    for (int32_t channel = 0; channel < kColorComponents; ++channel) {
      TiledChannel source(read, 0);
      source.WritePlane(read, planes[channel], columns_);
      TiledChannel blurred = source;
      GaussianBlurChannel(source, radius_, band_, blurred, ignored);
      blurred.ReadPlane(band_, &colors_[static_cast<size_t>(band_.Area()) * channel], columns_);
    }
  }

  static std::array<uint8_t*, kColorComponents> Planes(std::vector<uint8_t>& bytes,
                                                       const GRect& rect) {
    const size_t area = static_cast<size_t>(rect.Area());
    return {bytes.data(), bytes.data() + area, bytes.data() + area * 2};
  }

  const JPEGBandSource& source_;
  int32_t columns_;
  int32_t rows_;
  float radius_;
  int32_t margin_;
  int32_t bandRows_;
  const TiledChannel* mask_;
  GPoint maskOrigin_;
  GRect band_;
  std::vector<uint8_t> colors_;  // the band's planes
  std::vector<uint8_t> grown_;   // those of the band and its margins, before the blur
};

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
  Compress(&rawReader, output, [&] { JPEGEncodeRawRows(*codec_, *firstPorts_, progress); });
  progress.SetProgress(1.0);
}

void CJPEGFormat::WriteBands(int32_t columns, int32_t rows, const JPEGBandSource& source,
                             SWriteStream& output, LProgressScope& progress) {
  SetDimensions(rows, columns, 8);
  BandFeed feed(source, columns, rows, blurAmount_, zoned_ ? &zonedMask_ : nullptr,
                GPoint(zonedRect_.left, zonedRect_.top));
  Compress(nullptr, output, [&] {
    JPEGEncodeRows(
        *codec_, [&](int32_t row, uint8_t* pixels) { feed.ReadRow(row, pixels); }, progress);
  });
  progress.SetProgress(1.0);
}

void CJPEGFormat::Compress(SReadStream* raw, SWriteStream& output,
                           const std::function<void()>& encode) {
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
    StartEncoder(raw, output);
    codec_->savedMarkers = MakeMarkerNodes();
    JPEGStartCompress(*codec_);
    encode();
  } catch (const JPEGFailure& failure) {
    release();
    RethrowAsFormatFailure(failure);
  } catch (...) {
    release();
    throw;
  }
  release();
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

void CJPEGFormat::StartEncoder(SReadStream* raw, SWriteStream& output) {
  codec_ = JPEGNewCodec();
  if (!codec_) throw std::bad_alloc();
  firstPorts_ = std::make_unique<JPEGPortPair>();
  firstPorts_->reader = raw;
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

// A buffered encode codes every pass from the coefficients it keeps, and so does an optimised
// sequential one from the blocks of its counting pass; only a frame too large to keep wants the
// rows twice. The second feed must give the pixels that the tables were counted from; dithered
// pixels do, as they take their noise by place.
void JPEGEncodeRows(JPEGCodec& c, const JPEGRowReader& readRow, LProgressScope& progress) {
  const bool rowsTwice = c.twoPass != 0 && !c.buffered && c.keptBlocks.data() == nullptr;
  int status = 0;
  for (int pass = 0; pass < 2 && status != kEncodeDone; ++pass) {
    const bool reports = !rowsTwice || pass > 0;
    for (int32_t row = 0; row < c.height && status != kEncodeDone; ++row) {
      readRow(row, c.rowBuffer.data());
      status = JPEGWriteRow(c);
      if (reports) progress.SetProgress(std::min(1.0, static_cast<double>(row + 1) / c.height));
    }
  }
  // A stream without its end is no success.
  if (status != kEncodeDone) ThrowJPEGCompressionError();
}

void JPEGEncodeRawRows(JPEGCodec& c, JPEGPortPair& raw, LProgressScope& progress) {
  const int64_t rowBytes = c.inputRowBytes;
  const int64_t start = JPEGPortTell(raw);
  int32_t feeds = 0;
  JPEGEncodeRows(
      c,
      [&](int32_t row, uint8_t* pixels) {
        if (row == 0 && feeds++ > 0 && JPEGPortSeek(raw, start) != 0) ThrowJPEGCompressionError();
        if (JPEGPortRead(pixels, 1, rowBytes, raw) != rowBytes) ThrowJPEGCompressionError();
      },
      progress);
}

}  // namespace gvf
