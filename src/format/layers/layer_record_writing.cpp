/*
 * Turns a layer into the bytes of its record, in two phases. BuildFromLayer copies the layer's
 * properties, prepares the channels and serialises the extra data into memory; Write and
 * WriteChannelData later send the results to a stream. The extra data has to be finished first
 * because the record states its length ahead of it. The record keeps a pointer to the layer, which
 * must therefore live until Write is done. LeastStoredSize needs no record, but takes its channels
 * from the same list as BuildFromLayer, so the two agree on what is stored.
 */
#include <initializer_list>
#include <numeric>

#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "document/layers/indexed_layer.h"
#include "document/layers/pixel_layer.h"
#include "format/file/file_format.h"
#include "format/layers/layer_record.h"
#include "format/layers/record_layout.h"
#include "format/layers/tagged_block.h"
#include "foundation/progress/progress_scope.h"
#include "paths/records/vector_mask_block.h"
#include "pixels/storage/channel/stored_rows.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/ports/vm_buffer_port.h"
#include "style/effects/effects_descriptor.h"

namespace gvf {
namespace {

using namespace record_layout;

// When the reference is just a background, the match is made by role and the ID is ignored: the
// layer's own background matches it and another layer gets null. Otherwise the layer ID decides.
const CLayer* FindCounterpart(const CLayer& layer, const CImage& reference) {
  if (reference.GetLayerCount() == 1 && reference.GetLayer(0).IsBackground()) {
    return layer.IsBackground() ? &reference.GetLayer(0) : nullptr;
  }
  return reference.FindLayerByID(layer.GetID());
}

// The colours and the transparency, or the indexes; none for a layer that stores no pixels.
std::vector<TiledChannel> StoredChannelsOf(const CLayer& layer) {
  std::vector<TiledChannel> channels;
  if (const auto* indexed = dynamic_cast<const Teluvar::IndexedLayer*>(&layer)) {
    channels.push_back(indexed->GetTiles());
  } else if (const auto* pixels = dynamic_cast<const Teluvar::PixelLayer*>(&layer)) {
    const Teluvar::ImageTileArray tiles = pixels->GetTiles();
    for (int i = 0; i < tiles.GetChannelCount(); ++i) channels.push_back(tiles.ChannelAt(i));
  }
  return channels;
}

bool SharesPixels(const CLayer& layer, const CImage& reference) {
  const CLayer* other = FindCounterpart(layer, reference);
  // The types must agree before the channels are compared, since an indexed layer's single channel
  // of indexes means something else than a colour channel.
  if (!other || other->GetLayerType() != layer.GetLayerType()) return false;
  const std::vector<TiledChannel> channels = StoredChannelsOf(layer);
  // Two layers without stored pixels would compare as equal, because both lists are empty, so an
  // empty list counts as not shared. Lists of different lengths compare as unequal, and one
  // channel with storage of its own is enough to make the answer false.
  return !channels.empty() &&
         std::ranges::equal(channels, StoredChannelsOf(*other), &TiledChannel::SharesRep);
}

// The order of this list is the order of the channels in the record. An RGB layer that is no
// background and needs a user mask gives 0, 1, 2, kTransparencyIndex, kUserMaskChannel; a
// background without a mask gives 0, 1, 2.
std::vector<int32_t> ChannelIDsOf(const CLayer& layer, bool renderVectorMask) {
  const LayerType type = layer.GetLayerType();
  if (type == LayerType::kIndexed && !IsLayerTypeRegistered(type)) return {0};

  std::vector<int32_t> ids(layer.GetImage()->GetColorSpace()->GetChannelCount());
  std::iota(ids.begin(), ids.end(), 0);
  if (!layer.IsBackground()) ids.push_back(kTransparencyIndex);
  if (NeedsUserMask(layer, renderVectorMask)) ids.push_back(kUserMaskChannel);
  return ids;
}

// A real layer mask takes precedence over a rendered vector mask. Its flags replace the initial
// kMaskRendered, while those of a vector mask are added to it: a disabled but linked layer mask
// gives 0x02, and an unlinked but enabled vector mask gives 0x08 | 0x01 = 0x09. With neither, the
// colour stays 255 and the flags 0x08.
LayerRecord::Mask UserMaskOf(const CLayer& layer, bool renderVectorMask) {
  const auto flagsOf = [](bool linked, bool enabled) {
    return static_cast<uint8_t>((linked ? 0 : kMaskUnlinked) | (enabled ? 0 : kMaskDisabled));
  };
  LayerRecord::Mask mask{GetUserMaskBounds(layer, renderVectorMask), 255, kMaskRendered};
  if (layer.HasLayerMask()) {
    mask.defaultColor = layer.GetLayerMaskDefaultColor();
    mask.flags = flagsOf(layer.IsLayerMaskLinked(), layer.IsLayerMaskEnabled());
  } else if (IsVectorMaskRendered(layer, renderVectorMask)) {
    mask.defaultColor = layer.IsVectorMaskInverted() ? 255 : 0;
    mask.flags |= flagsOf(layer.IsVectorMaskLinked(), layer.IsVectorMaskEnabled());
  }
  return mask;
}

}  // namespace

// Writes the extra data of a record.
class LayerRecord::Writer {
 public:
  Writer(const LayerRecord& record, SWriteStream& stream)
      : record_(record), layer_(*record.layer_), settings_(record.settings_), stream_(stream) {}

