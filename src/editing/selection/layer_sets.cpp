/*
 * Sorts, widens and narrows the layer IDs held in a LayerState, looking the layers up in the
 * document the caller passes in. The state's sorted flag links the functions: sorting sets it,
 * appending clears it, and the top and bottom queries sort only when it is not set. Functions that
 * add or drop layers first take a snapshot of the selected IDs, so their own changes do not
 * influence the choice. Some skip IDs that name no layer, while others throw.
 */
#include "editing/selection/layer_sets.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "editing/layers/layer_filters.h"

namespace gvf {
namespace {

LayerIDSet SetOf(const LayerState& state) { return {state.GetIDs().begin(), state.GetIDs().end()}; }

// Appends those that are missing. Any offer at all leaves the state unsorted.
void Append(LayerState& state, const std::vector<LayerID>& offered) {
  if (offered.empty()) return;
  LayerIDSet present = SetOf(state);
  std::vector<LayerID> ids = state.GetIDs();
  for (const LayerID id : offered) {
    // The insert also catches repeats within `offered`: a state of {5, 3} offered {3, 8, 8}
    // becomes {5, 3, 8}.
    if (present.insert(id).second) ids.push_back(id);
  }
  state = LayerState(std::move(ids));
}

const std::vector<LayerID>& SortedIDs(LayerState& state, const CImage& image) {
  if (!state.IsSorted()) SortByStackPosition(state, image);
  return state.GetIDs();
}

}  // namespace

CLayer& RequireLayer(const CImage& image, LayerID id) {
  CLayer* layer = image.FindLayerByID(id);
  RequireNonNull(layer);
  return *layer;
}

void SortByStackPosition(LayerState& state, const CImage& image) {
  const auto keyOf = [&image](LayerID id) {
    const CLayer* layer = image.FindLayerByID(id);
    // IDs without a layer share one position, so the ID as second key gives them a definite order.
    return std::pair(layer ? image.GetLayerPosition(*layer) : kNoPosition, id);
  };
  std::vector<LayerID> ids = state.GetIDs();
  std::sort(ids.begin(), ids.end(), [&](LayerID a, LayerID b) { return keyOf(a) < keyOf(b); });
  state = LayerState(std::move(ids), true);
}

LayerID GetTopLayerID(LayerState& state, const CImage& image) {
  // An empty state is answered first, because back() on an empty vector is undefined.
  return state.GetIDs().empty() ? kNoLayerID : SortedIDs(state, image).back();
}

LayerID GetBottomLayerID(LayerState& state, const CImage& image) {
  return state.GetIDs().empty() ? kNoLayerID : SortedIDs(state, image).front();
}

PositionRange GetPositionRange(LayerState& state, const CImage& image) {
  SortByStackPosition(state, image);
  const std::vector<LayerID>& ids = state.GetIDs();
  if (ids.empty()) return {};
  const int32_t first = image.GetLayerPositionByID(ids.front());
  const int32_t last = image.GetLayerPositionByID(ids.back());
  // Positions 3, 4 and 5 give 5 - 3 = 2, less than three IDs, so they are contiguous. Positions 3,
  // 4 and 6 give 3 and are not.
  return {first, last, last - first < std::ssize(ids)};
}

int32_t GetMaxGroupDepth(const LayerState& state, const CImage& image) {
  int32_t depth = 0;
  int32_t deepest = 0;
  for (const LayerID id : state.GetIDs()) {
    const CLayer* layer = image.FindLayerByID(id);
    // A group's own layer opens a level and its closing divider ends it, so the state must run
    // from the top down. Two nested groups count 1, 2, 1, 0, giving 2; from the bottom up the
    // count would not rise above 0.
    if (layer && layer->IsSectionDivider()) depth += layer->IsBoundingDivider() ? -1 : 1;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

void DropClosingDividers(LayerState& state, const CImage& image) {
  state.RemoveIf([&image](LayerID id) {
    const CLayer* layer = image.FindLayerByID(id);
    return layer && layer->IsBoundingDivider();
  });
}

void DropLayersInSelectedGroups(LayerState& state, const CImage& image) {
  const LayerIDSet selected = SetOf(state);
  LayerIDSet covered;
  for (const LayerID id : selected) {
    // Judged by the selection as it was at the start: if an outer group, an inner group and a
    // layer in it are selected, just the outer group remains.
    const CLayer* group = image.GetEnclosingGroup(RequireLayer(image, id));
    if (group && selected.contains(group->GetID())) covered.insert(id);
  }
  state.RemoveIf([&covered](LayerID id) { return covered.contains(id); });
}

void AddGroupContents(LayerState& state, const CImage& image) {
  const LayerIDSet selected = SetOf(state);
  std::vector<LayerID> contents;
  for (int32_t position = image.GetLayerCount() - 1; position >= 0; --position) {
    const CLayer& layer = image.GetLayer(position);
    if (!layer.IsGroupLayer() || !selected.contains(layer.GetID())) continue;
    // Moves the outer loop's own position, so contents are not visited twice. For a group at 6
    // that ends at 3, it takes 5, 4 and 3, and the search goes on at 2.
    for (const int32_t end = image.GetGroupEndPosition(layer); position > end;) {
      contents.push_back(image.GetLayerIDAt(--position));
    }
  }
  Append(state, contents);
}

void AddLinkedLayers(LayerState& state, const CImage& image) {
  std::set<int32_t> links;
  for (const LayerID id : state.GetIDs()) links.insert(RequireLayer(image, id).GetDragGroup());
  // Zero stands for no link; left in, one unlinked layer would bring in the document's other
  // unlinked layers.
  links.erase(0);

  std::vector<LayerID> linked;
  for (const CLayer* layer : image.GetLayers()) {
    if (links.contains(layer->GetDragGroup())) linked.push_back(layer->GetID());
  }
  Append(state, linked);
}

}  // namespace gvf
