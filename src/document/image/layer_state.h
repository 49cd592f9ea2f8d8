#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "document/layers/layer_types.h"

namespace gvf {

// A set of layers, such as the selected ones, by their IDs.
class LayerState {
 public:
  LayerState() = default;
  explicit LayerState(std::vector<LayerID> ids, bool isSorted = false)
      : isSorted_(isSorted), ids_(std::move(ids)) {}

  const std::vector<LayerID>& GetIDs() const { return ids_; }
  // Whether the IDs are known to be in stack order.
  bool IsSorted() const { return isSorted_; }

  bool Contains(LayerID id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

  void Add(LayerID id) {
    if (Contains(id)) return;
    ids_.push_back(id);
    isSorted_ = false;
  }

  template <class Predicate>
  void RemoveIf(Predicate isRemoved) {
    if (std::erase_if(ids_, isRemoved) > 0) isSorted_ = false;
  }

  bool operator==(const LayerState&) const = default;

 private:
  bool isSorted_ = false;
  std::vector<LayerID> ids_;
};

}  // namespace gvf