  // The first three parts have no key and are found by their position, so they must come first and
  // in this order, even when they are empty. The rest are tagged blocks. The version block has to
  // follow WriteBlendOptions, which finds out whether it is needed.
  void Write() {
    WriteMaskData();
    settings_.GetBlendRanges().Write(stream_);
    WriteName();

    if (settings_.GetEffects().HasAnyEffect()) WriteEffects();
    // The path is written even if the mask is also rendered into the user mask channel, so a
    // record can hold both forms.
    if (layer_.HasVectorMask()) WriteVectorMask();
    if (record_.sharesColors_ || record_.sharesMask_) WriteSharedPixels();
    if (layer_.HasTaggedBlock()) layer_.WriteTaggedBlock(stream_);
    if (record_.name_.HasText()) WriteUnicodeName();
    WriteNumberBlock(kLayerID, settings_.GetID());
    WriteNumberBlock(kNameTag, static_cast<uint32_t>(record_.name_.GetTag()));
    if (!settings_.GetChannelRestrictions().IsEmpty()) WriteRestrictions();
    WriteNumberBlock(kProtection, record_.protection_.ToFlags());
    if (!layer_.IsSectionDivider()) WriteBlendOptions();
    WriteReferencePoint();
    if (needsGlobalMasksVersion_) WriteNumberBlock(kVersion, kGlobalMasksVersion);
    GetLayerExtraData(layer_).WriteBlocks(stream_);
  }

 private:
  // Without a user mask the length is still written, as zero, because the blending ranges follow
  // directly.
  void WriteMaskData() {
    StLengthPrefix length(stream_);
    if (record_.hasUserMask_) {
      WriteStoredBounds(stream_, record_.userMask_.bounds);
      stream_.WriteByte(record_.userMask_.defaultColor);
      stream_.WriteByte(record_.userMask_.flags);
      length.PadToMultipleOf4();
    }
    length.End();
  }

  void WriteName() {
    // The position is taken before the string so that its length byte counts towards the padding:
    // "Ink" fills 1 + 3 = 4 bytes and needs none, while "Paper" takes 6 and is padded to 8. That
    // length byte is also why the name is cut at 255.
    const int64_t start = stream_.GetPosition();
    stream_.WritePascalString(std::string_view(record_.name_.GetKey()).substr(0, kMaxNameLength));
    PadToMultipleOf4(stream_, start);
  }

  // The same effects are stored twice, as a descriptor and in the legacy form, each under its own
  // key.
  void WriteEffects() {
    const CLayerFX& effects = settings_.GetEffects();
    WriteTaggedBlock(stream_, kEffects, [&] {
      WriteActionDescriptorValue(stream_, TActionValue(LayerEffectsToDescriptor(effects)),
                                 /*leadingZero=*/true);
    });
    WriteTaggedBlock(stream_, kLegacyEffects,
                     [&] { effects.WriteLegacy(stream_, *layer_.GetImage()->GetColorSpace()); });
  }

  void WriteVectorMask() {
    const VectorMaskFlags flags = {.inverted = layer_.IsVectorMaskInverted(),
                                   .linked = layer_.IsVectorMaskLinked(),
                                   .disabled = !layer_.IsVectorMaskEnabled()};
    const VRect frame = SwapRectAxes(layer_.GetDocumentBounds());
    WriteTaggedBlock(stream_, kVectorMask,
                     [&] { WriteVectorMaskPath(record_.vectorMask_, flags, stream_, frame); });
  }

