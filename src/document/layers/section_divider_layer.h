#pragma once

#include <cstdint>
#include <memory>

#include "document/layers/layer.h"
#include "document/layers/layer_factory.h"

namespace gvf {
namespace Teluvar {

// One end of a group; see SectionType. The group layer carries the group's settings and masks. It
// has no pixels: it covers the document, and every channel of it reads 255.
class SectionDividerLayer : public CLayer {
 public:
  static constexpr uint32_t kBlockKey = FourCC("lsct");

  // Starts as the group layer of an open group.
  SectionDividerLayer(CImage* image, const ColorSpace* space, GPoint offset, const LayerName& name,
                      bool visible, uint8_t opacity, BlendMode mode, LayerID id);
  SectionDividerLayer(const SectionDividerLayer&) = default;
  SectionDividerLayer& operator=(const SectionDividerLayer& other);

  std::unique_ptr<CLayer> Clone() const override;

  SectionType GetSectionType() const override { return sectionType_; }
  void SetSectionType(SectionType type);

  // Kept in the layer's metadata; see CImage::GetOutermostFlaggedGroup.
  bool GetGroupFlag() const { return groupFlag_; }
  void SetGroupFlag(bool flag) { groupFlag_ = flag; }

  bool AcceptsBlendMode(BlendMode) const override { return true; }

  GRect GetBounds() const override { return GetDocumentBounds(); }
  GRect GetContentBoundsEx(bool /*aboveHalf*/) const override { return GetBounds(); }
  bool IsEmpty() const override { return GetBounds().IsEmpty(); }

  bool HasPixels() const override { return false; }
  bool CanHoldContent() const override { return false; }
  void GetTile(ImageTile& tile) const override { tile.Fill(255, 255); }
  void ReadChannel(MaskPlane& plane, int) const override { plane.SetConstant(255); }
  // Takes only the layer mask.
  void PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) override;

  // The section type and, unless it is a bounding divider, the blend mode.
  bool HasTaggedBlock() const override { return true; }
  uint32_t GetTaggedBlockKey() const override { return kBlockKey; }
  uint32_t GetTaggedBlockSize() const override;
  void WriteTaggedBlock(SWriteStream& stream) const override;

 private:
  SectionType sectionType_ = SectionType::kOpenGroup;
  bool groupFlag_ = false;
};

}  // namespace Teluvar

class SectionDividerLayerFactory final : public Teluvar::LayerFactory {
 public:
  LayerType GetLayerKind() const override { return LayerType::kSectionDivider; }
  bool Accepts(uint32_t signature, uint32_t key) const override;
  std::unique_ptr<CLayer> Create(CImage& image, const LayerRecordView& record, SReadStream& stream,
                                 LayerID id) const override;
};

using InitSectionDividerLayer = TLayerFactoryInitializer<SectionDividerLayerFactory>;

}  // namespace gvf
