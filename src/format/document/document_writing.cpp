#include <algorithm>
#include <new>

#include "document/image/image.h"
#include "document/layers/indexed_layer.h"
#include "format/document/document_blocks.h"
#include "format/document/galvorine_format.h"
#include "format/file/duotone_data.h"
#include "format/format_errors.h"
#include "format/layers/layer_channel_data.h"
#include "format/layers/layer_record.h"
#include "format/resources/channel_resources.h"
#include "format/resources/icc_resource.h"
#include "format/resources/resource_writers.h"
#include "format/resources/version_info.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path_bands.h"

namespace gvf::Teluvar {
namespace {

// Where the steps of a write end in its progress, and the measuring within the last two.
constexpr double kResourcesProgress = 0.2;
constexpr double kLayersProgress = 0.7;
constexpr double kLayersMeasured = 0.3;
constexpr double kMergedMeasured = 0.4;

// Memory that is held back except during a write, so that a document can be saved when all else has
// run out.
class StReleaseMemoryReserve {
 public:
  StReleaseMemoryReserve() { reserve_.reset(); }
  StReleaseMemoryReserve(const StReleaseMemoryReserve&) = delete;
  StReleaseMemoryReserve& operator=(const StReleaseMemoryReserve&) = delete;
  ~StReleaseMemoryReserve() { reserve_.reset(Allocate()); }

 private:
  static constexpr size_t kSize = 71'680;
  static uint8_t* Allocate() { return new (std::nothrow) uint8_t[kSize]; }
  static inline std::unique_ptr<uint8_t[]> reserve_{Allocate()};
};

void PrepareForWrite(CImage& document) {
  document.NotifyPrepareForWrite();
  for (CLayer* layer : document.GetLayers()) {
    layer->TrimToContent();
    layer->GetEffects().CollectPatterns(document.GetPatternList());
  }
}

void FinishWrite(CImage& document, bool succeeded) {
  try {
    document.NotifyFinishWrite(succeeded);
  } catch (...) {
    // The outcome of the write is what the caller needs to hear.
  }
}

bool IsWritable(const CLayer& layer) {
  return layer.GetKind() <= LayerKind::kText || IsLayerTypeRegistered(layer.GetLayerType());
}

void WritePaletteResources(const ColorTable& table, ImageResourceSet& resources) {
  const auto write = [&](ResourceID id, ptrdiff_t value) {
    WriteResource(resources, id,
                  [&](SWriteStream& stream) { stream.WriteInt16(static_cast<int16_t>(value)); });
  };
  // A reader refuses a count of 0, and a transparent entry beyond the count.
  write(ResourceID::kColorTableCount, std::max(table.GetCount(), 1));
  const auto colors = table.GetColors();
  const auto clear = std::ranges::find(colors, 0, &NativeQuad::alpha);
  write(ResourceID::kTransparentIndex, clear == colors.end() ? -1 : clear - colors.begin());
}

class DocumentWriter {
 public:
  DocumentWriter(CImage& document, SWriteStream& stream, const GalvorineFormatOptions& options)
      : document_(document),
        stream_(stream),
        options_(options),
        bottom_(document.GetLayer(0)),
        indexed_(dynamic_cast<const IndexedLayer*>(&bottom_)) {
    // Layers have no form in an indexed file, so the picture would be lost.
    if (document.HasIndexedLayers()) Require(!options.sequential);
    if (indexed_) Require(document.GetLayerCount() == 1);
  }

  void WriteHeader(const DocumentHeader& read) {
    FileHeader header;
    if (options_.sequential) header.version = FileHeader::kSequentialVersion;
    header.channels = static_cast<uint16_t>(StoredChannelCount());
    header.rows = document_.GetRows();
    header.columns = document_.GetColumns();
    header.mode = StoredMode(read);
    header.Write(stream_);
  }

  void WriteColorModeData(const VMBuffer& kept) {
    if (!indexed_) {
      stream_.WriteInt32(static_cast<int32_t>(kept.GetSize()));
      return kept.WriteToStream(stream_);
    }
    StoredPalette palette{};
    const ColorTable table = indexed_->GetColorTable();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
      palette[0][i] = table.GetEntry(i).red;
      palette[1][i] = table.GetEntry(i).green;
      palette[2][i] = table.GetEntry(i).blue;
    }
    stream_.WriteInt32(sizeof palette);
    stream_.Write(sizeof palette, &palette);
  }

  void WriteResources(ImageResourceSet& resources, LProgressScope& progress) {
    if (indexed_) WritePaletteResources(indexed_->GetColorTable(), resources);

    std::vector<ChannelInfo> entries;
    if (HasMergedTransparency() && document_.GetChannelCount() > 0) {
      entries.push_back(MakeTransparencyInfo(document_.NewChannelID()));
    }
    for (int32_t i = 0; i < document_.GetChannelCount(); ++i) {
      entries.push_back(document_.GetChannelInfo(i));
    }
    WriteChannelResources(entries, resources);

    HKWWriteICCResource(document_.GetColorProfile(), resources);
    VersionInfo{.hasRealMergedData = options_.storeComposite && !options_.sequential,
                .writerName = "Orvik Tesselwick",
                .readerName = "Orvik Tesselwick 9.0"}
        .Write(resources);
    resources.WriteSection(stream_, progress);
  }

