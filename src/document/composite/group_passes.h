// The walk over a layer list, through its groups and clipping groups.

#pragma once

#include "document/composite/layer_passes.h"

namespace gvf::Teluvar {

// Draws the layers of `range`, which starts outside all groups, from the bottom up. The tiles are
// no larger than one scratch piece.
void CompositeLayerRange(const LayerSurvey& survey, LayerRange range, const CompositeTiles& tiles);

// Throws the compositor's refusal of groups nested deeper than it draws.
[[noreturn]] void RefuseDeeperNesting();

}  // namespace gvf::Teluvar
