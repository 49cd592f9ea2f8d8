// The order in which a file is read, and the layers that its records become.

#include "format/document/galvorine_format.h"

#include <cstdlib>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/document/document_blocks.h"
#include "format/document/pixel_reader.h"
#include "format/file/file_header.h"
#include "format/format_errors.h"
#include "format/layers/layer_record.h"
#include "foundation/progress/progress_scope.h"

namespace gvf::Teluvar {
namespace {

// Where the steps of a read end in its progress.
constexpr double kRecordsProgress = 0.2;
constexpr double kLayerPixelsProgress = 0.9;

// A count of zero bytes leaves only the position itself to be tested against the end.
void RequireNotPast(const SReadStream& stream, int64_t end) { RequireStoredBytes(stream, end, 0); }

// Reads a length, and answers where that many bytes end, which must be by `limit`.
int64_t ReadEnd(SReadStream& stream, int64_t limit) {
  // The section runs from the current position to the limit, so the length itself must fit in it
  // as well as the bytes that it counts.
  return RecordSection(stream.GetPosition(), limit).ReadEnd(stream);
}

// The remainder is 1 only at an odd position: 101 moves on to 102, while 100 stays.
void SkipToEvenPosition(SReadStream& stream) { stream.Skip(stream.GetPosition() % 2); }

// Leaves the stream at the block's end.
GlobalMaskKind ReadGlobalMaskKind(SReadStream& stream, int64_t end) {
  constexpr int64_t kOverlaySize = SharedColor::BinarySize() + sizeof(uint16_t);
  // The extra byte is the kind, which follows the overlay. Checking for all of it first keeps the
  // reads below from running into what follows a block that is too short.
  RequireStoredBytes(stream, end, kOverlaySize + 1);
  stream.Skip(kOverlaySize);
  const GlobalMaskKind kind{stream.ReadByte()};
  stream.SetPosition(end);
  // A stored byte can hold values that the enumeration does not name, so all but the two known
  // kinds become plain.
  const bool isKnown = kind == GlobalMaskKind::kInverted || kind == GlobalMaskKind::kPerLayer;
  return isKnown ? kind : GlobalMaskKind::kPlain;
}

std::unique_ptr<CLayer> MakePixelLayer(const LayerRecord& record, CImage& document, LayerID id,
                                       int32_t colorChannels) {
  ImageTileArray tiles(document.GetColorSpace());
  // A channel shared with the document has no pixels of its own to receive, so the tiles then stay
  // as they were constructed.
  if (!record.IsChannelShared(0)) {
    // The further channel may be only a mask, and the layer is then opaque. A layer that covers
    // no pixels shows nothing: were it opaque, a transform would give it an opaque pixel.
    const uint8_t transparency = record.HasChannel(kTransparencyIndex) ? 0 : 255;
    // With three colour channels, a record of four whose fourth is a mask has more channels than
    // colours but no transparency channel: it starts at 255, opaque. If the fourth is
    // transparency, it starts at 0.
    tiles.Init(record.GetBounds(), 255, transparency,
               record.GetChannelCount() > colorChannels || record.GetBounds().IsEmpty());
  }
  return std::make_unique<PixelLayer>(&document, tiles, record.GetName(), id);
}

void SetUpLayerMask(const LayerRecord::Mask& mask, CLayer& layer) {
  layer.SetLayerMaskDefaultColor(mask.defaultColor);
  layer.SetLayerMaskBounds(mask.bounds);
  if (!layer.HasPixels()) layer.SetLayerMaskTargeted(true);
}

// A background is opaque over the whole canvas, so a record without pixels is none.
bool LooksLikeBackground(const LayerRecord& record, const CLayer& layer, int32_t colorChannels) {
  // Blend mode and opacity come from the layer and not from the record, so the record must have
  // been applied to the layer before this is asked.
  return !record.GetBounds().IsEmpty() && record.GetChannelCount() <= colorChannels &&
         !record.GetVectorMask() && layer.GetBlendMode() == BlendMode::kNormal &&
         layer.GetOpacity() == 255;
}

bool IsUnnamed(const CLayer& layer) {
  return layer.GetName().GetKey().empty() && layer.GetName().GetText().IsEmpty();
}

}  // namespace

GalvorineFormat::GalvorineFormat(ImageResourceSet& resources, const GalvorineFormatOptions& options)
    : resources_(resources), options_(options) {
  // Inline counts go only with the sequential form, so the other combination is refused here,
  // before anything is written.
  if (options.compression == ChannelCompression::kPackBitsInlineCounts && !options.sequential) {
    ThrowBadGalvorineType();
  }
}

// Answers null for an index out of range, and so for every index until records have been read. The
// caller shares ownership of the record.
std::shared_ptr<const LayerRecord> GalvorineFormat::GetLayerRecord(int32_t index) const {
  return index >= 0 && index < GetLayerRecordCount() ? records_[index] : nullptr;
}

// Has to run before the other reads: they take the version, the channel count and the resolution
// from the header kept here.
void GalvorineFormat::ReadHeader() {
  header_ = DocumentHeader::Read(Stream(), resources_);
  SetDimensions(header_.file.rows, header_.file.columns, header_.file.depth);
  SetColorSpace(header_.colorSpace);
}

void GalvorineFormat::ReadLayerStructure(CImage& document, LProgressScope& progress) {
  // The flag is set before the work, so a read that fails part way is not tried again by a later
  // call.
  if (std::exchange(isStructureRead_, true)) return;
  // Layers are added in record order and a layer's position decides whether it can be the
  // background, so the document must start empty.
  Require(document.GetLayerCount() == 0);
  document.SetResolution(header_.horizontalResolution, header_.verticalResolution);
  // In the sequential form the records are read together with the pixels, by ReadSequentialImage.
  if (!header_.file.IsStandardVersion()) return;

  SReadStream& stream = Stream();
  sectionEnd_ = ReadEnd(stream, stream.GetPortSize());
  // Set before the early return, so that ReadStandardImage has a valid place to go to when the
  // section is too short to hold a length.
  layerInfoEnd_ = stream.GetPosition();
  if (sectionEnd_ - stream.GetPosition() < kLengthSize) return;

  layerInfoEnd_ = ReadEnd(stream, sectionEnd_);
  if (layerInfoEnd_ == stream.GetPosition()) return;
  ReadLayerRecords(document, progress);
}

void GalvorineFormat::ReadLayerRecords(CImage& document, LProgressScope& progress) {
  SReadStream& stream = Stream();
  RecordSection section(stream.GetPosition(), sectionEnd_);
  // The sign is a flag and the magnitude is the count: -3 means three layers and a merged image
  // with transparency. The widening to 32 bits lets even -32768 be negated.
  const int32_t signedCount = stream.ReadInt16();
  mergedHasTransparency_ = signedCount < 0;

  const int32_t count = std::abs(signedCount);
  for (int32_t i = 0; i < count; ++i) {
    progress.SetProgress(static_cast<double>(i) / count);
    records_.push_back(
        std::make_shared<const LayerRecord>(LayerRecord::Read(stream, section, &document)));
    RequireNotPast(stream, layerInfoEnd_);

    const int64_t recordEnd = stream.GetPosition();
    AddLayerFor(*records_.back(), document);
    // Making a layer is given the same stream and may move it, and the next record starts where
    // this one ended.
    stream.SetPosition(recordEnd);
  }
  // The loop checks nothing when the count is 0, yet the count's own two bytes may already pass a
  // layer info length of 1.
  RequireNotPast(stream, layerInfoEnd_);
  progress.SetProgress(1.0);
}

void GalvorineFormat::AddLayerFor(const LayerRecord& record, CImage& document) {
  LayerID id = record.GetLayerID();
  if (id == kNoLayerID) {
    hadMissingLayerID_ = true;
    id = document.NewLayerID();
  }

  const int32_t colorChannels = header_.file.StoredColorChannels();
  const LayerType type = record.GetLayerType();
  std::unique_ptr<CLayer> made;
  if (IsLayerTypeRegistered(type))
    made = CreateLayer(type, document, record.GetView(), Stream(), id);
  // Covers both a type that is not registered and a registered one for which no layer was made.
  if (!made) made = MakePixelLayer(record, document, id, colorChannels);

  // Taken before the layer is added, so it is the new layer's own index: 0 for the first record.
  const int32_t position = document.GetLayerCount();
  CLayer& layer = document.AddLayer(std::move(made));
  if (record.HasUserMask()) SetUpLayerMask(record.GetLayerMask(), layer);
  record.ApplyToLayer(layer);
  layer.SetProtection(record.GetProtection());
  layer.SetName(record.GetName());

  if (!record.HasUserMask()) {
    if (position == 0 && LooksLikeBackground(record, layer, colorChannels)) {
      document.SetHasBackground(true);
    }
    if (IsUnnamed(layer)) {
      // The first layer gets the background's name even if it did not qualify as a background.
      // Others count from 1: index 3 gets the default name for 4.
      layer.SetName(position == 0 ? DefaultBackgroundName() : DefaultLayerName(position + 1));
    }
  }
  document.SetLayerClipped(layer, record.IsClipped());
}

void GalvorineFormat::ReadImage(CImage& document, LProgressScope& progress) {
  if (std::exchange(isImageRead_, true)) return;
  if (!isStructureRead_) {
    LProgressScope scope(&progress, kRecordsProgress);
    ReadLayerStructure(document, scope);
  }
  if (header_.file.IsStandardVersion()) {
    ReadStandardImage(document, progress);
  } else {
    ReadSequentialImage(document, progress);
  }
  FinishDocument(document, progress);
  progress.SetProgress(1.0);
}

void GalvorineFormat::ReadStandardImage(CImage& document, LProgressScope& progress) {
  SReadStream& stream = Stream();
  PixelReader pixels(stream, header_, document);
  if (!records_.empty()) {
    LProgressScope scope(&progress, kLayerPixelsProgress);
    pixels.ReadLayerChannelData(records_, layerInfoEnd_, scope);
    RequireNotPast(stream, layerInfoEnd_);
  }
  // Passes over whatever the channel data left unread, so the global mask is looked for at the
  // recorded end.
  stream.SetPosition(layerInfoEnd_);

  if (sectionEnd_ - stream.GetPosition() >= kLengthSize) {
    ReadGlobalMask();
    document.NotifyExtensionsA();
    ReadDocumentBlocks(stream, sectionEnd_, document);
    document.NotifyExtensionsB();
  }
  RequireNotPast(stream, sectionEnd_);
  stream.SetPosition(sectionEnd_);

  LProgressScope scope(&progress);
  pixels.ReadMergedImage(resources_, mergedHasTransparency_, scope);
}

void GalvorineFormat::ReadGlobalMask() {
  // What the usual length of 14 reads as when a writer has counted a pad byte that it left out.
  constexpr uint32_t kShiftedLength = 0xE00;

  SReadStream& stream = Stream();
  const int64_t start = stream.GetPosition();
  const int64_t shift = stream.ReadUInt32() == kShiftedLength ? 1 : 0;
  // A stream one byte too far on sees the bytes 00 00 0E 00, where the length 00 00 00 0E began a
  // byte earlier. Stepping back reads it as 14.
  stream.SetPosition(start - shift);

  const int64_t end = ReadEnd(stream, sectionEnd_);
  if (end == stream.GetPosition()) return;
  globalMaskKind_ = ReadGlobalMaskKind(stream, end);
  // After a step back the block ends at start + 17, and this skip brings the stream to start + 18,
  // just as if the length had been read at start.
  stream.Skip(shift);
}

void GalvorineFormat::ReadSequentialImage(CImage& document, LProgressScope& progress) {
  SReadStream& stream = Stream();
  PixelReader pixels(stream, header_, document);
  stream.Skip(2 * kLengthSize);
  // The two lengths were skipped unread, so the end of the file is the only bound for the records
  // and their pixels.
  layerInfoEnd_ = sectionEnd_ = stream.GetPortSize();
  {
    LProgressScope scope(&progress, kRecordsProgress);
    ReadLayerRecords(document, scope);
  }
  // Its merged image holds only extra channels, so a file of no layer holds no picture.
  if (records_.empty()) ThrowUnknownStoredFormat();
  {
    LProgressScope scope(&progress, kLayerPixelsProgress);
    pixels.ReadLayerChannelData(records_, layerInfoEnd_, scope);
  }

  SkipToEvenPosition(stream);
  const int64_t maskEnd = ReadEnd(stream, sectionEnd_);
  if (maskEnd > stream.GetPosition()) globalMaskKind_ = ReadGlobalMaskKind(stream, maskEnd);
  SkipToEvenPosition(stream);

  LProgressScope scope(&progress);
  pixels.ReadMergedImage(resources_, mergedHasTransparency_, scope);
}

}  // namespace gvf::Teluvar
