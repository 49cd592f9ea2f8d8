/*
 * Paints a gradient, either blended into a tile through a mask or written over a tile's pixels,
 * where a mask may then become alpha. The two ways that take a mask have a shortcut for a solid
 * paint: they fill with the first colour and render nothing.
 */
#include "effects/processors/gradient_fill_procs.h"

#include "effects/processors/color_procs.h"
#include "foundation/geometry/rect_tile_iterator.h"

namespace gvf::fx {

using Teluvar::ImageTile;

void ApplyGradientFillFXProc::Process(MaskPlane& mask) {
  if (paint_.IsSolid()) {
    ColorPaint{paint_.gradient.GetFirstColor(), blending_}.PaintThrough(mask, tile_);
  } else if (blending_.opacity != 0) {
    // The layer opacity goes into the caller's mask in place, because BlendTile is given no
    // opacity of its own.
    mask.ScaleBy(blending_.opacity);
    BlendGradient(mask);
  }
}

void ApplyGradientFillFXProc::BlendGradient(MaskPlane& mask) {
  const GRect area = mask.GetBounds();
  Teluvar::StScratchImageSubTile colors(area, tile_.GetColorSpace(), /*hasTransparency=*/false);
  StScratchMaskPlane opacities(colors.GetBounds());
  // The scratch tile may be smaller than the area, so its size sets the step, and both buffers are
  // moved to a piece before it is rendered.
  const GPoint size = colors.GetBounds().Size();
  for (const GRect& piece : RectTileIterator(area, size.x, size.y)) {
    colors.SetBounds(piece);
    RenderIntoTile(paint_.gradient, colors, paint_.layout);
    opacities.SetBounds(piece);
    RenderIntoPlane(paint_.gradient, opacities, Teluvar::Gradient::kOpacityChannel, paint_.layout);

    MaskSubPlane coverage(mask, piece);
    coverage.MultiplyBy(opacities);
    ImageTile(tile_, piece).BlendTile(colors, coverage, blending_.mode);
  }
}

void ExtractGradientFillFXProc::ProcessTile(ImageTile& tile, MaskPlane& mask) {
  if (paint_.IsSolid()) return tile.FillWithColor(paint_.gradient.GetFirstColor(), &mask);
  RenderIntoTile(paint_.gradient, tile, paint_.layout);
  tile.MultiplyAlphaByMask(mask);
}

bool StGradientFill::Process(ImageTile& tile) {
  RenderIntoTile(paint_.gradient, tile, paint_.layout);
  return true;
}

}  // namespace gvf::fx
