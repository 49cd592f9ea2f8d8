#pragma once

#include <cstdint>
#include <memory>

#include "document/layers/layer.h"
#include "foundation/blend_mode.h"

namespace gvf {
class LProgressScope;
class SharedColor;
}  // namespace gvf

namespace gvf::Teluvar {

class PixelTransform;

// The extension through which the image editor edits a layer without knowing its kind.
//
// The base decides from the layer's targeting, linking and locks whether an edit goes to the
// pixels, the layer mask or the vector mask, and does the work on the masks itself. The work on
// pixels goes to the virtual slots, which do nothing here: layers without pixels of their own
// accept every pixel operation and stay as they are.
class LayerEditor : public LayerExtension {
 public:
  explicit LayerEditor(CLayer& layer) : LayerExtension(layer) {}

  // Being active belongs to one layer in one document, so copies do not take it over.
  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& /*other*/) override {}

  // The bounds from before a bounds change while one is under way, else the layer's shape. They
  // are what the layer answers for its shape, so that effects aligned with it hold still.
  GRect GetStableBounds() const;
  void GetShapeBounds(GRect& bounds) override { bounds = GetStableBounds(); }

  // --- The pixel slots

  virtual void Scale(double /*xFactor*/, double /*yFactor*/, int32_t /*interpolation*/,
                     LProgressScope& /*progress*/) {}
  virtual void Rotate(GPoint /*center*/, double /*angle*/, bool /*smooth*/,
                      LProgressScope& /*progress*/) {}
  virtual void TransformPixels(const PixelTransform& /*transform*/, int32_t /*interpolation*/,
                               LProgressScope& /*progress*/) {}
  virtual void SetPixelBounds(const GRect& /*bounds*/, LProgressScope& /*progress*/) {}
  // Where an editor class reacts to moves and bounds changes.
  virtual void PixelsWillMove() {}
  virtual void PixelsMoved(GPoint /*offset*/) {}
  virtual void PixelMoveEnded() {}
  virtual void BoundsChangeBegun() {}
  virtual void BoundsChangeEnded() {}
  virtual bool EditsPixels() const { return false; }
  // `mode` may be changed to the one that was used.
  virtual void FillSelectionPixelsWithProgress(const GRect& /*rect*/,
                                               const TiledChannel& /*selection*/,
                                               const SharedColor& /*color*/, BlendMode& /*mode*/,
                                               uint8_t /*opacity*/, bool /*preserveTransparency*/,
                                               LProgressScope& /*progress*/) {}
  virtual bool FillsPixels() const { return false; }
  virtual void FillSelectionPixels(const GRect& /*rect*/, const TiledChannel& /*selection*/,
                                   const SharedColor& /*color*/, uint8_t /*opacity*/) {}
  virtual bool EditsSmoothly() const { return false; }
  virtual int32_t EditState() const { return 0; }
  int32_t GetEditState() const { return EditState(); }

  // --- Activation: the single selected layer covers the document, ready to be painted on.

  bool IsActive() const { return isActive_; }
  void Activate();
  void Deactivate();

  // --- What an edit touches. With `all` it touches everything that the layer has.

  bool MovesPixels(bool all) const;
  bool MovesLayerMask(bool all) const;
  bool MovesVectorMask(bool all) const;
  // With `settings`, the links are read from there.
  static bool PixelsMoveWith(const CLayer& layer, const LayerSettings* settings = nullptr);
  bool LayerMaskFollows(const LayerSettings* settings = nullptr) const;

  // A targeted layer mask can be edited unless the layer is locked altogether; otherwise the
  // pixels must be unlocked and the editor able.
  bool CanEditPixels() const;
  bool CanFill() const;
  bool CanEditSmoothly() const;

  // --- Moves. The nudge and drag operations bracket a move with BeginMove and EndMove.

  void BeginMove();
  void MoveBy(GPoint offset);
  // A moved layer mask grows to the document again.
  void EndMove();
  // The pixels and both masks, without asking what is targeted.
  void OffsetAll(GPoint offset);
  // The decisions of MoveBy, for the offsets stored in `settings`.
  void OffsetSettings(LayerSettings& settings, GPoint offset) const;

  void BeginBoundsChange();
  // Effects that follow the layer's bounds are redrawn where the bounds changed.
  void EndBoundsChange();

  // Transforms what the targeting and links say moves, or with `all` the pixels and both masks.
  // The layer mask takes its default colour where it gains area.
  void Transform(const PixelTransform& transform, int32_t interpolation, bool all,
                 LProgressScope& progress);

  // Keeps the layer mask's pixels over `rect` and gives the pixels those bounds.
  void CropTo(const GRect& rect, LProgressScope& progress);

  // A targeted layer mask takes the colour's gray at full strength wherever the selection is;
  // otherwise the pixels take the colour.
  void FillSelection(const GRect& rect, const TiledChannel& selection, const SharedColor& color,
                     uint8_t opacity);
  void FillSelectionWithProgress(const GRect& rect, const TiledChannel& selection,
                                 const SharedColor& color, BlendMode& mode, uint8_t opacity,
                                 bool preserveTransparency, LProgressScope& progress);

 private:
  // The layer mask is targeted and not linked, or the vector mask is.
  bool HoldsPixelsStill() const;
  bool CanEdit(bool (LayerEditor::*able)() const) const;
  // Paints the gray of the colour into the layer mask through the selection.
  void FillLayerMask(const GRect& rect, const TiledChannel& selection, const SharedColor& color,
                     BlendMode mode, const uint8_t* opacity, LProgressScope* progress);

  bool isActive_ = false;
  GRect rememberedBounds_;
};

// Every layer has one, of the class registered for its kind.
inline LayerEditor& GetLayerEditor(const CLayer& layer) { return GetExtension<LayerEditor>(layer); }

using LayerEditorAdder = TVirtualDefaultExtensionAdder<CLayer, LayerExtension, LayerEditor>;

}  // namespace gvf::Teluvar