  void WriteLayerSection(LProgressScope& progress) {
    // Refused before any row is measured: more layers than the file can count, or layers whose
    // sides say that even the least that they can take would pass the end, past the section's
    // length word and that of the layers.
    const auto writable = [](const CLayer* layer) { return IsWritable(*layer); };
    if (HasLayerInfo() && std::ranges::count_if(document_.GetLayers(), writable) > kMaxFileLayers) {
      ThrowTooManyLayersToWrite();
    }
    const int64_t least = LeastLayerInfoSize();
    if (least >= 0 && !FitsInFile(stream_.GetPosition() + 8, least)) ThrowLayersTooLarge();
    const std::vector<LayerRecord> records = BuildRecords(progress);
    LProgressScope scope(&progress);
    StLengthPrefix length(stream_);
    if (HasLayerInfo()) {
      WriteLayerInfo(records, scope);
    } else {
      stream_.WriteInt32(0);
    }
    WriteGlobalMask();
    if (!options_.sequential) WriteDocumentBlocks(stream_, document_);
    length.End();
    scope.SetProgress(1.0);
  }

  // The composite's channels are measured and then stored from the same pixels, which a cache that
  // lost them between the two would make anew from other noise.
  void WriteMergedImage(LProgressScope& progress) {
    const auto write = [&] {
      std::vector<LayerChannelData> channels(StoredChannelCount());
      {
        LProgressScope measuring(&progress, kMergedMeasured);
        ForEachInSubScope(measuring, channels.size(), [&](size_t i, LProgressScope& scope) {
          PrepareMergedChannel(static_cast<int32_t>(i), channels[i], scope);
        });
      }
      // Refused before any pixels are written.
      const int64_t size = MergedImageSize(channels);
      if (size >= 0 && !FitsInFile(stream_.GetPosition(), size)) ThrowMergedImageTooLarge();
      stream_.WriteInt16(static_cast<int16_t>(options_.compression));
      for (const LayerChannelData& channel : channels) channel.WriteRowCounts(stream_);
      LProgressScope writing(&progress);
      ForEachInSubScope(writing, channels.size(), [&](size_t i, LProgressScope& scope) {
        channels[i].WriteRows(stream_, scope);
      });
    };
    if (StoresComposite())
      document_.KeepingComposite(write);
    else
      write();
  }

 private:
  // A duotone document lies on the gray colour space: it is told by the inks that it was read with.
  // Without inks that can be read, it is stored as the grays that it shows.
  ImageMode StoredMode(const DocumentHeader& read) const {
    if (indexed_) return ImageMode::kIndexed;
    const Teluvar::ColorSpace* space = document_.GetColorSpace();
    const bool isDuotone = read.file.mode == ImageMode::kDuotone && space == read.colorSpace &&
                           HoldsDuotoneInks(read.colorModeData);
    return isDuotone ? ImageMode::kDuotone : space->GetImageMode();
  }

  bool HasLayerInfo() const {
    if (document_.HasIndexedLayers()) return false;
    const bool mergedHoldsPicture = options_.storeComposite && !options_.sequential;
    return !mergedHoldsPicture || document_.GetLayerCount() > 1 || bottom_.IsMoreThanBackground();
  }

  bool HasVisibleBackground() const { return bottom_.IsBackground() && bottom_.IsVisible(); }

  bool HasMergedTransparency() const {
    return !options_.sequential && HasLayerInfo() && !HasVisibleBackground();
  }

  int32_t MergedColorCount() const {
    if (options_.sequential) return 0;
    return indexed_ ? 1 : document_.GetColorSpace()->GetChannelCount();
  }

  int32_t FirstExtraChannel() const { return MergedColorCount() + HasMergedTransparency(); }

  // Whether some merged channel is one of the composite's.
  bool StoresComposite() const {
    return options_.storeComposite && !indexed_ && FirstExtraChannel() > 0;
  }

  int32_t StoredChannelCount() const {
    return std::min(FirstExtraChannel() + document_.GetChannelCount(), kMaxMergedChannels);
  }

  std::vector<LayerRecord> BuildRecords(LProgressScope& progress) const {
    std::vector<LayerRecord> records;
    LProgressScope measuring(&progress, kLayersMeasured);
    if (!HasLayerInfo()) return records;
    const LayerList& layers = document_.GetLayers();
    ForEachInSubScope(measuring, layers.size(), [&](size_t i, LProgressScope& scope) {
      if (!IsWritable(*layers[i])) return;
      records.push_back(LayerRecord::BuildFromLayer(*layers[i], nullptr, options_.compression,
                                                    !options_.sequential, scope));
    });
    return records;
  }

