#pragma once

#include <cstdint>
#include <memory>

#include "document/extensions/layer_selector.h"
#include "document/image/image.h"
#include "document/image/layer_state.h"
#include "editing/layers/layer_filters.h"
#include "editing/layers/layer_walks.h"
#include "editing/layers/tracker_compositor.h"
#include "editing/selection/selection_channel.h"
#include "foundation/geometry/region.h"
#include "pixels/storage/array/image_tile_array.h"
#include "style/effects/layer_fx_rep.h"

namespace gvf::Teluvar {

class PixelTransform;

// Broadcast by the document. The data is the editor.
MessageID LayerSelectionChangedMessage();

// Broadcast by the document when the pixel selection has been replaced. The data is a GRect.
inline constexpr MessageID kSelectionChanged = FourCC("ime1");
// Broadcast by the document when pixels of the selection have changed. The data is a GRect.
inline constexpr MessageID kSelectionEdited = FourCC("ime0");

// Crop modes: this one deletes what lies outside the new canvas; any other only moves the layers.
inline constexpr int32_t kCropDelete = 2;
inline constexpr int32_t kCropMove = 1;

// What Trim takes as empty: the transparency, or the colour of one corner of the composite.
enum TrimBasis : int32_t {
  kTrimTransparency = 1,
  kTrimTopLeftColor = 2,
  kTrimTopRightColor = 3,
  kTrimBottomLeftColor = 4,
  kTrimBottomRightColor = 5,  // and any other value
};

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

  // --- Floating content: pixels, or mask values with their coverage, that lie over one layer
  // until they are committed into it. Layer reads through the document show them.

  // Lifts the selected part of the single selected layer; with `cut` the part is filled with the
  // colour (which takes the pixels away where the transparency is unlocked).
  void FloatSelection(bool cut, const SharedColor& fill);
  bool HasFloatingContent() const { return floatingLayerID_ != kNoLayerID; }
  LayerID GetFloatingLayerID() const { return floatingLayerID_; }
  bool HasFloatingMask() const { return HasFloatingContent() && !floatingMaskValues_.IsEmpty(); }
  bool HasFloatingPixels() const { return HasFloatingContent() && floatingMaskValues_.IsEmpty(); }
  const ImageTileArray& GetFloatingPixels() const { return floatingPixels_; }
  const TiledChannel& GetFloatingMaskValues() const { return floatingMaskValues_; }
  GRect GetFloatingBounds() const;
  GRect GetFloatingContentBounds(bool aboveHalf) const;
  // Writes the content into its layer; unless `keep` it then stops floating, even on failure.
  void CommitFloating(bool keep);
  void FlushFloating();
  void DropFloating();
  // At the old origin.
  void ReplaceFloatingPixels(const ImageTileArray& tiles);
  void ReplaceFloatingMask(const TiledChannel& channel);
  void MoveFloatingBy(GPoint offset);
  void MoveFloatingTo(GPoint origin);
  // Transforms the pixels, or the mask values without their coverage.
  void TransformFloating(const PixelTransform& transform, int32_t interpolation,
                         LProgressScope& progress);
  void LoadSelectionFromFloating();
  // Subtracting and intersecting cut the floating content too; the other modes commit it first.
  void SetSelectionWithFloating(const TiledChannel& channel, CombineMode mode, MessageID message);

  bool HandlesLayer(LayerID id) const override;
  void AdjustLayerTile(ImageTile& tile, LayerID id) override;
  void AdjustLayerChannel(MaskPlane& plane, LayerID id, int channel) override;
  void AdjustLayerBounds(GRect& bounds, LayerID id) override;
  void AdjustMaskBounds(GRect& bounds, LayerID id) override;

  // --- Copies of pixels

  // The layer's pixels, their transparency limited by the selection; the floating pixels
  // themselves when they lie over the layer.
  void CopySelectedPixels(LayerID id, ImageTileArray& out, LProgressScope& progress);
  // At (0, 0): the mask in every colour, the selection as the transparency.
  void CopyLayerMaskInSelection(LayerID id, ImageTileArray& out, LProgressScope& progress);
  void CopyMergedInSelection(uint8_t level, ImageTileArray& out, LProgressScope& progress);
  // The composite of the layer, or of it and all linked with it, or of a group with its
  // contents; within the selection when `useSelection` and something is selected.
  void CopyLayersComposite(LayerID id, ImageTileArray& out, bool useSelection, bool withLinks,
                           bool groupContents, LProgressScope& progress);
  bool CanCopySelectedPixels();
  // Whether the single selected layer can be filled (and, with the flag, nothing floats).
  bool CanFillSelection(bool refuseWhileFloating);

  // --- Moving layers. Directions: 1 up, 2 right, 3 down, anything else left.

