/*
 * Walks a document's layer stack by position and offers layers to a visitor. The stoppable walks
 * do the work, and their plain counterparts wrap the visitor in an adapter that always says to go
 * on. Linked and selected layers share one scan from the top that differs only in its test for a
 * chosen layer. A group's range runs from the group layer down to its end position, both included,
 * and the walks rely on this to jump over contents they have dealt with.
 */
#include "editing/layers/layer_walks.h"

#include <vector>

#include "editing/layers/layer_filters.h"

namespace gvf::Teluvar {
namespace {

const CImage& ImageOf(const CLayer& layer) {
  RequireNonNull(layer.GetImage());
  return *layer.GetImage();
}

// Lets a walk that could stop serve a visitor that never does.
class Unstoppable final : public ConstLayerEnum {
 public:
  explicit Unstoppable(LayerEnum& visitor) : visitor_(visitor) {}

  bool Visit(const CLayer& layer, int32_t position) override {
    // The walk hands out const layers, so the mutable one is fetched from the image by position.
    // The position passed in must therefore be the layer's own.
    visitor_.Visit(ImageOf(layer).GetLayer(position));
    return true;
  }

 private:
  LayerEnum& visitor_;
};

bool VisitWithContents(const CLayer& layer, ConstLayerEnum& visitor) {
  if (layer.IsGroupLayer()) return ForEachInGroupWhile(layer, visitor, GroupWalk::kWholeRange);
  return visitor.Visit(layer, ImageOf(layer).GetLayerPosition(layer));
}

// Grows over the life of the thread and is not reset here, so the work of one walk is the
// difference between two readings.
thread_local int64_t gChosenWalkLooks = 0;

template <class IsChosen>
bool VisitChosenFromTop(const CImage& image, ConstLayerEnum& visitor, IsChosen isChosen) {
  for (int32_t position = image.GetLayerCount() - 1; position >= 0; --position) {
    ++gChosenWalkLooks;
    const CLayer& layer = image.GetLayer(position);
    if (!isChosen(layer)) continue;
    if (!VisitWithContents(layer, visitor)) return false;
    // The contents were visited with the group, so chosen layers among them must not come up
    // again. After a group at positions 7 to 4 the scan goes on at 3, even if 5 was chosen too.
    if (layer.IsGroupLayer()) position = image.GetGroupEndPosition(layer);
  }
  return true;
}

}  // namespace

int64_t GetChosenWalkLooks() { return gChosenWalkLooks; }

LinkGroups::LinkGroups(const CImage& image) {
  for (int32_t position = image.GetLayerCount() - 1; position >= 0; --position) {
    CLayer& layer = image.GetLayer(position);
    // Link 0 means not linked, so such layers form no group.
    if (layer.GetDragGroup() != 0) members_[layer.GetDragGroup()].push_back(&layer);
  }
}

const LayerList& LinkGroups::MembersOf(int32_t link) const {
  // Static, so that the reference returned for an unknown link stays valid after the call.
  static const LayerList kNone;
  const auto found = members_.find(link);
  return found == members_.end() ? kNone : found->second;
}

void ForEachInGroup(const CLayer& group, LayerEnum& visitor, GroupWalk walk) {
  Unstoppable all(visitor);
  ForEachInGroupWhile(group, all, walk);
}

bool ForEachInGroupWhile(const CLayer& group, ConstLayerEnum& visitor, GroupWalk walk) {
  const CImage& image = ImageOf(group);
  if (walk == GroupWalk::kChildren) {
    // The child count is read once, which relies on visits leaving the group's contents alone.
    for (int32_t index = 0, count = image.GetGroupChildCount(group); index < count; ++index) {
      const CLayer& child = image.GetGroupChild(group, index);
      if (!visitor.Visit(child, image.GetLayerPosition(child))) return false;
    }
    return true;
  }
  const int32_t end = image.GetGroupEndPosition(group);
  for (int32_t position = image.GetLayerPosition(group); position >= end; --position) {
    const CLayer& layer = image.GetLayer(position);
    if (walk != GroupWalk::kWholeRange && layer.IsSectionDivider()) continue;
    if (!visitor.Visit(layer, position)) return false;
  }
  return true;
}

void ForEachLinked(const CLayer& layer, LayerEnum& visitor, bool ignoreLinks) {
  Unstoppable all(visitor);
  ForEachLinkedWhile(layer, all, ignoreLinks);
}

bool ForEachLinkedWhile(const CLayer& layer, ConstLayerEnum& visitor, bool ignoreLinks) {
  const int32_t link = layer.GetDragGroup();
  if (link == 0 || ignoreLinks) return VisitWithContents(layer, visitor);
  // The given layer has the link itself, so the scan reaches it in its turn from the top and not
  // first.
  return VisitChosenFromTop(ImageOf(layer), visitor,
                            [link](const CLayer& other) { return other.GetDragGroup() == link; });
}

bool ForEachSelectedWhile(const CImage& image, const LayerState& state, ConstLayerEnum& visitor) {
  // A set makes the test for each layer cheap. IDs that name no layer simply match nothing, and
  // the order of the selection has no effect.
  const LayerIDSet ids(state.GetIDs().begin(), state.GetIDs().end());
  return VisitChosenFromTop(image, visitor,
                            [&ids](const CLayer& layer) { return ids.contains(layer.GetID()); });
}

void ForEachLayerIn(const CImage& image, const LayerState& state, LayerEnum& visitor,
                    bool groupsWhole) {
  // By position. A group is only ever visited with its whole range, unless groups are whole.
  std::vector<bool> visited(image.GetLayerCount());
  // The position is marked along with every visit, which is what keeps later IDs from offering the
  // layer again.
  const auto visit = [&](int32_t position) {
    visited[position] = true;
    visitor.Visit(image.GetLayer(position));
  };
  for (const LayerID id : state.GetIDs()) {
    const CLayer* layer = image.FindLayerByID(id);
    if (!layer || visited[image.GetLayerPosition(*layer)]) continue;
    if (!layer->IsGroupLayer() || groupsWhole) {
      visit(image.GetLayerPosition(*layer));
      continue;
    }
    const int32_t end = image.GetGroupEndPosition(*layer);
    for (int32_t position = image.GetLayerPosition(*layer); position >= end; --position) {
      if (!visited[position]) {
        visit(position);
      } else if (image.GetLayer(position).IsGroupLayer()) {
        // A visited group had its whole range visited, so the loop jumps to its end. If the inner
        // group at 6 to 3 is named before the outer one at 9 to 0, the visits run 6, 5, 4, 3, then
        // 9, 8, 7, then 2, 1, 0.
        position = image.GetGroupEndPosition(image.GetLayer(position));
      }
    }
  }
}

}  // namespace gvf::Teluvar
