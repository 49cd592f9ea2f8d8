/*
 * Answers whether each merge command can run on the present layers and selection, without changing
 * either. Questions about one layer fail when no single layer is selected; those about linked,
 * grouped or selected layers walk them with a judge, which must let the walk finish and then also
 * approve the whole.
 */
#include <algorithm>

#include "editing/image_editor.h"
#include "editing/layers/layer_visitors.h"

namespace gvf::Teluvar {
namespace {

bool AreLinkedLayersMergeable(const CLayer& layer, bool ignoreLinks) {
  Mergeable judge(true, true);
  return ForEachLinkedWhile(layer, judge, ignoreLinks) && judge.IsMergeable();
}

}  // namespace

// A lone layer that is already a visible background has nothing left to flatten; an empty document
// cannot be flattened, and two or more layers can.
bool ImageEditor::CanFlatten() const {
  const LayerList& layers = GetImage().GetLayers();
  if (layers.size() != 1) return !layers.empty();
  return !layers.front()->IsBackground() || !layers.front()->IsVisible();
}

bool ImageEditor::CanMergeDown(const CLayer* layer) const {
  if (!layer || !layer->IsVisible() || !layer->IsNotAllLocked() || layer->IsSectionDivider()) {
    return false;
  }
  const CImage& image = GetImage();
  const int32_t position = image.GetLayerPosition(*layer);
  if (position < 1) return false;
  const CLayer& lower = image.GetLayer(position - 1);
  // A lower layer inside a clipping group accepts only a layer of the same group, so an unclipped
  // layer just above the group cannot be merged into its top member.
  return lower.IsVisible() && lower.CanHoldContent() &&
         (!image.IsInClippingGroup(lower) || image.AreInSameClippingGroup(lower, *layer));
}

bool ImageEditor::CanMergeDownSelected() const { return CanMergeDown(FindSingleSelectedLayer()); }

bool ImageEditor::CanMergeLinked() const {
  const CLayer* layer = FindSingleSelectedLayer();
  return layer && layer->IsVisible() && GetImage().HasLinkedLayers(*layer) &&
         AreLinkedLayersMergeable(*layer, false);
}

bool ImageEditor::CanMergeGroup() const {
  const CLayer* layer = FindSingleSelectedLayer();
  return layer && layer->IsSectionDivider() && AreLinkedLayersMergeable(*layer, true);
}

bool ImageEditor::CanMergeSelected() const {
  SelectedMergeable judge(layerState_, true, true);
  return ForEachSelectedWhile(GetImage(), layerState_, judge) && judge.IsMergeable();
}

bool ImageEditor::CanMergeClippingGroup() const {
  const CLayer* layer = FindSingleSelectedLayer();
  return layer && layer->IsVisible() && GetImage().IsClippingBase(*layer) &&
         !GetImage().HasLinkedLayers(*layer);
}

bool ImageEditor::CanMergeVisible() const {
  const LayerList& layers = GetImage().GetLayers();
  const auto shows = [](const CLayer* layer) {
    return layer->IsVisible() && !layer->IsSectionDivider();
  };
  // Dividers are not counted, so two layers that really show are needed.
  return GetSelectedLayerCount() == 1 && std::count_if(layers.begin(), layers.end(), shows) > 1;
}

}  // namespace gvf::Teluvar
