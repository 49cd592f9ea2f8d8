#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/layers/layer_factory.h"
#include "document/layers/layer_name.h"
#include "document/layers/layer_protection.h"
#include "document/settings/layer_settings.h"
#include "format/layers/layer_channel_data.h"
#include "paths/model/path_ref.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

namespace Teluvar {
class LayerExtraData;
}

// The part of a file in which layer records lie.
//
// A tagged block may reach beyond its record, and its reader beyond the block, as some writers get
// these lengths wrong. All such excess together may be as large as the section; otherwise a small
// file could have the same bytes read, and kept, once for each of its blocks.
class RecordSection {
 public:
  RecordSection(int64_t start, int64_t end) : end_(end), excessLeft_(end - start) {}

  // Both throw the "unknown format" failure.
  // Reads a 32-bit length, and answers where that many bytes end.
  int64_t ReadEnd(SReadStream& stream) const;
  void NoteExcess(int64_t position, int64_t properEnd);

 private:
  int64_t end_;
  int64_t excessLeft_;
};

// The stored description of one layer: read from a file and applied to a new layer, or built from a
// layer and written. The pixels of all layers follow the last record.
class LayerRecord {
 public:
  struct Mask {
    GRect bounds;
    uint8_t defaultColor = 0;
    uint8_t flags = 0;
  };

  // Without channels and name.
  LayerRecord();

  // --- Reading

  // `document` gives vector masks their frame and receives the layer's states in frames and comps;
  // it may be null. Effects and vector masks that cannot be read are left out. A length that leaves
  // the section, or a rectangle that no layer can have, throws the "unknown format" failure.
  static LayerRecord Read(SReadStream& stream, RecordSection& section, CImage* document);
  // Settings and extra data. An ID that the layer already has stays.
  void ApplyToLayer(CLayer& layer) const;

  // --- Writing

  // The layer must be in a document, and stay as it is until it has been written. Pixels that it
  // shares with its counterpart in `reference`, which may be null, are left out.
  static LayerRecord BuildFromLayer(const CLayer& layer, const CImage* reference,
                                    ChannelCompression compression, bool renderVectorMask,
                                    LProgressScope& progress);
  // The least that the record that BuildFromLayer builds without a reference, and its channels'
  // data, can take: it is answered from the layer's sides, and costs no row. Unknown where the
  // row counts are inline.
  static int64_t LeastStoredSize(const CLayer& layer, ChannelCompression compression,
                                 bool renderVectorMask);
  // For a record that was built.
  int64_t GetExtraDataSize() const { return extraBytes_.GetSize(); }
  int64_t GetRecordSize() const;
  // Unknown if that of any channel is.
  int64_t GetChannelDataSize() const;
  void Write(SWriteStream& stream) const;
  void WriteChannelData(SWriteStream& stream, LProgressScope& progress) const;

  // --- What it says

  const GRect& GetBounds() const { return bounds_; }
  const LayerName& GetName() const { return name_; }
  const LayerSettings& GetSettings() const { return settings_; }
  LayerID GetLayerID() const { return settings_.GetID(); }
  LayerProtection GetProtection() const { return protection_; }
  bool IsClipped() const { return isClipped_; }
  bool HasPlacedContent() const { return hasPlacedContent_; }

  // That of the factory that knows one of its blocks; a pixel layer when none does.
  LayerType GetLayerType() const;
  LayerRecordView GetView() const;

  const std::vector<LayerChannelData>& GetChannels() const { return channels_; }
  int32_t GetChannelCount() const { return static_cast<int32_t>(channels_.size()); }
  bool HasChannel(int32_t id) const;
  bool HasOnlyColorChannels() const;
  GRect GetChannelBounds(int32_t id) const;
  // Whether the channel's pixels are not in the file, but in the document that it was based on.
  bool IsChannelShared(int32_t id) const { return IsMaskChannel(id) ? sharesMask_ : sharesColors_; }

  // Whether the layer has a layer mask, which channel holds it, and what it is like.
  bool HasUserMask() const { return hasUserMask_; }
  int32_t GetUserMaskID() const;
  const Mask& GetLayerMask() const { return hasRealUserMask_ ? realUserMask_ : userMask_; }
  bool IsMaskInverted() const;
  const GVPathRef& GetVectorMask() const { return vectorMask_; }

 private:
  class Reader;
  class Writer;

  GRect bounds_;
  std::vector<LayerChannelData> channels_;
  LayerName name_;
  LayerSettings settings_;
  LayerProtection protection_;
  bool isClipped_ = false;
  bool recordByte_ = false;
  bool hasPlacedContent_ = false;
  bool sharesColors_ = false;
  bool sharesMask_ = false;

  bool hasUserMask_ = false;
  bool hasRealUserMask_ = false;
  Mask userMask_;
  Mask realUserMask_;
  GVPathRef vectorMask_;

  // The block from which a factory makes the layer; its key is 0 when there is none.
  LayerRecordView kindBlock_;
  // As read. It does not change afterwards, so copies of the record share it.
  std::shared_ptr<Teluvar::LayerExtraData> extraData_;

  // Of a record that was built: its layer, and all that follows the length of the extra data.
  const CLayer* layer_ = nullptr;
  VMBuffer extraBytes_;
};

}  // namespace gvf
