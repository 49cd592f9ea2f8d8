#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "color/values/shared_color.h"
#include "document/extensions/layer_extension.h"
#include "document/extensions/layer_pattern_groups.h"
#include "foundation/geometry/double_point.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

class CImage;

namespace Teluvar {

// What a layer record holds beyond the layer's settings: the colour label, pattern references,
// metadata, and the blocks of a text layer, which are kept unread.
class LayerExtraData final : public LayerExtension {
 public:
  static constexpr uint32_t kNoUnifyFlags = 0x40000000;

  // For a layer record, which has no layer yet: it can be read into and copied.
  LayerExtraData() = default;
  explicit LayerExtraData(CLayer& layer) : LayerExtension(layer) {}

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& other) override;
  // Answers GetAnimationMetadataRead.
  bool Assign(const LayerExtraData& other);

  // --- Reading

  // Consumes the `length` bytes of a block's data, and drops a block that it does not know. States
  // in frames and comps go to `image`, or nowhere if that is null. A block that overruns its length
  // throws ReadOffEndException.
  void ReadBlock(uint32_t signature, uint32_t key, int64_t length, CImage* image,
                 SReadStream& stream);

  // As read; kNoUnifyFlags when none were.
  uint32_t GetUnifyFlags() const { return data_.unifyFlags; }
  bool GetGroupFlag() const { return data_.groupFlag; }

  // Whether states in frames or comps name this layer, which then has first claim to its ID.
  bool GetAnimationMetadataRead() const { return data_.isAnimationMetadataRead; }
  void SetAnimationMetadataRead(bool isRead) { data_.isAnimationMetadataRead = isRead; }

  // Whether an older file gave the layer's states in frames field by field, which then make up for
  // what the layer itself lacks.
  bool HasLegacyFrameRecords() const { return data_.hasLegacyFrameRecords; }
  void SetHasLegacyFrameRecords(bool has) { data_.hasLegacyFrameRecords = has; }

  // Brings the states that were read in line with the ID and the place that the layer has got.
  void ApplyToOwner();

  // From the pattern identifiers that the file holds to those to use.
  const PatternIDMap& GetPatternIDMap() const { return data_.patterns.GetTranslations(); }
  SGuid TranslatePatternID(const SGuid& id) const {
    return gvf::TranslatePatternID(GetPatternIDMap(), id);
  }

  // --- Writing, which needs a layer. The size includes the headers of the blocks.

  int64_t GetBlocksSize() const;
  void WriteBlocks(SWriteStream& stream) const;

  // Whether a flat image would lose something that is kept here or in other frames.
  bool KeepsLayer() const;
  bool KeepsBackground() const override { return KeepsLayer(); }

  // From 0, which is none, to 8.
  int16_t GetColorLabel() const { return data_.colorLabel; }
  void SetColorLabel(int16_t label) { data_.colorLabel = label; }

 private:
  // A block or a metadata item that is written back as it came.
  struct Kept {
    uint32_t signature = 0;
    uint32_t key = 0;
    bool copyOnDuplicate = false;  // Only items have this.
    VMBuffer data;
  };

  struct Data {
    int16_t colorLabel = 0;
    LayerPatternGroups patterns;
    std::vector<Kept> keptBlocks;
    std::vector<Kept> keptItems;
    uint32_t unifyFlags = kNoUnifyFlags;
    bool groupFlag = false;
    bool isAnimationMetadataRead = false;
    bool hasLegacyFrameRecords = false;
    // As they were when the states in frames and comps were written.
    LayerID storedLayerID = kNoLayerID;
    std::optional<DoublePoint> storedReferencePoint;
  };

  void ReadMetadata(SReadStream& stream, int64_t end, CImage* image);
  bool ReadKnownItem(uint32_t key, int64_t length, CImage* image, SReadStream& stream);
  void ReadStates(uint32_t key, CImage* image, SReadStream& stream);
  void WriteMetadata(SWriteStream& stream, const CLayer& layer) const;

  Data data_;
};

}  // namespace Teluvar

using LayerExtraDataAdder =
    TExtensionAdder<CLayer, Teluvar::LayerExtension, Teluvar::LayerExtraData>;

// Throws AssertionFailedException for a layer that has none.
Teluvar::LayerExtraData& GetLayerExtraData(const CLayer& layer);

// A label out of range counts as 0.
SharedColor ColorLabelColor(int32_t label);

}  // namespace gvf
