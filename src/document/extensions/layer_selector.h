#pragma once

#include "document/image/layer_state.h"

namespace gvf::Teluvar {

// The image extension that knows which layers are selected, as the other extensions see it.
class LayerSelector {
 public:
  virtual const LayerState& GetLayerState() const = 0;

 protected:
  ~LayerSelector() = default;
};

}  // namespace gvf::Teluvar