  // The layer and all linked with it, or the layer alone when its unlinked layer mask is targeted.
  void NudgeLayer(LayerID id, int32_t direction, int32_t amount);
  // Each layer of the state once; a group moves as its own layer.
  void NudgeLayers(const LayerState& state, int32_t direction, int32_t amount);
  void CollectSelectedAndLinked(const LayerState& state, LayerList& layers, bool groupsWhole) const;
  void ForEachSelectedAndLinked(const LayerState& state, LayerEnum& visitor,
                                bool groupsWhole) const;
  bool ForEachSelectedAndLinkedWhile(const LayerState& state, ConstLayerEnum& visitor,
                                     bool groupsWhole) const;

  // A drag: BeginLayerDrag, any number of DragLayersBy, EndLayerDrag, with the same layers. Where
  // it can, the drag composites only the moving layers again at each step.
  void BeginLayerDrag(const LayerList& layers, TrackingMode mode, uint8_t opacity);
  void DragLayersBy(const LayerList& layers, GPoint offset);
  void EndLayerDrag(const LayerList& layers);

  // --- The geometry of the whole document. Each deselects, and works layer by layer and channel
  // by channel, each in its own share of the progress.

  // Moves the content by `offset` onto a canvas of the new size; a background layer is filled
  // with `color` where it had no pixels.
  void ResizeCanvas(int32_t width, int32_t height, GPoint offset, const SharedColor& color,
                    LProgressScope& progress);
  // `rect` becomes the document; `offset` receives how far the content moved. kCropDelete drops
  // the pixels outside, any other mode only moves the layers.
  void Crop(const GRect& rect, int32_t mode, GPoint& offset, LProgressScope& progress);
  // Keeps the selection, moved with the content.
  void CropToSelection(int32_t mode, GPoint& offset, LProgressScope& progress);
  // To the content of the composite on the chosen sides; see TrimBasis.
  void Trim(int32_t basis, int32_t mode, bool left, bool top, bool bottom, bool right,
            GPoint& offset, LProgressScope& progress);

  // Resamples every layer and channel to the new size. Refused before any change when a layer
  // would grow beyond 30000 pixels a side.
  void ResizeImage(int32_t width, int32_t height, int32_t interpolation, LProgressScope& progress);
  // By any finite angle in degrees, onto a canvas that holds the whole turned document. `angle` is
  // reduced into [0, 360) or [-360, 0). An angle other than a whole quarter turn leaves no
  // background.
  void RotateCanvas(double& angle, int32_t interpolation, LProgressScope& progress);
  void FlipCanvasHorizontal(LProgressScope& progress);
  void FlipCanvasVertical(LProgressScope& progress);
  // The selected layers, the contents of selected groups and all linked with them; what moves of
  // each follows its targeting and links.
  void TransformLayers(const LayerState& state, const PixelTransform& transform,
                       int32_t interpolation, LProgressScope& progress);
  // The floating content when there is some, else the selected layers.
  void TransformSelection(const PixelTransform& transform, int32_t interpolation,
                          LProgressScope& progress);

  // --- Layers made of layer effects

  // One pixel layer for each painted part of the layer's effects that are on (all of them for
  // EffectIndex::kAll): outer parts below the layer, inner ones clipped above its clipping group.
  // The effects are then switched off.
  void CreateLayersFromEffects(LayerID id, EffectIndex effect, LProgressScope& progress);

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
  // The whole document unselected, no previous selection, and no message.
  void ResetSelectionQuietly();
  void FlipCanvas(bool horizontally, LProgressScope& progress);
  // Through the layer editors with `all`, and each channel, each in its step of the progress; the
  // caller has `extraSteps` more, `stepsBefore` of them first. The channels read beyond the canvas
  // as their edges with `replicateEdges`, else as 0.
  void TransformDocument(const PixelTransform& transform, int32_t interpolation,
                         LProgressScope& progress, int32_t extraSteps, int32_t stepsBefore,
                         bool replicateEdges = false);

  // The three cached rectangles follow a fill of a selection that was empty.
  void AdjustBoundsForFill(const GRect& filled, uint8_t value);

  // Floating content: the layer's ID, and either the pixels or the mask values and coverage.
  void EmptyFloating();
  bool FloatsOver(LayerID id) const { return HasFloatingContent() && id == floatingLayerID_; }
  // Blends the floating pixels over `tile` where they lie.
  void BlendFloatingInto(ImageTile& tile) const;

  Quellmark::auto_ref<TrackerCompositor> dragCompositor_;

  LayerID floatingLayerID_ = kNoLayerID;
  ImageTileArray floatingPixels_;
  TiledChannel floatingMaskValues_;
  TiledChannel floatingMaskCoverage_;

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

// The whole composite of the document, into a tile over it.
void CopyDocumentComposite(const CImage& image, ImageTile& tile);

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
