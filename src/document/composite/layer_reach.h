// What layers can do to a composite, as far as is known without looking at their pixels.

#pragma once

#include "document/layers/layer_types.h"
#include "foundation/geometry/rect.h"

namespace gvf {

// The area that the layer can change, with what extensions lay over it. Empty for a hidden layer.
GRect GetLayerCompositeBounds(const CLayer& layer, bool withEffects);

// Whether the list is one layer whose pixels are the composite, once the caller has applied its
// visibility and its opacities.
bool IsSingleSimpleLayer(const LayerList& layers);

}  // namespace gvf
