/*
 * Reads the blocks that follow a layer's settings in a file, holds them in data_, and writes them
 * again for the layer that owns them. ReadBlock handles one block at a time and passes metadata on
 * to ReadMetadata, which sorts items into known ones and ones kept as raw bytes. States in frames
 * and comps do not stay here but go to the document's LayerStateStore; only the layer ID and
 * reference point found with them are held, until ApplyToOwner uses them. Writing asks the layer
 * and the store for their present values, and adds what was kept.
 */
#include "document/extensions/layer_extra_data.h"

#include <array>
#include <utility>

#include "document/extensions/block_limits.h"
#include "document/extensions/layer_state_store.h"
#include "document/image/image.h"
#include "document/layers/section_divider_layer.h"
#include "streams/ports/counting_port.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

// Blocks.
constexpr uint32_t kColorLabelKey = FourCC("lclr");
constexpr uint32_t kPatternsKey = FourCC("shpa");
// Accepted in reading only: its groups are written back under kPatternsKey.
constexpr uint32_t kOlderPatternsKey = FourCC("shps");
constexpr uint32_t kMetadataKey = FourCC("shmd");
constexpr uint32_t kTextKey = FourCC("TySh");
constexpr uint32_t kOlderTextKey = FourCC("tySh");

// The metadata block is a count and that many items: signature, key, copy byte, three zeros,
// length, data.
constexpr uint32_t kFrameStatesKey = LayerSettings::kCurrentForm;
// Likewise only read. WriteMetadata stores frame states under kFrameStatesKey.
constexpr uint32_t kOlderFrameStatesKey = LayerSettings::kLegacyForm;
constexpr uint32_t kCompStatesKey = FourCC("cmls");
constexpr uint32_t kUnifyFlagsKey = FourCC("mdyn");
constexpr uint32_t kGroupFlagKey = FourCC("sgrp");
// Signature 4, key 4, copy byte 1, zeros 3 and length 4.
constexpr int64_t kItemHeaderSize = 16;
constexpr int64_t kZerosAfterCopyByte = 3;

constexpr int64_t kWordSize = 4;
// Together with the 2 bytes of the label they make a block of 8 bytes.
constexpr int64_t kZerosAfterLabel = 6;

// The label is the index, and the number of rows sets the range that ValidLabel accepts.
constexpr std::array<std::array<int32_t, 3>, 9> kLabelColors = {{{56797, 56797, 56797},
                                                                 {65535, 39168, 39168},
                                                                 {65535, 39168, 26112},
                                                                 {65535, 65535, 26112},
                                                                 {39168, 65535, 39168},
                                                                 {39168, 52224, 65535},
                                                                 {52224, 39168, 65535},
                                                                 {47872, 47872, 47872},
                                                                 {60300, 18539, 60446}}};

// Takes 32 bits so that an unsigned 16-bit value from a file arrives unchanged: 65535 is too large
// and gives 0, as 9 does, while 8 stays 8.
constexpr int16_t ValidLabel(int32_t label) {
  return label >= 0 && label < std::ssize(kLabelColors) ? static_cast<int16_t>(label) : 0;
}

// Unlike WriteItem this adds no padding, so a kept block has the same length after rewriting.
template <class WriteData>
void WriteBlock(SWriteStream& stream, uint32_t signature, uint32_t key, const WriteData& write) {
  stream.WriteOSType(signature);
  stream.WriteOSType(key);
  StLengthPrefix length(stream);
  write();
  length.End();
}

// The length includes the padding, for readers go on at the end that it gives.
template <class WriteData>
void WriteItem(SWriteStream& stream, uint32_t signature, uint32_t key, bool copyOnDuplicate,
               const WriteData& write) {
  stream.WriteOSType(signature);
  stream.WriteOSType(key);
  stream.WriteBool(copyOnDuplicate);
  stream.WriteZeros(kZerosAfterCopyByte);
  StLengthPrefix length(stream);
  write();
  length.PadToMultipleOf4();
  length.End();
}

}  // namespace