  void WriteSharedPixels() {
    WriteTaggedBlock(stream_, kSharedPixels, [&] {
      stream_.WriteInt32(kSharedPixelsVersion);
      // The number of items that follow. Both are written even if just one flag is true. The data
      // is 4 + 4 + 2 * 5 = 18 bytes, which the block pads to 20.
      stream_.WriteInt32(2);
      stream_.WriteOSType(kSharedColors);
      stream_.WriteBool(record_.sharesColors_);
      stream_.WriteOSType(kSharedMask);
      stream_.WriteBool(record_.sharesMask_);
    });
  }

  void WriteUnicodeName() {
    // The limit counts UTF-16 units here, unlike the byte limit in WriteName, so this name can
    // keep text that the other one loses.
    const UnicodeString text(record_.name_.GetText().UTF16View().substr(0, kMaxNameLength));
    WriteTaggedBlock(stream_, kUnicodeName, [&] { stream_.WriteUnicodeString(text); });
  }

  void WriteRestrictions() {
    WriteTaggedBlock(stream_, kRestrictions,
                     [&] { settings_.GetChannelRestrictions().WriteIndexList(stream_); });
  }

  void WriteBlendOptions() {
    if (settings_.GetFillOpacity() != 255)
      WriteByteBlock(kFillOpacity, {settings_.GetFillOpacity()});
    WriteByteBlock(kBlendClipped, {settings_.GetBlendClipped()});
    WriteByteBlock(kBlendInterior, {settings_.GetBlendInterior()});
    WriteByteBlock(kKnockout, {static_cast<uint8_t>(settings_.GetKnockout()),
                               static_cast<uint8_t>(settings_.GetKnockoutBlocking())});
    // This assigns rather than adds, so it must come before the calls of WriteIfUnusual, which can
    // only turn the flag on.
    needsGlobalMasksVersion_ = settings_.GetKnockoutBlocking() != Knockout::kNone;

    WriteIfUnusual(kTransparencyShapes, settings_.GetTransparencyShapesLayer(), true);
    if (layer_.HasLayerMask()) {
      // What is usual depends on the link. A linked mask is taken not to be global and an unlinked
      // one to be global, so a block is written for a linked mask with the option on or an
      // unlinked one with it off.
      WriteIfUnusual(kLayerMaskGlobal, settings_.GetLayerMaskAsGlobalMask(),
                     !settings_.IsLayerMaskLinked());
    }
    if (layer_.HasVectorMask()) {
      WriteIfUnusual(kVectorMaskGlobal, settings_.GetVectorMaskAsGlobalMask(),
                     !settings_.IsVectorMaskLinked());
    }
  }

  // For an option that older readers do not know, and take to be `usual`.
  void WriteIfUnusual(uint32_t key, bool value, bool usual) {
    if (value == usual) return;
    WriteByteBlock(key, {value});
    needsGlobalMasksVersion_ = true;
  }

  void WriteReferencePoint() {
    WriteTaggedBlock(stream_, kReferencePoint, [&] {
      stream_.WriteDouble(settings_.GetFXRefPoint().h);
      stream_.WriteDouble(settings_.GetFXRefPoint().v);
    });
  }

  void WriteNumberBlock(uint32_t key, uint32_t value) {
    WriteTaggedBlock(stream_, key, [&] { stream_.WriteInt32(static_cast<int32_t>(value)); });
  }

  // The block's length includes its padding: the two bytes of kKnockout are stored as 4, the last
  // two being zeros.
  void WriteByteBlock(uint32_t key, std::initializer_list<uint8_t> bytes) {
    WriteTaggedBlock(stream_, key, [&] { stream_.Write(std::ssize(bytes), bytes.begin()); });
  }

