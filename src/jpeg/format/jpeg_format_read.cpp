// The JPEG format object: its making, and the reading of a JPEG stream into a document or an array.

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/image/image.h"
#include "document/layers/layer_name.h"
#include "document/layers/pixel_layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "jpeg/format/jpeg_quality.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf {

// --- CMYK rows

namespace {

// The share of the black ink that the conversion lays over each colour, in single precision.
constexpr float kBlackShare = 0.4f;
constexpr int kCMYKBytes = 4;

// A new layer starts white and opaque, until its rows arrive.
constexpr uint8_t kWhite = 255;
constexpr uint8_t kOpaque = 255;

}  // namespace

void ConvertCMYKToRGBRows(uint8_t* pixels, int32_t columns, int32_t rows) {
  const int64_t count = int64_t{columns} * rows;
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* pixel = pixels + i * kCMYKBytes;
    const auto black = static_cast<int32_t>(static_cast<float>(255 - pixel[3]) * kBlackShare);
    for (int channel = 0; channel < 3; ++channel)
      pixel[channel] = static_cast<uint8_t>(255 - std::min(255, (255 - pixel[channel]) + black));
    pixel[3] = static_cast<uint8_t>(black);
  }
}

const CMYKToRGBRowsRoutine CMYKToRGBRowRoutine = ConvertCMYKToRGBRows;

void CallCMYKToRGBRowRoutine(uint8_t* pixels, int32_t columns, int32_t rows) {
  CMYKToRGBRowRoutine(pixels, columns, rows);
}

// --- Making

CJPEGFormat::CJPEGFormat() { flags_[kJPEGTextsFlag] = 1; }

CJPEGFormat::CJPEGFormat(const JPEGOptions& options)
    : progressive_(options.progressive),
      optimised_(options.optimised),
      components_(3),
      ownsSavedMarkers_(false),
      blurAmount_(options.blurAmount),
      metadata_(options.metadata),
      texts_(options.texts),
      flags_(options.flags),
      density_(options.density) {
  SetQuality(options.quality);
  codingMode_ = progressive_ ? JPEGCodingMode::kProgressive
                : optimised_ ? JPEGCodingMode::kOptimised
                             : JPEGCodingMode::kBaseline;
}

CJPEGFormat::~CJPEGFormat() {
  if (codec_ == nullptr) return;
  JPEGFreeBuffers(*codec_);
  if (ownsSavedMarkers_) JPEGFreeMarkers(*codec_);
}

void CJPEGFormat::SetQuality(int32_t quality) {
  quality_ = std::clamp(quality, 0, kJPEGMaxQuality);
  scanCount_ = JPEGProgressiveScanCount(quality_);
}

// --- Reading

JPEGCodec& CJPEGFormat::RequireCodec() const {
  RequireNonNull(codec_);
  return *codec_;
}

void CJPEGFormat::ReadInfo() {
  firstPorts_ = std::make_unique<JPEGPortPair>();
  firstPorts_->reader = &Stream();
  iccProfile_ = MemBlock();
  codec_ = JPEGNewCodec();
  if (!codec_) throw std::bad_alloc();
  JPEGCodec& codec = *codec_;
  codec.compressed = firstPorts_.get();
  codec.markerCallback = KeepJPEGMarkerCallback;
  codec.transform = kJPEGDecideTransform;
  codec.scaledTables = false;
  codec.elevenBit = true;
  codec.buffered = false;
  codec.process = kJPEGBaseline;
  codec.rawHeader = false;
  codec.extraChannels = 0;
  codec.decoding = true;
  try {
    JPEGConsumeInput(codec);
  } catch (const JPEGFailure& failure) {
    RethrowAsFormatFailure(failure);
  }
  if (!codec.frameSeen) throw Quellmark::UnknownException();
  // The codec reads one to four components; two make no picture that a document holds.
  if (codec.components == 2) ThrowTwoComponentJPEG();
  components_ = codec.components;
  SetDimensions(codec.height, codec.width, 8);
  if (!codec.savedMarkers.empty()) ScanSavedMarkers(codec);
  codingMode_ =
      codec.process == kJPEGProgressive ? JPEGCodingMode::kProgressive : JPEGCodingMode::kOptimised;
}