  // Before the padding; 0 without layer information.
  int64_t LeastLayerInfoSize() const {
    if (!HasLayerInfo()) return 0;
    int64_t size = sizeof(int16_t);
    for (const CLayer* layer : document_.GetLayers()) {
      if (!IsWritable(*layer)) continue;
      const int64_t least =
          LayerRecord::LeastStoredSize(*layer, options_.compression, !options_.sequential);
      if (least < 0) return LayerChannelData::kUnknownLength;
      size += least;
    }
    return size;
  }

  // The channels share one compression word.
  static int64_t MergedImageSize(const std::vector<LayerChannelData>& channels) {
    int64_t size = sizeof(int16_t);
    for (const LayerChannelData& channel : channels) {
      if (channel.GetStoredLength() < 0) return LayerChannelData::kUnknownLength;
      size += channel.GetStoredLength() - int64_t{sizeof(int16_t)};
    }
    return size;
  }

  // Before the padding.
  static int64_t LayerInfoSize(const std::vector<LayerRecord>& records) {
    int64_t size = sizeof(int16_t);
    for (const LayerRecord& record : records) {
      if (record.GetChannelDataSize() < 0) return LayerChannelData::kUnknownLength;
      size += record.GetRecordSize() + record.GetChannelDataSize();
    }
    return size;
  }

  void WriteLayerInfo(const std::vector<LayerRecord>& records, LProgressScope& progress) {
    const int64_t count = std::ssize(records);
    Require(count <= kMaxFileLayers);
    const int64_t size = LayerInfoSize(records);
    // Refused before any pixels are written; the length word comes first.
    if (size >= 0 && !FitsInFile(stream_.GetPosition() + 4, size + size % 2)) ThrowLayersTooLarge();
    stream_.WriteInt32(static_cast<int32_t>(size < 0 ? size : size + size % 2));
    stream_.WriteInt16(static_cast<int16_t>(HasMergedTransparency() ? -count : count));

    for (const LayerRecord& record : records) record.Write(stream_);
    ForEachInSubScope(progress, records.size(), [&](size_t i, LProgressScope& scope) {
      scope.SetCaption(progress.GetCaption());
      records[i].WriteChannelData(stream_, scope);
    });
    // A sequential reader knows no lengths, and goes by the position in the file.
    stream_.WriteZeros((options_.sequential ? stream_.GetPosition() : size) % 2);
  }

  void WriteGlobalMask() {
    StLengthPrefix length(stream_);
    if (std::ranges::any_of(document_.GetLayers(), &CLayer::HasLayerMask)) {
      // The overlay's colour space, its four components and its opacity, which nothing here uses.
      for (const int16_t word : {0, 256, 0, 0, 0, 50}) stream_.WriteInt16(word);
      stream_.WriteByte(static_cast<uint8_t>(GlobalMaskKind::kPerLayer));
      stream_.WriteByte(0);
    }
    length.End();
  }

  // All share one compression word, so none may fall back on raw rows.
  void PrepareMergedChannel(int32_t index, LayerChannelData& channel, LProgressScope& progress) {
    const ChannelCompression compression = options_.compression;
    const GRect bounds = document_.GetBounds();
    if (index >= FirstExtraChannel() || indexed_) {
      const TiledChannel pixels = index >= FirstExtraChannel()
                                      ? document_.GetChannel(index - FirstExtraChannel())
                                      : indexed_->GetTiles();
      channel.PrepareTiled(pixels, bounds, compression, /*rawWhenNotSmaller=*/false, progress);
    } else if (!options_.storeComposite) {
      channel.PrepareConstant(bounds, 255, compression, progress);
    } else if (index < MergedColorCount()) {
      channel.PrepareComposite(document_, index, compression, !HasVisibleBackground(), progress);
    } else {
      channel.PrepareComposite(document_, kTransparencyIndex, compression, false, progress);
    }
  }

  CImage& document_;
  SWriteStream& stream_;
  const GalvorineFormatOptions& options_;
  const CLayer& bottom_;
  const IndexedLayer* indexed_;  // The bottom layer, if it is one.
};

}  // namespace

void GalvorineFormat::Write(CImage& document, SWriteStream& stream, LProgressScope& progress) {
  const StReleaseMemoryReserve reserve;
  if (document.IsCurrentImage()) document.NotifyDeactivate();

  CImage copy(document);
  try {
    PrepareForWrite(copy);
    // The user masks that vector masks render are measured and then stored, and the composite
    // draws the same masks again.
    const StPathBands bands(GetVectorMaskReadArea(copy), RowWalks::kAgain);
    DocumentWriter writer(copy, stream, options_);
    writer.WriteHeader(header_);
    writer.WriteColorModeData(header_.colorModeData);

    LProgressScope resourcesScope(&progress, kResourcesProgress);
    writer.WriteResources(resources_, resourcesScope);
    LProgressScope layersScope(&progress, kLayersProgress);
    writer.WriteLayerSection(layersScope);
    LProgressScope mergedScope(&progress);
    writer.WriteMergedImage(mergedScope);
    progress.SetProgress(1.0);
  } catch (...) {
    FinishWrite(copy, /*succeeded=*/false);
    throw;
  }
  FinishWrite(copy, /*succeeded=*/true);
}

}  // namespace gvf::Teluvar
