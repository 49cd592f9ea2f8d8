// Layers whose content is a tagged block of their record are built by factories, one for each
// layer type, which are registered while the core runs.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "document/layers/layer_types.h"
#include "foundation/startup/initializer.h"

namespace gvf {

class CImage;
class SReadStream;

// What a factory needs to know of a layer record.
struct LayerRecordView {
  // Of the block that gives the layer its type; the position is that of its data in the stream.
  uint32_t key = 0;
  int64_t position = 0;
  int64_t length = 0;
  uint8_t maskDefaultColor = 255;
};

namespace Teluvar {

class LayerFactory {
 public:
  virtual ~LayerFactory() = default;

  virtual LayerType GetLayerKind() const = 0;
  virtual bool Accepts(uint32_t signature, uint32_t key) const = 0;
  // A layer for `image` that is not yet in its stack. The stream may stand anywhere, and is left
  // there.
  virtual std::unique_ptr<CLayer> Create(CImage& image, const LayerRecordView& record,
                                         SReadStream& stream, LayerID id) const = 0;
};

}  // namespace Teluvar

// The factory is not owned, and replaces any other of its type.
void RegisterLayerFactory(const Teluvar::LayerFactory& factory);
void UnregisterLayerFactory(const Teluvar::LayerFactory& factory);
bool IsLayerTypeRegistered(LayerType type);

// The lowest type whose factory accepts the block.
std::optional<LayerType> FindLayerTypeForBlock(uint32_t signature, uint32_t key);

// A type without a factory throws AssertionFailedException.
std::unique_ptr<CLayer> CreateLayer(LayerType type, CImage& image, const LayerRecordView& record,
                                    SReadStream& stream, LayerID id);

// Keeps a `Factory` registered while the core runs.
template <class Factory>
class TLayerFactoryInitializer final : public SInitializer {
 public:
  void Initialize() override { RegisterLayerFactory(factory_); }
  void Terminate() override { UnregisterLayerFactory(factory_); }

 private:
  Factory factory_;
};

}  // namespace gvf
