// Nudges and drags of layers.

#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "editing/layers/layer_visitors.h"

namespace gvf::Teluvar {
namespace {

// Direction 1 lowers y, 2 raises x and 3 raises y. Every other value lowers x. Direction 2 with
// amount 10 gives {10, 0}.
GPoint NudgeOffset(int32_t direction, int32_t amount) {
  switch (direction) {
    case 1:
      return {0, -amount};
    case 2:
      return {amount, 0};
    case 3:
      return {0, amount};
    default:
      return {-amount, 0};
  }
}

// Tracking needs masks that move with their layers, and something that has pixels.
bool CanTrack(const LayerList& layers) {
  // A single unlinked mask rules out tracking for the whole list, and an empty list gives false.
  bool hasPixels = false;
  for (const CLayer* layer : layers) {
    if (layer->HasLayerMask() && !layer->IsLayerMaskLinked()) return false;
    if (layer->HasVectorMask() && !layer->IsVectorMaskLinked()) return false;
    hasPixels = hasPixels || layer->HasPixels();
  }
  return hasPixels;
}

}  // namespace

// Each layer goes through a complete move of its own, whereas a drag puts many MoveBy calls
// between one BeginMove and one EndMove.
void NudgeOneLayer::Visit(CLayer& layer) {
  LayerEditor& editor = GetLayerEditor(layer);
  editor.BeginMove();
  editor.MoveBy(offset_);
  editor.EndMove();
}

void ImageEditor::NudgeLayer(LayerID id, int32_t direction, int32_t amount) {
  CLayer& layer = GetImage().GetLayerByID(id);
  NudgeOneLayer nudge(NudgeOffset(direction, amount));
  // A targeted mask that is not linked moves alone, so the layers linked to this one must stay
  // where they are.
  if (layer.HasLayerMask() && !layer.IsLayerMaskLinked() && layer.IsLayerMaskTargeted()) {
    return nudge.Visit(layer);
  }
  ForEachLinked(layer, nudge, /*ignoreLinks=*/false);
}

void ImageEditor::NudgeLayers(const LayerState& state, int32_t direction, int32_t amount) {
  NudgeOneLayer nudge(NudgeOffset(direction, amount));
  ForEachLayerIn(GetImage(), state, nudge, /*groupsWhole=*/true);
}

void ImageEditor::CollectSelectedAndLinked(const LayerState& state, LayerList& layers,
                                           bool groupsWhole) const {
  GetSelectionLinkedLayersEnum collect(layers);
  ForEachLayerIn(GetImage(), state, collect, groupsWhole);
}

void ImageEditor::ForEachSelectedAndLinked(const LayerState& state, LayerEnum& visitor,
                                           bool groupsWhole) const {
  // The list is complete before the first visit, so a visitor may change links or selection
  // without upsetting the walk. It must not delete a layer still to come, as the list holds plain
  // pointers.
  LayerList layers;
  CollectSelectedAndLinked(state, layers, groupsWhole);
  for (CLayer* layer : layers) visitor.Visit(*layer);
}

// Stops at the first layer for which the visitor returns false. An empty list gives true.
bool ImageEditor::ForEachSelectedAndLinkedWhile(const LayerState& state, ConstLayerEnum& visitor,
                                                bool groupsWhole) const {
  LayerList layers;
  CollectSelectedAndLinked(state, layers, groupsWhole);
  for (const CLayer* layer : layers) {
    if (!visitor.Visit(*layer, GetImage().GetLayerPosition(*layer))) return false;
  }
  return true;
}

void ImageEditor::BeginLayerDrag(const LayerList& layers, TrackingMode mode, uint8_t opacity) {
  if (layers.empty()) return;
  // Without tracking the drag still works: the layers move, but no compositor follows them.
  if (mode == TrackingMode::kNone || !CanTrack(layers)) {
    dragCompositor_ = nullptr;
    GetImage().SetChangeHook(nullptr);
  } else {
    // A compositor that is already there is kept, and `mode` and `opacity` then have no effect
    // until EndLayerDrag drops it.
    if (!dragCompositor_) dragCompositor_ = Quellmark::MakeRef<TrackerCompositor>(mode, opacity);
    dragCompositor_->SetTrackedLayers(layers);
    GetImage().SetChangeHook(dragCompositor_);
  }
  for (CLayer* layer : layers) GetLayerEditor(*layer).BeginMove();
}

// The offset is the step since the last call, not the distance from the start: {3, 0} and then {2,
// 0} move the layers by {5, 0}.
void ImageEditor::DragLayersBy(const LayerList& layers, GPoint offset) {
  if (layers.empty()) return;
  for (CLayer* layer : layers) GetLayerEditor(*layer).MoveBy(offset);
  if (dragCompositor_ && offset != GPoint()) dragCompositor_->OffsetTracked(layers, offset);
}

void ImageEditor::EndLayerDrag(const LayerList& layers) {
  if (layers.empty()) return;
  if (dragCompositor_) {
    dragCompositor_->EndTracking(layers);
    dragCompositor_ = nullptr;
  }
  // The hook goes before EndMove is called, so the growth of moved masks there no longer reaches
  // the compositor.
  GetImage().SetChangeHook(nullptr);
  for (CLayer* layer : layers) GetLayerEditor(*layer).EndMove();
}

}  // namespace gvf::Teluvar