namespace Teluvar {

std::unique_ptr<LayerExtension> LayerExtraData::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

void LayerExtraData::CopyFrom(const LayerExtension& other) {
  Assign(ExtensionCast<LayerExtraData>(other));
}

bool LayerExtraData::Assign(const LayerExtraData& other) {
  // Takes over everything, including the stored ID and reference point, so a record can be read
  // first and its layer can still call ApplyToOwner after the assignment.
  data_ = other.data_;
  return data_.isAnimationMetadataRead;
}

bool LayerExtraData::KeepsLayer() const {
  // A record without a layer, or a layer outside a document, has nothing to keep in place.
  if (!GetLayer() || !GetLayer()->GetImage()) return false;
  if (!data_.keptItems.empty() || !data_.keptBlocks.empty() || !data_.patterns.IsEmpty()) {
    return true;
  }
  const LayerStateStore* store = FindLayerStateStore(GetLayer()->GetImage());
  // With a second frame the layer may have states there that a flat image could not hold.
  return store && store->CountAllFrames() > 1;
}

// --- Reading

void LayerExtraData::ReadBlock(uint32_t signature, uint32_t key, int64_t length, CImage* image,
                               SReadStream& stream) {
  // Comes before anything is stored, so a length beyond the stream fails with data_ unchanged.
  stream.RequireBytes(length);
  const int64_t end = stream.GetPosition() + length;
  // A foreign signature gives 0, which matches no case, so its block is dropped even if its key is
  // a known one.
  switch (signature == kEditorSignature ? key : 0) {
    case kColorLabelKey:
      if (length >= int64_t{sizeof data_.colorLabel}) {
        data_.colorLabel = ValidLabel(stream.ReadUInt16());
      }
      break;
    case kPatternsKey:
      data_.patterns.Read(stream, end);
      break;
    case kOlderPatternsKey:
      data_.patterns.ReadOlderForm(stream, end);
      break;
    case kMetadataKey:
      ReadMetadata(stream, end, image);
      break;
    case kTextKey:
    case kOlderTextKey: {
      // The block keeps the key it came with, so the older text key is written back as such.
      Kept block{signature, key, false, {}};
      block.data.ReadFromStream(stream, length);
      data_.keptBlocks.push_back(std::move(block));
      break;
    }
    default:
      break;
  }
  // Passes over what the cases left unread, such as the zeros after a label or the whole of an
  // unknown block. Callers that read block after block depend on it.
  stream.SetPosition(end);
}

void LayerExtraData::ReadMetadata(SReadStream& stream, int64_t end, CImage* image) {
  RequireBytesBefore(end, stream, kWordSize);
  for (uint32_t left = stream.ReadUInt32(); left > 0; --left) {
    RequireBytesBefore(end, stream, kItemHeaderSize);
    Kept item;
    item.signature = stream.ReadOSType();
    item.key = stream.ReadOSType();
    item.copyOnDuplicate = stream.ReadBool();
    stream.Skip(kZerosAfterCopyByte);
    const int64_t length = stream.ReadUInt32();
    RequireBytesBefore(end, stream, length);
    const int64_t itemEnd = stream.GetPosition() + length;

    // ReadKnownItem is asked only about the editor's own items. The others are kept, even when
    // their key looks familiar.
    if (item.signature != kEditorSignature || !ReadKnownItem(item.key, length, image, stream)) {
      item.data.ReadFromStream(stream, length);
      data_.keptItems.push_back(std::move(item));
    }
    RequireBytesBefore(end, stream);
    // Goes by the stated length and not by what was consumed, so padding, and states that had no
    // store to go to, are skipped.
    stream.SetPosition(itemEnd);
  }
}

// Answers true for each key that WriteMetadata writes by itself, even if the data is too short to
// use. Such an item must not be kept as well, or the next file would hold it twice.
bool LayerExtraData::ReadKnownItem(uint32_t key, int64_t length, CImage* image,
                                   SReadStream& stream) {
  switch (key) {
    case kFrameStatesKey:
    case kOlderFrameStatesKey:
    case kCompStatesKey:
      ReadStates(key, image, stream);
      return true;
    case kUnifyFlagsKey:
      if (length >= kWordSize) data_.unifyFlags = stream.ReadUInt32();
      return true;
    case kGroupFlagKey:
      if (length >= kWordSize) data_.groupFlag = stream.ReadUInt32() != 0;
      return true;
    default:
      return false;
  }
}

void LayerExtraData::ReadStates(uint32_t key, CImage* image, SReadStream& stream) {
  // Set before the store is looked for, so that a record read without an image still reports that
  // states name its layer.
  data_.isAnimationMetadataRead = true;
  LayerStateStore* const store = FindLayerStateStore(image);
  if (!store) return;
  const ColorSpace& space = *image->GetColorSpace();
  // The states of comps have the form of those of frames.
  const LayerID id =
      key == kCompStatesKey
          ? store->ReadLayerSettingsList(stream, space, data_.storedReferencePoint, kFrameStatesKey)
          : store->ReadLayerFrameStates(stream, space, key);
  // An item that yields no ID must not wipe out one found by an earlier item.
  if (id != kNoLayerID) data_.storedLayerID = id;
}

void LayerExtraData::ApplyToOwner() {
  const CLayer* layer = GetLayer();
  LayerStateStore* const store = layer ? FindLayerStateStore(layer->GetImage()) : nullptr;
  // What was stored stays in place, for a call made once the layer has a store.
  if (!store) return;

  if (data_.storedLayerID != kNoLayerID) {
    store->RenameLayerInFrames(data_.storedLayerID, *layer);
    // The states now stand under this ID, and a repeated call must start from it.
    data_.storedLayerID = layer->GetID();
  }
  // Emptied as it is taken, so that a second call does not shift the comps again. If the point was
  // stored as (10, 10) and the layer now has (14, 10), the states move by (4, 0).
  if (const std::optional<DoublePoint> stored = std::exchange(data_.storedReferencePoint, {})) {
    const GPoint delta = RoundToGPoint(layer->GetSettings().GetFXRefPoint() - *stored);
    if (delta != GPoint()) store->MoveLayerInComps(*layer, delta);
  }
}

// --- Writing

int64_t LayerExtraData::GetBlocksSize() const {
  // Runs the real writer into a port that only counts, so the size cannot drift from what
  // WriteBlocks writes.
  CountingPort counter;
  SWriteStream stream(counter);
  WriteBlocks(stream);
  // Must precede GetSize, so that bytes the stream may still hold are counted.
  stream.Flush();
  return counter.GetSize();
}

void LayerExtraData::WriteBlocks(SWriteStream& stream) const {
  RequireNonNull(GetLayer());
  const CLayer& layer = *GetLayer();

  for (const Kept& block : data_.keptBlocks) {
    WriteBlock(stream, block.signature, block.key, [&] { block.data.WriteToStream(stream); });
  }
  WriteBlock(stream, kEditorSignature, kColorLabelKey, [&] {
    stream.WriteInt16(data_.colorLabel);
    stream.WriteZeros(kZerosAfterLabel);
  });
  WriteBlock(stream, kEditorSignature, kPatternsKey, [&] {
    // Gathered anew at each writing. Without a store the list stays empty, and the block then has
    // no translation table.
    GVPatternList inUse;
    LayerStateStore* const store = FindLayerStateStore(layer.GetImage());
    if (store) store->SaveLayerPatterns(layer, inUse);
    data_.patterns.Write(stream, inUse);
  });
  WriteBlock(stream, kEditorSignature, kMetadataKey, [&] { WriteMetadata(stream, layer); });
}

void LayerExtraData::WriteMetadata(SWriteStream& stream, const CLayer& layer) const {
  LayerStateStore* const store = FindLayerStateStore(layer.GetImage());
  const auto* divider = dynamic_cast<const SectionDividerLayer*>(&layer);
  // The count is written before the items, so each term must match a condition below. A divider
  // outside a document with one kept item gives 1 + 0 + 1 + 1 = 3.
  const size_t ownItems = (store ? 2 : 0) + 1 + (divider ? 1 : 0);
  stream.WriteInt32(static_cast<int32_t>(data_.keptItems.size() + ownItems));

  for (const Kept& item : data_.keptItems) {
    WriteItem(stream, item.signature, item.key, item.copyOnDuplicate,
              [&] { item.data.WriteToStream(stream); });
  }
  if (store) {
    WriteItem(stream, kEditorSignature, kFrameStatesKey, false,
              [&] { store->WriteLayerFrameStates(stream, layer); });
    WriteItem(stream, kEditorSignature, kCompStatesKey, false,
              [&] { store->WriteLayerSettingsList(stream, layer); });
  }
  // The value comes from the layer. The flags held in data_ are only those that were read.
  WriteItem(stream, kEditorSignature, kUnifyFlagsKey, false,
            [&] { stream.WriteInt32(static_cast<int32_t>(layer.GetUnifyFlags())); });
  if (divider) {
    WriteItem(stream, kEditorSignature, kGroupFlagKey, true,
              [&] { stream.WriteInt32(divider->GetGroupFlag() ? 1 : 0); });
  }
}

}  // namespace Teluvar

Teluvar::LayerExtraData& GetLayerExtraData(const CLayer& layer) {
  return GetExtension<Teluvar::LayerExtraData>(layer);
}

SharedColor ColorLabelColor(int32_t label) {
  const auto& [red, green, blue] = kLabelColors[ValidLabel(label)];
  return {ColorRecordSpace::kRGB, red, green, blue, 0};
}

}  // namespace gvf
