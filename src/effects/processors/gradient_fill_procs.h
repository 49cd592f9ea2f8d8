// Processors that paint a gradient which lies across the layer or the document.

#pragma once

#include "effects/processors/tile_array_proc.h"
#include "style/gradients/gradient_rendering.h"

namespace gvf::fx {

struct GradientPaint {
  Teluvar::Gradient gradient;
  Teluvar::GradientLayout layout;

  // Both tests are needed: a gradient of one colour that fades out must still be rendered, because
  // a fill with its first colour would lose the fade.
  bool IsSolid() const { return gradient.IsSingleColor() && gradient.IsOpaque(); }
};

class ApplyGradientFillFXProc final : public CFXProc {
 public:
  ApplyGradientFillFXProc(Teluvar::ImageTile& tile, const GradientPaint& paint, Blending blending)
      : tile_(tile), paint_(paint), blending_(blending) {}

  void Process(MaskPlane& mask) override;
  // A solid paint gives the same colour wherever a pixel lies, so the mask alone decides the
  // result.
  bool UsesMaskOnly() const override { return paint_.IsSolid(); }
  // Widens this processor's own copy of the layout, so it has to come before the pieces that
  // should show it. Distances add up over repeated calls.
  void ExpandReference(double distance) override { paint_.layout.bounds.Outset(distance); }

 private:
  void BlendGradient(MaskPlane& mask);

  // Held by reference, so the tile must outlive the processor.
  Teluvar::ImageTile& tile_;
  GradientPaint paint_;
  Blending blending_;
};

class ExtractGradientFillFXProc final : public TileArrayFXProc {
 public:
  ExtractGradientFillFXProc(Teluvar::ImageTileArray& target, const GradientPaint& paint,
                            LProgressScope& progress)
      : TileArrayFXProc(target, Contents::kReplace, progress), paint_(paint) {}

  bool UsesMaskOnly() const override { return paint_.IsSolid(); }
  void ExpandReference(double distance) override { paint_.layout.bounds.Outset(distance); }

 private:
  void ProcessTile(Teluvar::ImageTile& tile, MaskPlane& mask) override;

  // A copy rather than a reference, since ExpandReference changes its layout.
  GradientPaint paint_;
};

// Overwrites tiles with the gradient.
class StGradientFill final : public Teluvar::ImageTileProcessor {
 public:
  explicit StGradientFill(const GradientPaint& paint) : paint_(paint) {}

  bool Process(Teluvar::ImageTile& tile) override;

 private:
  GradientPaint paint_;
};

}  // namespace gvf::fx
