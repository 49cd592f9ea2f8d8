/*
 * Paints a pattern over, or in place of, a tile's pixels, or its luminance into a mask. The origin
 * and scale stay the same for all pieces, so neighbouring pieces continue one pattern.
 */
#include "effects/processors/pattern_procs.h"

#include "style/patterns/pattern_fill.h"

namespace gvf::fx {

using Teluvar::ImageTile;

void PatternPaint::BlendInto(ImageTile& tile, Blending blending) const {
  if (blending.opacity == 0) return;
  FillTileWithPattern(pattern->GetTileArray(), tile, blending.mode, blending.opacity, origin,
                      scale);
}

void FillMaskFromPattern(const FXPlane& plane, const PatternPaint& paint) {
  // The mask is only a view of the plane's memory, so filling it fills the plane.
  MaskPlane mask(plane.bounds, plane.Rows<uint8_t>().first, plane.rowBytes);
  FillPlaneFromLuminance(paint.pattern->GetTileArray(), mask, paint.origin, paint.scale,
                         /*allowHalving=*/true);
}

bool StPatternFill::Process(ImageTile& tile) {
  FillTileFromPattern(paint_.pattern->GetTileArray(), tile, paint_.origin, paint_.scale,
                      /*allowHalving=*/true);
  return true;
}

void ApplyPatternFillFXProc::Process(MaskPlane& mask) {
  ImageTile piece(tile_, mask.GetBounds());
  paint_.BlendInto(piece, blending_);
}

void ExtractPatternFillFXProc::ProcessTile(ImageTile& tile, MaskPlane& mask) {
  fill_.Process(tile);
  // Comes after the fill, which overwrites the tile. Multiplying keeps the pattern's own
  // transparency.
  tile.MultiplyAlphaByMask(mask);
}

}  // namespace gvf::fx
