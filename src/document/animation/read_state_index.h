#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "document/animation/frame_info.h"

namespace gvf {

// Remembers into which frames, or which comps, states have been read until their layer claims them.
// A file may name very many of those and have very many layers, so no layer may search them all.
class ReadStateIndex {
 public:
  using Owners = std::map<int32_t, CFrameInfo>;

  // Stores the state in that owner, which is created if need be.
  void Store(Owners& owners, int32_t ownerID, const LayerSettings& state);
  // Gives the unclaimed states of `storedID` to the layer `id`. Where that moves them, a layer that
  // really has `storedID` gets back what they had replaced. Answers the IDs of their owners.
  std::vector<int32_t> Claim(Owners& owners, LayerID storedID, LayerID id);

 private:
  // What each state replaced, by the layer ID in the file and then by the owner's ID.
  std::map<LayerID, std::map<int32_t, std::optional<LayerSettings>>> unclaimed_;
};

}  // namespace gvf
