/*
 * Keeps layer entries in the order added and, apart from them, one visibility flag for each layer
 * index. AddEntry seeds the flag, SetLayerVisible changes it, and GetPlacedState reports it, so an
 * entry's own `visible` stays as it was added.
 */
#include "host/runtime/layer_list.h"

namespace gvf::host {

void LayerList::Clear() {
  state_.entries.clear();
  state_.visibleByLayer.clear();
  state_.changed = false;
}

void LayerList::AddEntry(const LayerListEntry& entry) {
  state_.entries.push_back(entry);
  // Entries with the same layer index share one flag, and the last one added decides it.
  state_.visibleByLayer[entry.layerIndex] = entry.visible;
}

void LayerList::CopyFrom(const ILayerList& other) {
  // The host has no other kind of list. A copy that fails changes nothing.
  state_ = State(static_cast<const LayerList&>(other).state_);
}

LayerEntryState LayerList::GetPlacedState(int32_t entry) const {
  return IsLayerVisible(GetEntry(entry).layerIndex) ? LayerEntryState::kVisible
                                                    : LayerEntryState::kHidden;
}

QVBool LayerList::SetLayerVisible(int32_t layerIndex, QVBool visible) {
  const auto found = state_.visibleByLayer.find(layerIndex);
  if (found == state_.visibleByLayer.end()) return false;
  found->second = visible;
  state_.changed = true;
  return true;
}

QVBool LayerList::IsLayerVisible(int32_t layerIndex) const {
  const auto found = state_.visibleByLayer.find(layerIndex);
  // An index that was never added counts as visible, whereas SetLayerVisible refuses it.
  return found == state_.visibleByLayer.end() || found->second;
}

}  // namespace gvf::host
