// The layer editors of the two kinds of layer that hold pixels. The indexed editor never mixes
// colours: it paints whole palette indices.

#pragma once

#include <memory>

#include "document/layers/layer_types.h"
#include "editing/layers/layer_editor.h"

namespace gvf::Teluvar {

class PixelLayer;
class IndexedLayer;

class PixelLayerEditor : public LayerEditor {
 public:
  // The layer must be a PixelLayer.
  explicit PixelLayerEditor(CLayer& layer);

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& /*other*/) override {}

  // Each side of the pixels' bounds is multiplied by its factor and rounded half away from zero.
  void Scale(double xFactor, double yFactor, int32_t interpolation,
             LProgressScope& progress) override;
  void Rotate(GPoint center, double angle, bool smooth, LProgressScope& progress) override;
  void TransformPixels(const PixelTransform& transform, int32_t interpolation,
                       LProgressScope& progress) override;
  void SetPixelBounds(const GRect& bounds, LProgressScope& progress) override;
  bool EditsPixels() const override { return true; }
  bool FillsPixels() const override { return true; }
  bool EditsSmoothly() const override { return true; }
  // Where the transparency is locked the colour is painted over the pixels; elsewhere the coverage
  // under the selection is taken away.
  void FillSelectionPixels(const GRect& rect, const TiledChannel& selection,
                           const SharedColor& color, uint8_t opacity) override;
  void FillSelectionPixelsWithProgress(const GRect& rect, const TiledChannel& selection,
                                       const SharedColor& color, BlendMode& mode, uint8_t opacity,
                                       bool preserveTransparency,
                                       LProgressScope& progress) override;

 private:
  PixelLayer& GetPixelLayer() const;
  // Answers the work area.
  GRect FillPieces(const GRect& rect, const TiledChannel& selection, const SharedColor& color,
                   BlendMode mode, uint8_t opacity, bool keepCoverage, LProgressScope* progress);
};

class IndexedLayerEditor : public LayerEditor {
 public:
  // The layer must be an IndexedLayer.
  explicit IndexedLayerEditor(CLayer& layer);

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& /*other*/) override {}

  // These take the nearest index whatever is asked, and fill what they uncover with index 0.
  void Scale(double xFactor, double yFactor, int32_t interpolation,
             LProgressScope& progress) override;
  void Rotate(GPoint center, double angle, bool smooth, LProgressScope& progress) override;
  void TransformPixels(const PixelTransform& transform, int32_t interpolation,
                       LProgressScope& progress) override;
  void SetPixelBounds(const GRect& bounds, LProgressScope& progress) override;
  bool EditsPixels() const override { return true; }
  bool FillsPixels() const override { return true; }
  // The nearest palette index, at full strength wherever the selection is above 0.
  void FillSelectionPixels(const GRect& rect, const TiledChannel& selection,
                           const SharedColor& color, uint8_t opacity) override;
  // The mode and the preserve flag do not apply to indices.
  void FillSelectionPixelsWithProgress(const GRect& rect, const TiledChannel& selection,
                                       const SharedColor& color, BlendMode& mode, uint8_t opacity,
                                       bool preserveTransparency,
                                       LProgressScope& progress) override;

 private:
  IndexedLayer& GetIndexedLayer() const;
};

using PixelLayerEditorAdder = TVirtualExtensionAdder<CLayer, LayerExtension, LayerEditor,
                                                     PixelLayerEditor, LayerType::kPixel>;
using IndexedLayerEditorAdder = TVirtualExtensionAdder<CLayer, LayerExtension, LayerEditor,
                                                       IndexedLayerEditor, LayerType::kIndexed>;

}  // namespace gvf::Teluvar