  const LayerRecord& record_;
  const CLayer& layer_;
  const LayerSettings& settings_;
  SWriteStream& stream_;
  // Stays false for a section divider, which skips WriteBlendOptions and so gets no version block.
  bool needsGlobalMasksVersion_ = false;
};

// `reference` may be null, in which case no colours are shared. The fields are filled in order of
// need: the preparation of the channels asks the record what is shared, and the Writer reads
// nearly all of it.
LayerRecord LayerRecord::BuildFromLayer(const CLayer& layer, const CImage* reference,
                                        ChannelCompression compression, bool renderVectorMask,
                                        LProgressScope& progress) {
  // The image supplies the colour space for the channel list and the legacy effects, so a layer
  // outside an image is refused at the start.
  RequireNonNull(layer.GetImage());
  LayerRecord record;
  record.layer_ = &layer;
  record.bounds_ = GetRecordBounds(layer, renderVectorMask);
  record.name_ = layer.GetName();
  record.settings_ = layer.GetSettings();
  record.protection_ = layer.GetProtection();
  record.isClipped_ = layer.IsClipped();
  record.recordByte_ = layer.GetRecordByte() != 0;
  record.sharesColors_ = reference && SharesPixels(layer, *reference);
  record.vectorMask_ = layer.GetVectorMask();
  record.kindBlock_ = {.key = layer.GetTaggedBlockKey(), .length = layer.GetTaggedBlockSize()};

  const std::vector<int32_t> ids = ChannelIDsOf(layer, renderVectorMask);
  // Sized beforehand so that each channel is prepared in place, at the index of its ID.
  record.channels_.resize(ids.size());
  ForEachInSubScope(progress, ids.size(), [&](size_t i, LProgressScope& scope) {
    record.channels_[i].Prepare(layer, ids[i], compression, scope, renderVectorMask,
                                record.IsChannelShared(ids[i]));
  });
  // Derived from the channels themselves, so that the mask data and the channel list cannot
  // disagree about the mask.
  record.hasUserMask_ = record.HasChannel(kUserMaskChannel);
  if (record.hasUserMask_) record.userMask_ = UserMaskOf(layer, renderVectorMask);

  VMBufferPort port(&record.extraBytes_, /*writable=*/true);
  SWriteStream stream(port);
  Writer(record, stream).Write();
  // Bytes still held by the stream must reach extraBytes_ before the record is returned.
  stream.Flush();
  return record;
}

// A lower bound found without preparing any channel. The extra data is left out, which can only
// make the result smaller.
int64_t LayerRecord::LeastStoredSize(const CLayer& layer, ChannelCompression compression,
                                     bool renderVectorMask) {
  RequireNonNull(layer.GetImage());
  const std::vector<int32_t> ids = ChannelIDsOf(layer, renderVectorMask);
  int64_t size = kFixedSize + kChannelEntrySize * std::ssize(ids);
  for (const int32_t id : ids) {
    const int64_t length = LayerChannelData::LeastStoredLength(
        GetStoredChannelBounds(layer, id, renderVectorMask), compression);
    // One unknown length makes the sum meaningless, so the marker is returned instead of a partial
    // size.
    if (length < 0) return LayerChannelData::kUnknownLength;
    size += length;
  }
  return size;
}

int64_t LayerRecord::GetRecordSize() const {
  // Four channels take 34 + 6 * 4 = 58 bytes before the extra data. The channel data is not
  // included, as it is written separately.
  return kFixedSize + kChannelEntrySize * GetChannelCount() + GetExtraDataSize();
}

int64_t LayerRecord::GetChannelDataSize() const {
  int64_t size = 0;
  for (const LayerChannelData& channel : channels_) {
    if (channel.GetStoredLength() < 0) return LayerChannelData::kUnknownLength;
    size += channel.GetStoredLength();
  }
  return size;
}

void LayerRecord::Write(SWriteStream& stream) const {
  // The layer is still needed here, for its kNoPixels flag.
  Require(layer_ != nullptr);
  WriteStoredBounds(stream, bounds_);
  stream.WriteInt16(static_cast<int16_t>(GetChannelCount()));
  for (const LayerChannelData& channel : channels_) channel.WriteInfo(stream);

  // Older readers do not know this mode; a group's own block has it.
  const BlendMode mode = settings_.GetBlendMode();
  WriteBlendModeKey(mode == BlendMode::kPassThrough ? BlendMode::kNormal : mode, stream);
  stream.WriteByte(settings_.GetOpacity());
  stream.WriteBool(isClipped_);

  // The bits are independent: a hidden layer with pixels and locked transparency gives 0x08 | 0x01
  // | 0x02 = 0x0B.
  uint8_t flags = kKnowsPixelsFlag;
  if (protection_.IsLocked(LockKind::kTransparency)) flags |= kTransparencyLocked;
  if (!settings_.IsVisible()) flags |= kHidden;
  if (!layer_->HasPixels()) flags |= kNoPixels;
  if (recordByte_) flags |= kRecordByte;
  stream.WriteByte(flags);
  // The filler byte of the layout, without which the length after it would be read from the wrong
  // place.
  stream.WriteByte(0);

  stream.WriteInt32(static_cast<int32_t>(GetExtraDataSize()));
  extraBytes_.WriteToStream(stream);
}

void LayerRecord::WriteChannelData(SWriteStream& stream, LProgressScope& progress) const {
  // The data carries no IDs of its own here, so it must follow the order in which Write listed the
  // channels.
  ForEachInSubScope(progress, channels_.size(), [&](size_t i, LProgressScope& scope) {
    channels_[i].WriteData(stream, scope);
  });
}

}  // namespace gvf
