/*
 * Puts states read from a file into their owners under the stored layer ID, then moves them to the
 * layer's actual ID. Claim takes the entry out, so a second claim of the same stored ID answers
 * nothing.
 */
#include "document/animation/read_state_index.h"

namespace gvf {

void ReadStateIndex::Store(Owners& owners, int32_t ownerID, const LayerSettings& state) {
  CFrameInfo& owner = owners[ownerID];
  const LayerSettings* replaced = owner.FindLayerSettings(state.GetID());
  // An existing entry stays, so when a state is read twice for one owner, Claim still restores
  // what stood there before the first.
  unclaimed_[state.GetID()].try_emplace(ownerID,
                                        replaced ? std::optional(*replaced) : std::nullopt);
  owner.SetLayerSettings(state);
}

std::vector<int32_t> ReadStateIndex::Claim(Owners& owners, LayerID storedID, LayerID id) {
  const auto read = unclaimed_.extract(storedID);
  if (!read) return {};

  std::vector<int32_t> ownerIDs;
  for (const auto& [ownerID, replaced] : read.mapped()) {
    const auto found = owners.find(ownerID);
    if (found == owners.end() || !found->second.HasLayer(storedID)) continue;
    ownerIDs.push_back(ownerID);
    if (id == storedID) continue;

    CFrameInfo& owner = found->second;
    LayerSettings state = owner.GetLayerSettings(storedID);
    state.SetID(id);
    owner.SetLayerSettings(state);
    if (replaced) {
      owner.SetLayerSettings(storedID, *replaced);
    } else {
      owner.RemoveLayer(storedID);
    }
  }
  return ownerIDs;
}

}  // namespace gvf