// Decodes every row and hands the rows in bands to `sink` (band bytes, band rectangle, row bytes).
// Each row goes into the band straight from the codec's row buffer, so a band is never short.
template <class BandSink>
void CJPEGFormat::DecodeBands(LProgressScope& progress, const BandSink& sink) {
  JPEGCodec& codec = RequireCodec();
  const int32_t columns = GetColumns();
  const int32_t rows = GetRows();
  const int64_t rowBytes = int64_t{columns} * components_;
  const int64_t bandRows = std::max<int64_t>(1, std::max(kBandBytes, rowBytes) / rowBytes);
  std::vector<uint8_t> band(static_cast<size_t>(std::min<int64_t>(bandRows, rows) * rowBytes));
  try {
    while (JPEGConsumeInput(codec) == 0) {
    }
    int32_t first = 0;
    int32_t done = 0;
    // A later scan of a finished image would start its rows again: the height ends the decode.
    while (done < rows && JPEGReadRow(codec) == 0) {
      if (std::ssize(codec.rowBuffer) < rowBytes) ThrowBadJPEG();
      std::memcpy(band.data() + (done - first) * rowBytes, codec.rowBuffer.data(),
                  static_cast<size_t>(rowBytes));
      ++done;
      if (done - first == bandRows || done == rows) {
        if (components_ == 4) CallCMYKToRGBRowRoutine(band.data(), columns, done - first);
        sink(band.data(), GRect(0, first, columns, done), static_cast<ptrdiff_t>(rowBytes));
        first = done;
      }
      progress.SetProgress(static_cast<double>(done) / rows);
    }
    if (done < rows) ThrowBadJPEG();
  } catch (const JPEGFailure& failure) {
    RethrowAsFormatFailure(failure);
  }
}

std::unique_ptr<Teluvar::PixelLayer> CJPEGFormat::NewPixelLayer(CImage& document) const {
  const GRect bounds(0, 0, GetColumns(), GetRows());
  return std::make_unique<Teluvar::PixelLayer>(&document, document.GetColorSpace(), LayerName(),
                                               bounds, kWhite, kOpaque, document.NewLayerID());
}

namespace {

// Which bytes of a decoded pixel fill channels 0, 1 and 2: a gray sample fills all three.
ptrdiff_t ComponentOffset(int32_t components, int channel) { return components == 1 ? 0 : channel; }

}  // namespace

// The layer joins the document only once all its rows have arrived, so a failed read leaves the
// document as it was.
void CJPEGFormat::ReadImage(CImage& document, LProgressScope& progress) {
  image_ = &document;
  RequireCodec();
  std::unique_ptr<Teluvar::PixelLayer> layer = NewPixelLayer(document);
  if (HasICCProfile() && components_ != 3) iccProfile_ = MemBlock();
  DecodeBands(progress, [&](const uint8_t* band, const GRect& rect, ptrdiff_t rowBytes) {
    for (int channel = 0; channel < 3; ++channel)
      layer->WriteTileRect(rect, channel, band + ComponentOffset(components_, channel), rowBytes,
                           components_);
  });
  layer_ = &static_cast<Teluvar::PixelLayer&>(document.AddLayer(std::move(layer)));
}

void CJPEGFormat::ReadImageTiles(Teluvar::ImageTileArray& tiles, LProgressScope& progress) {
  RequireCodec();
  if (tiles.HasTransparency()) tiles.MakeOpaque();
  DecodeBands(progress, [&](const uint8_t* band, const GRect& rect, ptrdiff_t rowBytes) {
    for (int channel = 0; channel < std::min(3, tiles.GetColorChannelCount()); ++channel)
      tiles.WriteChannelPixels(rect, band + ComponentOffset(components_, channel), rowBytes,
                               components_, channel);
  });
}

}  // namespace gvf
