// Filters that choose the layers of a merge.

#pragma once

#include <cstdint>
#include <set>

#include "document/image/layer_filter.h"

namespace gvf {

using LayerIDSet = std::set<LayerID>;

// `ids` must outlive the filter.
class CLayerIDInSet final : public CLayerFilterProc {
 public:
  // Keeps a reference, not a copy, so IDs added to the set later match too. A temporary set must
  // not be passed.
  explicit CLayerIDInSet(const LayerIDSet& ids, bool neutralizesGroups = false)
      : ids_(ids), neutralizesGroups_(neutralizesGroups) {}

  bool Matches(const CLayer& layer, int32_t) const override { return ids_.contains(layer.GetID()); }
  bool NeutralizesGroups() const override { return neutralizesGroups_; }

 private:
  const LayerIDSet& ids_;
  bool neutralizesGroups_;
};

namespace Teluvar {

// Matches by address and not by ID, so both layers must stay alive as long as the filter is used.
class CMatchLayers final : public CLayerFilterProc {
 public:
  CMatchLayers(const CLayer& one, const CLayer& other) : one_(&one), other_(&other) {}

  bool Matches(const CLayer& layer, int32_t) const override {
    return &layer == one_ || &layer == other_;
  }

 private:
  const CLayer* one_;
  const CLayer* other_;
};

// Both ends are included.
class CInRange final : public CLayerFilterProc {
 public:
  CInRange(int32_t first, int32_t last) : first_(first), last_(last) {}

  // With 2 and 4 it matches positions 2, 3 and 4. If first is greater than last, it matches
  // nothing.
  bool Matches(const CLayer&, int32_t position) const override {
    return position >= first_ && position <= last_;
  }

 private:
  int32_t first_;
  int32_t last_;
};

}  // namespace Teluvar
}  // namespace gvf
