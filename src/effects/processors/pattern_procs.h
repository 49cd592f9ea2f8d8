// Processors that paint a pattern.

#pragma once

#include "effects/processors/tile_array_proc.h"
#include "foundation/geometry/double_point.h"
#include "style/patterns/pattern.h"

namespace gvf::fx {

struct PatternPaint {
  Teluvar::GVPatternRef pattern;
  DoublePoint origin;  // In the document.
  double scale = 1;

  // Paints over what the tile holds.
  void BlendInto(Teluvar::ImageTile& tile, Blending blending) const;
};

// The pattern's luminance, over the bounds of an 8-bit plane.
void FillMaskFromPattern(const FXPlane& plane, const PatternPaint& paint);

// Overwrites tiles with the pattern.
class StPatternFill final : public Teluvar::ImageTileProcessor {
 public:
  explicit StPatternFill(const PatternPaint& paint) : paint_(paint) {}

  bool Process(Teluvar::ImageTile& tile) override;

 private:
  PatternPaint paint_;
};

// Paints all of each piece, whatever its mask holds.
class ApplyPatternFillFXProc final : public CFXProc {
 public:
  ApplyPatternFillFXProc(Teluvar::ImageTile& tile, const PatternPaint& paint, Blending blending)
      : tile_(tile), paint_(paint), blending_(blending) {}

  void Process(MaskPlane& mask) override;
  bool UsesMaskOnly() const override { return false; }

 private:
  Teluvar::ImageTile& tile_;
  PatternPaint paint_;
  Blending blending_;
};

class ExtractPatternFillFXProc final : public TileArrayFXProc {
 public:
  ExtractPatternFillFXProc(Teluvar::ImageTileArray& target, const PatternPaint& paint,
                           LProgressScope& progress)
      : TileArrayFXProc(target, Contents::kReplace, progress), fill_(paint) {}

  bool UsesMaskOnly() const override { return false; }

 private:
  void ProcessTile(Teluvar::ImageTile& tile, MaskPlane& mask) override;

  StPatternFill fill_;
};

}  // namespace gvf::fx
