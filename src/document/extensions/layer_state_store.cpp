/*
 * The extension list is searched afresh on each call, and a dynamic cast decides which extension
 * is a store.
 */
#include "document/extensions/layer_state_store.h"

#include "document/image/image.h"

namespace gvf::Teluvar {

LayerStateStore* FindLayerStateStore(const CImage* image) {
  if (!image) return nullptr;
  for (const auto& extension : image->GetExtensions()) {
    if (auto* store = dynamic_cast<LayerStateStore*>(extension.get())) return store;
  }
  return nullptr;
}

}  // namespace gvf::Teluvar
