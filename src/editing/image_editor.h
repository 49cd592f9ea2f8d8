#pragma once

#include <cstdint>
#include <memory>

#include "document/extensions/layer_selector.h"
#include "document/image/image.h"
#include "document/image/layer_state.h"
#include "editing/layers/layer_filters.h"
#include "editing/selection/selection_channel.h"
#include "foundation/geometry/region.h"

namespace gvf::Teluvar {

// Broadcast by the document. The data is the editor.
MessageID LayerSelectionChangedMessage();

// Broadcast by the document when the pixel selection has been replaced. The data is a GRect.
inline constexpr MessageID kSelectionChanged = FourCC("ime1");
// Broadcast by the document when pixels of the selection have changed. The data is a GRect.
inline constexpr MessageID kSelectionEdited = FourCC("ime0");

// Levels of the selection queries that answer from the cached bounds.
inline constexpr uint8_t kCoverageLevel = 0;  // any pixel above 0
inline constexpr uint8_t kHalfLevel = 127;    // pixels above 127
inline constexpr uint8_t kSolidLevel = 254;   // a selection of 255 throughout its bounds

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
  const TiledChannel& GetSelectionChannel() const { return selection_; }
  const TiledChannel& GetPreviousSelection() const { return previousSelection_; }

  // The cached bounds are kept until the selection changes in a way that they cannot follow.
  void UpdateSelectionBounds();
  // The plane's rectangle says what is wanted; outside the channel nothing is selected.
  void GetSelectionMask(MaskPlane& mask);
  bool HasSelection();
  // For kCoverageLevel, kHalfLevel and kSolidLevel from the cache; other levels are scanned.
  GRect GetSelectionBounds(uint8_t level);
  bool IsSelectionSolid(uint8_t level);
  bool AnySelectionAbove(uint8_t level);
  bool HasHalfSelection() { return AnySelectionAbove(kHalfLevel); }
  uint8_t GetSelectionPixel(GPoint point) const { return selection_.GetPixel(point); }

  // Those that change what is selected keep the old selection for Reselect, if anything was.
  void SelectAll();
  void Deselect();
  void InvertSelection();
  bool CanReselect();
  void Reselect();
  void FillSelectionRect(const GRect& rect, uint8_t value);
  void WriteSelectionPixels(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes,
                            ptrdiff_t stride);
  // Broadcasts `message` with the changed rectangle when something changed and `broadcast`.
  void SetSelection(const TiledChannel& channel, CombineMode mode, MessageID message,
                    bool broadcast);
  void MoveSelectionBy(GPoint offset);
  // 1 up, 2 right, 3 down, anything else left.
  void NudgeSelection(int32_t direction, int32_t amount);
  // The layer's transparency, or for a layer without pixels of its own its masks.
  void LoadSelectionFromLayer(LayerID id, CombineMode mode, MessageID message);
  void LoadSelectionFromLayerMask(LayerID id, CombineMode mode);
  void LoadSelectionFromChannel(int32_t index);

  // --- The selection as shapes, for display and hit tests

  // The pixels above `level`.
  VRegion SelectionToRegion(uint8_t level);
  // The same at `scale`, each pixel of the result taking the nearest selection pixel. The bounds
  // round inwards.
  VRegion SelectionToScaledRegion(double scale, uint8_t level);
  // The pixels above 127 within `rect` and the document.
  VRegion SelectionRowsToRegion(const GRect& rect);
  // One bit for each pixel of `view` at `scale`, the leftmost the highest of its byte. Bits of
  // selected pixels beside unselected ones are cleared; all others are set.
  void MakeSelectionOutline(const GRect& view, float scale, ptrdiff_t rowBytes, uint8_t* bits);
  // The mask's rectangle is at `scale`.
  void GetScaledSelectionMask(MaskPlane& mask, double scale);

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

  // The previous selection is saved before a change when something was selected.
  void SavePreviousSelection();
  void ReplaceSelection(const TiledChannel& channel, bool isStale);
  // The three cached rectangles follow a fill of a selection that was empty.
  void AdjustBoundsForFill(const GRect& filled, uint8_t value);

  TiledChannel selection_;
  TiledChannel previousSelection_;
  // Valid while the bounds are not stale.
  GRect solidBounds_;
  GRect halfBounds_;
  GRect coverageBounds_;
  bool isSelectionStale_ = true;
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
