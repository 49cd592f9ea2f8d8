// Fill layers, whose pixels are not stored but generated.

#pragma once

#include <cstdint>
#include <memory>

#include "document/fills/content_generator.h"
#include "document/layers/layer.h"
#include "document/layers/layer_factory.h"

namespace gvf {
namespace Teluvar {

using GeneratorRef = Quellmark::auto_ref<const LayerContentGenerator>;

// The content covers the whole document; it is the masks that give the layer a shape. Copies share
// their generator.
class GeneratedLayer final : public CLayer {
 public:
  // A null generator throws NullPointerException.
  GeneratedLayer(CImage* image, const ColorSpace* space, GPoint offset, const LayerName& name,
                 bool visible, uint8_t opacity, BlendMode mode, LayerID id, GeneratorRef generator);

  std::unique_ptr<CLayer> Clone() const override;

  const LayerContentGenerator& GetGenerator() const { return *generator_; }
  bool IsOpaque() const { return generator_->IsOpaque(); }
  bool IsAlignedWithLayer() const { return generator_->IsAlignedWithLayer(); }

  // Black for a gradient or a pattern, which setting a colour replaces.
  SharedColor GetSolidColor() const;
  void SetSolidColor(const SharedColor& color);

  GRect GetBounds() const override { return GetDocumentBounds(); }
  GRect GetContentBoundsEx(bool) const override { return GetBounds(); }
  bool IsEmpty() const override { return GetBounds().IsEmpty(); }
  // Only the offset of the settings counts.
  GRect GetBoundsForSettings(const LayerSettings& settings, int32_t, uint32_t, bool) const override;

  void GetTile(ImageTile& tile) const override { generator_->RenderTile(*this, tile); }
  void ReadChannel(MaskPlane& plane, int channel) const override;
  // Only the mask can be stored.
  void PutChannelTile(const MaskPlane& plane, int channel, ImageMode) override;

  bool HasTaggedBlock() const override { return true; }
  uint32_t GetTaggedBlockKey() const override { return generator_->GetKey(); }
  uint32_t GetTaggedBlockSize() const override;
  void WriteTaggedBlock(SWriteStream& stream) const override;

 private:
  GeneratorRef generator_;
};

}  // namespace Teluvar

// Create throws OperationFailedException for a key that it does not accept.
class GeneratedLayerFactory final : public Teluvar::LayerFactory {
 public:
  LayerType GetLayerKind() const override { return LayerType::kFill; }
  bool Accepts(uint32_t signature, uint32_t key) const override;
  std::unique_ptr<CLayer> Create(CImage& image, const LayerRecordView& record, SReadStream& stream,
                                 LayerID id) const override;
};

using InitGeneratedLayer = TLayerFactoryInitializer<GeneratedLayerFactory>;

}  // namespace gvf
