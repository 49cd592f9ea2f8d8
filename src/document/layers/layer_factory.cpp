/*
 * Keeps a map from layer type to factory, which starting the core fills and stopping it empties.
 * Callers either name a type, or let the factories say in ascending order of type whether they
 * accept a block. The map holds bare pointers, so a factory has to be unregistered before it is
 * destroyed.
 */
#include "document/layers/layer_factory.h"

#include <map>

#include "document/layers/layer.h"
#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

// A static inside the function is built at the first call, so the map exists however early a
// factory registers.
std::map<LayerType, const Teluvar::LayerFactory*>& Factories() {
  static std::map<LayerType, const Teluvar::LayerFactory*> factories;
  return factories;
}

}  // namespace

void RegisterLayerFactory(const Teluvar::LayerFactory& factory) {
  Factories()[factory.GetLayerKind()] = &factory;
}

void UnregisterLayerFactory(const Teluvar::LayerFactory& factory) {
  Factories().erase(factory.GetLayerKind());
}

bool IsLayerTypeRegistered(LayerType type) { return Factories().contains(type); }

std::optional<LayerType> FindLayerTypeForBlock(uint32_t signature, uint32_t key) {
  for (const auto& [type, factory] : Factories()) {
    if (factory->Accepts(signature, key)) return type;
  }
  return std::nullopt;
}

std::unique_ptr<CLayer> CreateLayer(LayerType type, CImage& image, const LayerRecordView& record,
                                    SReadStream& stream, LayerID id) {
  Require(IsLayerTypeRegistered(type));
  return Factories().at(type)->Create(image, record, stream, id);
}

}  // namespace gvf
