/*
 * Holds a layer list whose whole condition sits in one State, so that CopyFrom replaces entries,
 * visibility and flags together. Calls that take an `entry` want a position in the list, while
 * those that take a `layerIndex` look it up in the map.
 */
#pragma once

#include <unordered_map>
#include <vector>

#include "host/sdk/layer_list.h"

namespace gvf::host {

class LayerList final : public CQVUnknown<ILayerList> {
 public:
  using CQVUnknown::CQVUnknown;

  void SetPresent(QVBool present) override { state_.present = present; }
  QVBool IsPresent() const override { return state_.present; }

  void Clear() override;
  void Reserve(int32_t count) override { state_.entries.reserve(count); }
  void AddEntry(const LayerListEntry& entry) override;
  void CopyFrom(const ILayerList& other) override;

  int32_t GetEntryCount() const override { return static_cast<int32_t>(state_.entries.size()); }
  // Throws std::out_of_range for a position outside the list. The reference ends with Clear or
  // CopyFrom, or when AddEntry makes the vector reallocate.
  const LayerListEntry& GetEntry(int32_t entry) const override { return state_.entries.at(entry); }
  LayerEntryState GetPlacedState(int32_t entry) const override;

  QVBool SetLayerVisible(int32_t layerIndex, QVBool visible) override;
  QVBool IsLayerVisible(int32_t layerIndex) const override;
  QVBool IsVisibilityChanged() const override { return state_.changed; }

 private:
  struct State {
    bool present = false;
    // Set by a successful SetLayerVisible, even when the value stays the same.
    bool changed = false;
    std::vector<LayerListEntry> entries;
    std::unordered_map<int32_t, bool> visibleByLayer;
  };

  State state_;
};

}  // namespace gvf::host
