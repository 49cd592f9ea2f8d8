/*
 * Gathers layers into lists without duplicates and judges whether the layers of a walk may be
 * merged or are locked. The collecting visitors share one table of taken stack positions, which
 * replaces a search through the list. The judging visitors answer false to stop the walk that
 * drives them, and the two functions at the end turn such answers into a yes or no for a layer or
 * a selection.
 */
#include "editing/layers/layer_visitors.h"

#include <algorithm>

#include "editing/selection/layer_sets.h"

namespace gvf::Teluvar {

namespace {

// Throws for a layer outside a stack, so that kNoPosition is never used as an index into taken_.
int32_t PositionInStack(const CLayer& layer) {
  RequireNonNull(layer.GetImage());
  const int32_t position = layer.GetImage()->GetLayerPosition(layer);
  if (position == kNoPosition) ThrowNullPointer();
  return position;
}

}  // namespace

AddLinkedLayersEnum::AddLinkedLayersEnum(LayerList& layers) : layers_(layers) {
  for (const CLayer* layer : layers) {
    const int32_t position = PositionInStack(*layer);
    // The table is sized once, from the first layer seen. With an empty list it stays empty until
    // the first Visit, so empty means that nothing is taken yet.
    if (taken_.empty()) taken_.resize(layer->GetImage()->GetLayerCount());
    taken_[position] = true;
  }
}

void AddLinkedLayersEnum::Visit(CLayer& layer) {
  const int32_t position = PositionInStack(layer);
  if (taken_.empty()) taken_.resize(layer.GetImage()->GetLayerCount());
  if (taken_[position]) return;
  taken_[position] = true;
  layers_.push_back(&layer);
}

bool AddLinkedLayersEnum::Has(const CLayer& layer) const {
  const int32_t position = PositionInStack(layer);
  return !taken_.empty() && taken_[position];
}

void GetSelectionLinkedLayersEnum::Visit(CLayer& layer) {
  ++looks_;
  const int32_t link = layer.GetDragGroup();
  if (link == 0) return TakeWithContents(layer);
  // The first visit to a link took all its members, this layer among them if it has the link, so a
  // repeat has nothing to add.
  if (!walkedLinks_.insert(link).second) return;
  if (!links_) {
    RequireNonNull(layer.GetImage());
    links_.emplace(*layer.GetImage());
  }
  for (CLayer* member : links_->MembersOf(link)) TakeWithContents(*member);
}

// A group that the list has taken came with its whole range.
void GetSelectionLinkedLayersEnum::TakeWithContents(CLayer& layer) {
  ++looks_;
  if (add_.Has(layer)) return;
  if (!layer.IsGroupLayer()) return add_.Visit(layer);
  RequireNonNull(layer.GetImage());
  const CImage& image = *layer.GetImage();
  const int32_t end = image.GetGroupEndPosition(layer);
  for (int32_t position = image.GetLayerPosition(layer); position >= end; --position) {
    ++looks_;
    CLayer& member = image.GetLayer(position);
    if (!add_.Has(member)) {
      add_.Visit(member);
    } else if (member.IsGroupLayer()) {
      // Jumps to the end of a range that is in the list already. With a taken group at positions 6
      // to 3, the loop sets position to 3 and goes on at 2.
      position = image.GetGroupEndPosition(member);
    }
  }
}

bool Mergeable::Visit(const CLayer& layer, int32_t position) {
  const bool isAccepted = Accepts(layer, position);
  // A refusal clears the count, so IsMergeable is false after a walk that was stopped.
  count_ = isAccepted ? count_ + 1 : 0;
  return isAccepted;
}

bool Mergeable::Accepts(const CLayer& layer, int32_t position) {
  if (layer.IsSectionDivider() && !allowsGroups_) return false;
  if (layer.IsBackground() && !allowsBackground_) return false;

  const CImage& image = *layer.GetImage();
  if (!image.IsInClippingGroup(layer)) return true;
  // A clipping group must be entered at its top and followed without gaps down to its base. For
  // positions 5, 4 and 3 with the base at 3, clipPosition_ becomes 5, then 4, then kNoPosition. If
  // 4 is left out, 3 is refused because it is not 5 - 1.
  const bool isNextInTurn = clipPosition_ == kNoPosition ? image.IsTopOfClippingGroup(layer)
                                                         : position == clipPosition_ - 1;
  if (isNextInTurn) clipPosition_ = image.IsClippingBase(layer) ? kNoPosition : position;
  return isNextInTurn;
}

bool SelectedMergeable::Accepts(const CLayer& layer, int32_t position) {
  if (!Mergeable::Accepts(layer, position)) return false;
  if (!layer.IsBoundingDivider()) return true;
  const CLayer* group = layer.GetImage()->GetEnclosingGroup(layer);
  return group && selection_.contains(group->GetID());
}

bool Unprotected::Visit(const CLayer& layer, int32_t /*position*/) {
  if (layer.IsProtected(kind_, true)) return false;
  ++count_;
  return true;
}

bool AnyLinkedLayerProtected(const CLayer& layer, LockKind kind) {
  Unprotected unprotected(kind);
  // The walk answers false just when Unprotected refused a layer. The image is tested first
  // because the walk itself requires one.
  return layer.GetImage() && !ForEachLinkedWhile(layer, unprotected, false);
}

// The layers that each ID brings are those that AnyLinkedLayerProtected would judge for it, less
// those that an earlier ID brought, which were judged already.
bool AnySelectedLayerProtected(const CImage* image, const LayerState& state, LockKind kind) {
  if (!image) return false;
  LayerList layers;
  GetSelectionLinkedLayersEnum collect(layers);
  for (const LayerID id : state.GetIDs()) {
    // An index, since Visit may reallocate the list and invalidate iterators. If the first ID
    // brings 5 layers and the second 2, the second round judges only indexes 5 and 6.
    const size_t judged = layers.size();
    collect.Visit(RequireLayer(*image, id));
    if (std::any_of(layers.begin() + judged, layers.end(),
                    [kind](const CLayer* layer) { return layer->IsProtected(kind, true); })) {
      return true;
    }
  }
  return false;
}

}  // namespace gvf::Teluvar
