#include "format/document/pixel_reader.h"

#include <algorithm>
#include <map>
#include <set>

#include "color/engine/color_profile.h"
#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "document/layers/indexed_layer.h"
#include "document/layers/pixel_layer.h"
#include "format/file/file_header.h"
#include "format/format_errors.h"
#include "format/layers/layer_record.h"
#include "format/resources/channel_resources.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf {
namespace {

using Teluvar::ImageTileArray;

// Makes layer IDs unique, one layer after the other from the bottom.
class LayerIDArbiter {
 public:
  explicit LayerIDArbiter(CImage& document) : document_(document) {
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
      claimants_[document.GetLayer(i).GetID()].insert(i);
    }
  }

  // A layer that frames or comps refer to keeps its ID; any other gives way.
  void Settle(int32_t position) {
    CLayer& layer = document_.GetLayer(position);
    std::set<int32_t>& rivals = claimants_[layer.GetID()];
    rivals.erase(position);
    if (rivals.empty()) return;
    if (!GetLayerExtraData(layer).GetAnimationMetadataRead()) {
      return layer.SetID(document_.NewLayerID());
    }
    for (const int32_t rival : rivals) document_.GetLayer(rival).SetID(document_.NewLayerID());
    rivals.clear();
  }

 private:
  CImage& document_;
  // The positions that have not been settled, by their IDs.
  std::map<LayerID, std::set<int32_t>> claimants_;
};

// Trims layers to their content. That of a layer which its transparency does not shape includes the
// whole document, so it grows instead, and a record of a few bytes can ask for megabytes. Once such
// growth is out of all proportion to the file, layers keep their stored bounds.
class LayerTrimmer {
 public:
  explicit LayerTrimmer(int64_t fileSize) : bytesLeft_(kFreeBytes + fileSize * kBytesPerFileByte) {}

  void Trim(CLayer& layer) {
    if (!layer.GetSettings().GetTransparencyShapesLayer()) {
      const GRect grown = layer.GetContentBounds();
      const int64_t cost = CostOfGrowing(layer.GetBounds(), grown);
      if (grown == layer.GetBounds() || cost > bytesLeft_) return;
      bytesLeft_ -= cost;
    }
    layer.TrimToContent();
  }

 private:
  // All are bytes of one channel.
  static constexpr int64_t kFreeBytes = 64 << 20;
  static constexpr int64_t kBytesPerFileByte = 16;
  static constexpr int64_t kTileEntryBytes = 32;

  // An entry for every tile, and whole pages for the tiles that the stored edges run through.
  static int64_t CostOfGrowing(const GRect& stored, const GRect& grown) {
    const int64_t edgeTiles = 2 * (int64_t{stored.Width()} + stored.Height()) / kTileSize + 4;
    return grown.Area() / (kTileSize * kTileSize) * kTileEntryBytes +
           std::min(edgeTiles * kTileSize * kTileSize, grown.Area());
  }

  int64_t bytesLeft_;
};

void RequireReadable(ChannelRows rows) {
  const StScratchBuffer buffer;
  for (const GRect& batch : rows.Batches()) rows.Read(batch.Height(), buffer.Data());
}

// Rows are without padding.
void ReadFloatRows(ChannelRows& rows, const GRect& batch, float* samples) {
  rows.Read(batch.Height(), reinterpret_cast<uint8_t*>(samples));
  kPixelRoutines.swapRun32(reinterpret_cast<uint32_t*>(samples), batch.Height() * batch.Width());
}

// Narrows the samples in place.
void StoreFloatRows(float* samples, const GRect& batch, TiledChannel& channel) {
  const ptrdiff_t rowBytes = RowBytes(batch.Width(), 32);
  auto* bytes = reinterpret_cast<uint8_t*>(samples);
  kPixelRoutines.convertFloatTo8(samples, bytes, batch.Height(), batch.Width(), rowBytes, rowBytes,
                                 /*dither=*/false, NoisePlace{});
  channel.WritePlane(batch, bytes, rowBytes);
}

}  // namespace

