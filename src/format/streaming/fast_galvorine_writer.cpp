#include "format/streaming/fast_galvorine_writer.h"

#include "format/file/file_format.h"
#include "format/file/file_header.h"
#include "format/layers/record_layout.h"
#include "format/library/cw_exception.h"
#include "format/resources/resource_block.h"
#include "format/streaming/fast_galvorine.h"
#include "foundation/math/multiples.h"
#include "pixels/storage/channel/stored_rows.h"
#include "pixels/storage/tile/image_tile.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

// The section's length, the layer info's length and the layer count.
constexpr int64_t kLayerSectionHeaderSize = 10;
// A record's channel list follows its bounds and its channel count.
constexpr int64_t kChannelListOffset = 18;

void WriteCompression(SWriteStream& stream) {
  stream.WriteInt16(static_cast<int16_t>(ChannelCompression::kPackBits));
}

// No mask, blending ranges that let everything through, and the name.
void WriteRecordExtraData(SWriteStream& stream, std::string_view name, int32_t rangePairs) {
  constexpr int32_t kFullRange = 0x0000FFFF;
  name = name.substr(0, kMaxPascalStringLength);
  const int64_t rangesSize = rangePairs * 2 * sizeof kFullRange;
  const int64_t paddedNameSize = RoundUpToMultiple(1 + std::ssize(name), 4);
  stream.WriteInt32(2 * kLengthSize + rangesSize + paddedNameSize);

  stream.WriteInt32(0);
  stream.WriteInt32(rangesSize);
  for (int32_t i = 0; i < 2 * rangePairs; ++i) stream.WriteInt32(kFullRange);
  const int64_t nameStart = stream.GetPosition();
  stream.WritePascalString(name);
  PadToMultipleOf4(stream, nameStart);
}

}  // namespace

CWFastGalvorineWriter::CWFastGalvorineWriter(FilePort& port, int32_t rows, int32_t columns,
                                             int32_t resolution, ImageMode mode, uint16_t channels)
    : stream_(port),
      header_{.channels = channels, .rows = rows, .columns = columns, .mode = mode},
      resolution_(resolution) {
  // It writes no colour-mode data, which an indexed or duotone file cannot be read without.
  if (!header_.HasKnownMode() || mode == ImageMode::kBitmap || mode == ImageMode::kIndexed ||
      mode == ImageMode::kDuotone || channels == 0) {
    throw CWException(CWError::kBadMode);
  }
  CheckImageExtent(header_);
}

void CWFastGalvorineWriter::BeginWrite(std::span<const uint8_t> profile) {
  stream_.SetPosition(0);
  stream_.WriteHeader(header_);
  stream_.WriteInt32(0);  // No colour-mode data.
  WriteResources(profile);

  layerSectionStart_ = stream_.GetPosition();
  stream_.WriteInt32(0);
  layerInfoEnd_ = layerSectionStart_ + kLayerSectionHeaderSize;
  recordPositions_ = {layerInfoEnd_};
}

void CWFastGalvorineWriter::WriteResources(std::span<const uint8_t> profile) {
  StLengthPrefix section(stream_);
  ResourceBlockHeader{kEditorSignature, ResourceID::kResolution, {}, ResolutionInfo::kSize}.Write(
      stream_);
  stream_.WriteResolutionInfo({.horizontal = resolution_, .vertical = resolution_});
  if (!profile.empty()) {
    const auto size = static_cast<uint32_t>(profile.size());
    ResourceBlockHeader{kEditorSignature, ResourceID::kICCProfile, {}, size}.Write(stream_);
    stream_.Write(size, profile.data());
    stream_.WriteZeros(size % 2);
  }
  section.End();
}

// The channel list stays empty until EndLayer.
void CWFastGalvorineWriter::WriteRecord(const GRect& rect, std::string_view name,
                                        uint16_t channelCount) {
  WriteStoredBounds(stream_, rect);
  stream_.WriteInt16(channelCount);
  stream_.WriteZeros(channelCount * record_layout::kChannelEntrySize);
  WriteBlendModeKey(BlendMode::kNormal, stream_);
  stream_.WriteByte(255);    // Opacity.
  stream_.WriteBool(false);  // Clipped.
  stream_.WriteByte(channelCount == header_.channels ? record_layout::kTransparencyLocked : 0);
  stream_.WriteByte(0);
  WriteRecordExtraData(stream_, name, header_.channels + 2);
}

void CWFastGalvorineWriter::AddLayerRecord(std::string_view name, uint16_t channelCount) {
  // Channel data follows the last record, so there is no room for another once it has begun.
  Require(!recordPositions_.empty() && layersWritten_ == 0 && !layerRows_ &&
          mergedTablePosition_ == 0);
  Require(layersAdded_ < INT16_MAX);
  if (layersAdded_ == 0) {
    stream_.SetPosition(layerSectionStart_);
    stream_.WriteZeros(kLayerSectionHeaderSize);
  }
  WriteRecord(GRect(), name, channelCount);
  layerInfoEnd_ = stream_.GetPosition();
  recordPositions_.push_back(layerInfoEnd_);
  ++layersAdded_;
}

void CWFastGalvorineWriter::BeginLayerPixels(const GRect& rect, std::string_view name,
                                             uint16_t channelCount) {
  if (layersWritten_ >= layersAdded_) throw CWException(CWError::kLayerNotAdded);
  layerRows_.emplace(channelCount, rect.Height(), rect.Width());
  stream_.SetPosition(recordPositions_[layersWritten_]);
  WriteRecord(rect, name, channelCount);
  Require(stream_.GetPosition() == recordPositions_[layersWritten_ + 1]);
}

