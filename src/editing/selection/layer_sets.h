// Ordering, widening and narrowing a set of layers against their document.

#pragma once

#include <cstdint>

#include "document/image/image.h"
#include "document/image/layer_state.h"

namespace gvf {

// Bottom first; IDs that name no layer come before all others.
void SortByStackPosition(LayerState& state, const CImage& image);

// Both sort the state unless it is sorted, and answer kNoLayerID for an empty one.
LayerID GetTopLayerID(LayerState& state, const CImage& image);
LayerID GetBottomLayerID(LayerState& state, const CImage& image);

struct PositionRange {
  int32_t first = kNoPosition;
  int32_t last = kNoPosition;
  bool isContiguous = false;
};

// Always sorts.
PositionRange GetPositionRange(LayerState& state, const CImage& image);

// How deep the state's groups nest, counting the dividers in the state's own order.
int32_t GetMaxGroupDepth(const LayerState& state, const CImage& image);

void DropClosingDividers(LayerState& state, const CImage& image);

// Appends what the state's groups hold, from the top, with their closing dividers.
void AddGroupContents(LayerState& state, const CImage& image);

// These throw NullPointerException for an ID that names no layer.
void DropLayersInSelectedGroups(LayerState& state, const CImage& image);
void AddLinkedLayers(LayerState& state, const CImage& image);
CLayer& RequireLayer(const CImage& image, LayerID id);

}  // namespace gvf