// Hands out the channels of the merged image in their order. Each must be read or skipped before
// the next is taken.
class PixelReader::MergedChannels {
 public:
  MergedChannels(SReadStream& stream, const FileHeader& file, LProgressScope& progress)
      : stream_(stream), file_(file), progress_(progress), compression_{stream.ReadUInt16()} {
    const ChannelCompression last = file.IsStandardVersion()
                                        ? ChannelCompression::kPackBits
                                        : ChannelCompression::kPackBitsInlineCounts;
    if (compression_ > last) ThrowUnknownStoredFormat();
    if (compression_ == ChannelCompression::kPackBits) {
      sizes_ = ReadPackedSizes(stream, stream.GetPortSize(), int64_t{file.channels} * file.rows);
    }
  }

  // Of the next channel.
  int32_t Index() const { return index_; }
  bool HasNext() const { return index_ < file_.channels; }

  ChannelRows Next() {
    progress_.SetProgress(static_cast<double>(index_) / file_.channels);
    std::vector<uint16_t> sizes;
    if (!sizes_.empty()) {
      const auto first = sizes_.begin() + int64_t{index_} * file_.rows;
      sizes.assign(first, first + file_.rows);
    }
    ++index_;
    const GRect bounds(0, 0, file_.columns, file_.rows);
    return {stream_, ChannelRows::kNoLimit, bounds, file_.depth, compression_, std::move(sizes)};
  }

 private:
  SReadStream& stream_;
  const FileHeader& file_;
  LProgressScope& progress_;
  ChannelCompression compression_;
  std::vector<uint16_t> sizes_;
  int32_t index_ = 0;
};

bool PixelReader::IsFloatRGB() const {
  return header_.file.depth == 32 && header_.file.mode == ImageMode::kRGB;
}

void PixelReader::ReadLayerChannelData(const LayerRecordList& records, int64_t end,
                                       LProgressScope& progress) {
  LayerIDArbiter ids(document_);
  LayerTrimmer trimmer(stream_.GetPortSize());
  const auto count = static_cast<int32_t>(records.size());
  for (int32_t i = 0; i < count; ++i) {
    const LayerRecord& record = *records[i];
    CLayer& layer = document_.GetLayer(i);
    ReadLayer(record, end, layer);
    if (record.GetVectorMask()) {
      layer.SetVectorMaskAndInverted(record.GetVectorMask(), layer.IsVectorMaskInverted());
    }
    trimmer.Trim(layer);
    ids.Settle(i);
    layer.NotifyReplaced();
    progress.SetProgress((i + 1.0) / count);
  }
}

void PixelReader::ReadLayer(const LayerRecord& record, int64_t end, CLayer& layer) {
  auto* pixelLayer = dynamic_cast<Teluvar::PixelLayer*>(&layer);
  ImageTileArray tiles =
      pixelLayer ? pixelLayer->GetTiles() : ImageTileArray(document_.GetColorSpace());
  // A pixel layer cannot hold indexes.
  const int32_t colors =
      header_.file.mode == ImageMode::kIndexed ? 0 : header_.file.StoredColorChannels();
  const auto hasPlane = [&](int32_t id) {
    if (IsMaskChannel(id)) return record.HasUserMask() && id == record.GetUserMaskID();
    if (id == kTransparencyIndex) return pixelLayer && tiles.HasTransparency();
    return pixelLayer && id >= 0 && id < colors;
  };

  std::optional<TiledChannel> mask;
  FloatChannels floats;
  for (const LayerChannelData& channel : record.GetChannels()) {
    const int32_t id = channel.GetID();
    std::optional<ChannelRows> rows = OpenLayerChannel(record, channel, hasPlane(id), end);
    if (!rows) continue;
    if (IsMaskChannel(id)) {
      mask.emplace(rows->GetBounds(), layer.GetLayerMaskDefaultColor());
      ReadChannelRowsInto(std::move(*rows), *mask);
    } else if (id == kTransparencyIndex) {
      ReadChannelRowsInto(std::move(*rows), tiles.ChannelAt(id));
    } else {
      ReadColorChannel(std::move(*rows), id, tiles, IsFloatRGB() ? &floats : nullptr);
    }
  }
  ToneFloatChannels(floats, tiles);

  if (pixelLayer) pixelLayer->SetTiles(tiles);
  if (mask) layer.SetLayerMask(*mask);
}