std::optional<int32_t> CWFastGalvorineWriter::LayerChannelOf(
    const PlaneReadRequest& request) const {
  RequireNonNull(layerRows_);
  const int32_t count = layerRows_->GetChannelCount();
  if (request.alphaFlag && request.firstPlane == 0) {
    return count > header_.channels ? std::optional(count - 1) : std::nullopt;
  }
  if (request.alphaFlag) return MergedChannelOf(request);
  return request.firstPlane < count ? std::optional<int32_t>(request.firstPlane) : std::nullopt;
}

// Of the channel's compression word, which its row sizes and then its rows follow.
int64_t CWFastGalvorineWriter::LayerChannelPosition(int32_t channel) {
  return layerInfoEnd_ + channel * (kCompressionWordSize + layerRows_->CountsSize()) +
         layerRows_->BytesBefore(channel);
}

void CWFastGalvorineWriter::SeekGrowingPort(int64_t position) {
  stream_.SetPosition(position);
  if (stream_.GetPortSize() < position) stream_.SetPortSize(static_cast<uint32_t>(position));
}

void CWFastGalvorineWriter::MeasureLayerPlane(const PlaneReadRequest& request) {
  if (const auto channel = LayerChannelOf(request)) layerRows_->Measure(*channel, request);
}

void CWFastGalvorineWriter::WriteLayerPlane(const PlaneReadRequest& request) {
  const auto channel = LayerChannelOf(request);
  if (!channel) return;
  SeekGrowingPort(layerInfoEnd_ +
                  (*channel + 1) * (kCompressionWordSize + layerRows_->CountsSize()) +
                  layerRows_->BytesBefore(*channel, request.area.top));
  layerRows_->WriteRows(*channel, request, stream_);
}

void CWFastGalvorineWriter::EndLayer() {
  RequireNonNull(layerRows_);
  const int32_t count = layerRows_->GetChannelCount();
  stream_.SetPosition(recordPositions_[layersWritten_] + kChannelListOffset);
  for (int32_t channel = 0; channel < count; ++channel) {
    stream_.WriteInt16(channel < header_.channels ? channel : kTransparencyIndex);
    stream_.WriteInt32(LayerChannelPosition(channel + 1) - LayerChannelPosition(channel));
  }
  for (int32_t channel = 0; channel < count; ++channel) {
    SeekGrowingPort(LayerChannelPosition(channel));
    WriteCompression(stream_);
    layerRows_->WriteCounts(channel, stream_);
  }

  layerInfoEnd_ = LayerChannelPosition(count);
  SeekGrowingPort(layerInfoEnd_);
  layerRows_.reset();
  ++layersWritten_;
}

void CWFastGalvorineWriter::BeginMergedImage() {
  Require(!recordPositions_.empty() && mergedTablePosition_ == 0);
  if (layersWritten_ < layersAdded_) throw CWException(CWError::kLayersUnfinished);
  if (layersAdded_ > 0) stream_.WriteInt32(0);  // No global layer mask.

  WriteCompression(stream_);
  mergedTablePosition_ = stream_.GetPosition();
  mergedRows_.emplace(header_.channels, header_.rows, header_.columns);
  stream_.WriteZeros(header_.channels * mergedRows_->CountsSize());
}

std::optional<int32_t> CWFastGalvorineWriter::MergedChannelOf(
    const PlaneReadRequest& request) const {
  const int32_t channel = request.firstPlane - (request.alphaFlag ? 1 : 0);
  return channel >= 0 && channel < header_.channels ? std::optional(channel) : std::nullopt;
}

void CWFastGalvorineWriter::MeasureMergedPlane(const PlaneReadRequest& request) {
  RequireNonNull(mergedRows_);
  if (const auto channel = MergedChannelOf(request)) mergedRows_->Measure(*channel, request);
}

void CWFastGalvorineWriter::WriteMergedPlane(const PlaneReadRequest& request) {
  RequireNonNull(mergedRows_);
  const auto channel = MergedChannelOf(request);
  if (!channel) return;
  SeekGrowingPort(mergedTablePosition_ + header_.channels * mergedRows_->CountsSize() +
                  mergedRows_->BytesBefore(*channel, request.area.top));
  mergedRows_->WriteRows(*channel, request, stream_);
}

void CWFastGalvorineWriter::EndMergedImage() {
  RequireNonNull(mergedRows_);
  if (layersAdded_ > 0) WriteLayerSectionLengths();
  stream_.SetPosition(mergedTablePosition_);
  for (int32_t channel = 0; channel < header_.channels; ++channel) {
    mergedRows_->WriteCounts(channel, stream_);
  }
  mergedRows_.reset();
  stream_.Flush(/*alsoPort=*/true);
}

void CWFastGalvorineWriter::WriteLayerSectionLengths() {
  // The section holds the layer info with its length, and the length of the global layer mask.
  const int64_t layerInfoSize = layerInfoEnd_ - layerSectionStart_ - 2 * kLengthSize;
  const int64_t sectionSize = layerInfoSize + 2 * kLengthSize;
  Require(sectionSize <= INT32_MAX);
  stream_.SetPosition(layerSectionStart_);
  stream_.WriteInt32(sectionSize);
  stream_.WriteInt32(layerInfoSize);
  stream_.WriteInt16(layersWritten_);
}

}  // namespace gvf
