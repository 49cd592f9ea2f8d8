// The current stored form of a layer's effects: the master switch, and a nested descriptor for each
// effect that is present.
//
// Every item is optional, and numbers are kept as far as their fields can hold them. An item of the
// wrong kind throws the assertion exception. Patterns read as references, for
// CLayerFX::ResolvePatterns.

#pragma once

#include "streams/descriptors/action_descriptor.h"
#include "style/effects/layer_fx.h"

namespace gvf {

TActionDescriptor LayerEffectsToDescriptor(const CLayerFX& effects);

// The empty record when no effect is on.
CLayerFX LayerEffectsFromDescriptor(const TActionDescriptor& descriptor);

}  // namespace gvf