// None for a channel that is not to be read; the stream is then past it.
std::optional<ChannelRows> PixelReader::OpenLayerChannel(const LayerRecord& record,
                                                         const LayerChannelData& channel,
                                                         bool isWanted, int64_t end) {
  const GRect bounds = record.GetChannelBounds(channel.GetID());
  int64_t length = channel.GetStoredLength();
  const bool isRead = isWanted && !record.IsChannelShared(channel.GetID());
  // Such a channel can be passed only row by row.
  const bool hasNoLength = !header_.file.IsStandardVersion() && length == UINT32_MAX;
  if ((isRead || hasNoLength) && !bounds.IsEmpty()) {
    const ChannelCompression compression{stream_.ReadUInt16()};
    if (compression <= ChannelCompression::kPackBitsInlineCounts) {
      const int32_t tableRows = compression == ChannelCompression::kPackBits ? bounds.Height() : 0;
      std::vector<uint16_t> sizes = ReadPackedSizes(stream_, end, tableRows);
      ChannelRows rows(stream_, end, bounds, header_.file.depth, compression, std::move(sizes));
      if (isRead) return rows;
      rows.SkipInStream();
      return std::nullopt;
    }
    length -= sizeof compression;
  }
  RequireStoredBytes(stream_, end, length);
  stream_.Skip(length);
  return std::nullopt;
}

// With `deferred`, the rows are only noted there.
void PixelReader::ReadColorChannel(ChannelRows rows, int32_t index, ImageTileArray& tiles,
                                   FloatChannels* deferred) {
  if (deferred) {
    rows.SkipInStream();
    deferred->at(index) = std::move(rows);
    return;
  }
  const bool isGray = header_.file.mode == ImageMode::kGray;
  const bool isToned = isGray && header_.file.depth == 32;
  ReadChannelRowsInto(std::move(rows), tiles.ChannelAt(index), isToned ? &header_.toning : nullptr);
  // Where there is no gray colour space, the document is RGB.
  for (int32_t i = 1; isGray && i < tiles.GetColorChannelCount(); ++i) {
    tiles.SetChannel(tiles.GetChannel(0), i);
  }
}

// `toning` is for float rows only. Other rows go in a row of tiles at a time, so that each tile is
// written whole and never filled first.
void PixelReader::ReadChannelRowsInto(ChannelRows rows, TiledChannel& channel,
                                      const ToningOptions* toning) {
  const ptrdiff_t rowBytes = rows.GetRowBytes();
  if (toning) {
    const StScratchBuffer buffer;
    for (const GRect& batch : rows.Batches()) {
      float* samples = buffer.As<float>();
      ReadFloatRows(rows, batch, samples);
      ConvertFloatRows(samples, samples, batch.Height(), batch.Width(), rowBytes, rowBytes,
                       *toning);
      StoreFloatRows(samples, batch, channel);
    }
    return;
  }
  const GRect& bounds = rows.GetBounds();
  const StScratchBuffer buffer(std::min(bounds.Height(), kTileSize) * rowBytes);
  for (const GRect& batch : RectTileIterator(bounds, bounds.Width(), kTileSize)) {
    rows.Read(batch.Height(), buffer.Data());
    ConvertRowsTo8Bit(header_.file.depth, batch, buffer.Data(), rowBytes, kStoredWhite16);
    channel.WritePlane(batch, buffer.Data(), rowBytes);
  }
}

