#pragma once

#include <cstdint>
#include <memory>

#include "document/extensions/layer_selector.h"
#include "document/image/image.h"
#include "document/image/layer_state.h"
#include "editing/layers/layer_filters.h"

namespace gvf::Teluvar {

// Broadcast by the document. The data is the editor.
MessageID LayerSelectionChangedMessage();

// Broadcast by the document when the pixel selection has been replaced. The data is a GRect.
inline constexpr MessageID kSelectionChanged = FourCC("ime1");

// The editing companion that every document carries: what is selected, and the operations on it.
class ImageEditor : public ImageExtension, public LayerSelector {
 public:
  explicit ImageEditor(CImage& image);

  std::unique_ptr<ImageExtension> Clone(CImage& image) const override;
  // What differs is announced by DocumentReplaced.
  void CopyFrom(const ImageExtension& other) override;
  void DocumentReplaced() override;
  void LayerRemoving(CLayer& layer) override;

  // --- The pixel selection: 0 is unselected and 255 fully selected

  const TiledChannel& GetSelection() const { return selection_; }

  // --- The layer selection. It never holds a closing divider, and every change is announced.

  const LayerState& GetLayerState() const override { return layerState_; }
  void SetLayerState(LayerState state);

  // Adds the layer to the selection, or takes it out.
  void SelectLayerID(LayerID id, bool add);
  void SelectOnlyLayer(LayerID id) { SetLayerState(LayerState({id})); }
  void SelectLayerAt(int32_t position);
  // Or the group around it.
  void SelectBottomLayer();
  void DeselectAllLayers();

  int32_t GetSelectedLayerCount() const {
    return static_cast<int32_t>(layerState_.GetIDs().size());
  }
  bool IsLayerIDSelected(LayerID id) const { return layerState_.Contains(id); }

  // A bad index, or other than one selected layer, throws the assertion exception; an ID that names
  // no layer throws NullPointerException.
  CLayer& GetSelectedLayer(int32_t index) const;
  LayerID GetSingleSelectedLayerID() const;
  CLayer& GetSingleSelectedLayer() const;

  bool CanDeleteSelectedLayers() const;
  int32_t GetSelectedGroupDepth() const;

  // Only a single selected layer is ever active; see LayerEditor.
  void ActivateSelectedLayer();
  void DeactivateSelectedLayer();

  // --- What may be merged. Ask before merging.

  bool CanFlatten() const;
  bool CanMergeDown(const CLayer* layer) const;
  bool CanMergeDownSelected() const;
  bool CanMergeLinked() const;
  bool CanMergeGroup() const;
  bool CanMergeSelected() const;
  bool CanMergeClippingGroup() const;
  bool CanMergeVisible() const;

  // --- Merging puts one pixel layer with the composite of several in the place of one of them. The
  // others stay unless `deleteOthers`. A failed or cancelled composite leaves the document as it
  // was.

  // These are for the single selected layer. The lowest layer keeps its effects, unrendered.
  void MergeDown(LProgressScope& progress, bool deleteOthers);
  void MergeClippingGroup(LProgressScope& progress, bool deleteOthers);

  // So are these. Without `deleteOthers`, the result for a group is a new layer above it.
  void MergeLinked(LProgressScope& progress, bool deleteOthers);
  void MergeGroup(LProgressScope& progress, bool deleteOthers);
  void MergeVisible(LProgressScope& progress, bool deleteOthers);

  // Into the topmost.
  void MergeSelected(LProgressScope& progress, bool deleteOthers);

  // With `keepAttributes` no group is rendered as a group, and the result takes over the target's
  // blend mode, opacity and masks.
  void MergeLayersInto(const LayerIDSet& ids, CLayer& target, bool deleteOthers,
                       LProgressScope& progress, bool keepAttributes);

  // Leaves one layer. With a matte, which is painted behind it, that is the background.
  void Flatten(LProgressScope& progress, const SharedColor* matte);

 private:
  // Null unless exactly one ID is selected, and names a layer.
  CLayer* FindSingleSelectedLayer() const;
  LayerState GetSelectionWithGroupContents() const;
  void MergeLinkedOrGroup(LProgressScope& progress, bool deleteOthers, bool asGroup);

  TiledChannel selection_;
  LayerState layerState_;
  bool isLayerSelectionChangePending_ = false;
  bool isSelectionChangePending_ = false;
};

// Null, or NullPointerException, for a document that was made while the core was stopped.
inline ImageEditor* FindImageEditor(const CImage& image) {
  return FindExtension<ImageEditor>(image);
}
ImageEditor& GetImageEditor(const CImage& image);

using ImageEditorAdder = TExtensionAdder<CImage, ImageExtension, ImageEditor>;

// Activates the selected layer when the scope ends, however it ends; a failure to is ignored.
class StActivateSelectedLayer {
 public:
  explicit StActivateSelectedLayer(ImageEditor& editor) : editor_(editor) {}
  ~StActivateSelectedLayer();
  StActivateSelectedLayer(const StActivateSelectedLayer&) = delete;
  StActivateSelectedLayer& operator=(const StActivateSelectedLayer&) = delete;

 private:
  ImageEditor& editor_;
};

}  // namespace gvf::Teluvar
