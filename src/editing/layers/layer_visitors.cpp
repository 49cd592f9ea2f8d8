#include "editing/layers/layer_visitors.h"

#include <algorithm>

#include "editing/selection/layer_sets.h"

namespace gvf::Teluvar {

void AddLinkedLayersEnum::Visit(CLayer& layer) {
  if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) layers_.push_back(&layer);
}

bool Mergeable::Visit(const CLayer& layer, int32_t position) {
  const bool isAccepted = Accepts(layer, position);
  count_ = isAccepted ? count_ + 1 : 0;
  return isAccepted;
}

bool Mergeable::Accepts(const CLayer& layer, int32_t position) {
  if (layer.IsSectionDivider() && !allowsGroups_) return false;
  if (layer.IsBackground() && !allowsBackground_) return false;

  const CImage& image = *layer.GetImage();
  if (!image.IsInClippingGroup(layer)) return true;
  const bool isNextInTurn = clipPosition_ == kNoPosition ? image.IsTopOfClippingGroup(layer)
                                                         : position == clipPosition_ - 1;
  if (isNextInTurn) clipPosition_ = image.IsClippingBase(layer) ? kNoPosition : position;
  return isNextInTurn;
}

bool SelectedMergeable::Accepts(const CLayer& layer, int32_t position) {
  if (!Mergeable::Accepts(layer, position)) return false;
  if (!layer.IsBoundingDivider()) return true;
  const CLayer* group = layer.GetImage()->GetEnclosingGroup(layer);
  return group && selection_.Contains(group->GetID());
}

bool Unprotected::Visit(const CLayer& layer, int32_t /*position*/) {
  if (layer.IsProtected(kind_, true)) return false;
  ++count_;
  return true;
}

bool AnyLinkedLayerProtected(const CLayer& layer, LockKind kind) {
  Unprotected unprotected(kind);
  return layer.GetImage() && !ForEachLinkedWhile(layer, unprotected, false);
}

bool AnySelectedLayerProtected(const CImage* image, const LayerState& state, LockKind kind) {
  return image && std::any_of(state.GetIDs().begin(), state.GetIDs().end(), [&](LayerID id) {
           return AnyLinkedLayerProtected(RequireLayer(*image, id), kind);
         });
}

}  // namespace gvf::Teluvar