// Reads the channels side by side, and leaves the stream where it was. A missing one counts as
// full.
void PixelReader::ToneFloatChannels(FloatChannels& channels, ImageTileArray& tiles) {
  const auto first = std::ranges::find_if(channels, [](auto& rows) { return rows.has_value(); });
  if (first == channels.end()) return;
  if (!weights_) weights_ = GetLuminanceWeights(header_.file.mode, CColorProfile(header_.profile));

  const int64_t position = stream_.GetPosition();
  const StScratchBuffer red, green, blue;
  const std::array planes = {red.As<float>(), green.As<float>(), blue.As<float>()};
  for (const GRect& batch : (*first)->Batches()) {
    for (size_t i = 0; i < planes.size(); ++i) {
      if (channels[i]) {
        ReadFloatRows(*channels[i], batch, planes[i]);
      } else {
        std::fill_n(planes[i], batch.Area(), 1.0f);
      }
    }
    ConvertFloatRows(planes, batch.Height(), batch.Width(), (*first)->GetRowBytes(), header_.toning,
                     *weights_);
    for (int i = 0; i < std::ssize(planes); ++i)
      StoreFloatRows(planes[i], batch, tiles.ChannelAt(i));
  }
  stream_.SetPosition(position);
}

void PixelReader::ReadMergedImage(const ImageResourceSet& resources, bool hasTransparency,
                                  LProgressScope& progress) {
  const FileHeader& file = header_.file;
  MergedChannels channels(stream_, file, progress);
  if (file.IsStandardVersion() && document_.GetLayerCount() == 0) {
    file.mode == ImageMode::kIndexed ? ReadIndexedBackground(channels) : ReadBackground(channels);
    document_.SetHasBackground(true);
  } else if (file.mode == ImageMode::kIndexed && channels.HasNext() && file.IsStandardVersion()) {
    // The layers will be flattened at the document's size, which the file must not merely claim.
    RequireReadable(channels.Next());
  }

  const int32_t colors = file.IsStandardVersion() ? file.StoredColorChannels() : 0;
  const int32_t firstExtra = colors + (file.IsStandardVersion() && hasTransparency ? 1 : 0);
  while (channels.HasNext()) {
    const int32_t index = channels.Index();
    if (index < firstExtra || index >= kMaxMergedChannels) {
      channels.Next().SkipInStream();
      continue;
    }
    TiledChannel channel(document_.GetBounds(), 0);
    ReadChannelRowsInto(channels.Next(), channel);
    document_.AddChannel(channel, MakeChannelInfo(resources, index - colors));
  }
  progress.SetProgress(1.0);
}

void PixelReader::ReadBackground(MergedChannels& channels) {
  ImageTileArray tiles(document_.GetBounds(), document_.GetColorSpace(), 255, 255,
                       /*hasTransparency=*/true);
  FloatChannels floats;
  FloatChannels* deferred = IsFloatRGB() && !header_.toning.IsIdentity() ? &floats : nullptr;
  for (int32_t i = 0; i < header_.file.StoredColorChannels() && channels.HasNext(); ++i) {
    ReadColorChannel(channels.Next(), i, tiles, deferred);
  }
  ToneFloatChannels(floats, tiles);
  document_.AddLayer(std::make_unique<Teluvar::PixelLayer>(
      &document_, tiles, DefaultBackgroundName(), document_.NewLayerID()));
}

void PixelReader::ReadIndexedBackground(MergedChannels& channels) {
  TiledChannel indexes(document_.GetBounds(), 0);
  ReadChannelRowsInto(channels.Next(), indexes);
  auto layer = std::make_unique<Teluvar::IndexedLayer>(
      &document_, DefaultBackgroundName(), /*visible=*/true, document_.GetBounds(),
      BlendMode::kNormal, 255, header_.colorTable, 0, document_.NewLayerID());
  layer->SetTiles(indexes);
  document_.AddLayer(std::move(layer));
}

}  // namespace gvf
