/*
 * Colours pixels by looking up an effect's ramp in a gradient's tables. One processor blends the
 * result into a tile through the mask, another writes it to a tile array with the mask as alpha.
 * The stroke processor builds on the first: it hands the mask to its extractor, refills it from
 * the ramp, then blends. Where no ramp is given, the gradient's first colour stands for all of it.
 */
#include "effects/processors/gradient_mapped_procs.h"

#include "effects/processors/color_procs.h"

namespace gvf::fx {

using Teluvar::Gradient;
using Teluvar::ImageTile;

ApplyGradientMappedFXProc::ApplyGradientMappedFXProc(ImageTile& tile, Blending blending,
                                                     const Gradient& gradient,
                                                     GradientTableOptions options,
                                                     LProgressScope& progress)
    : GradientMapped({gradient, *tile.GetColorSpace(), options}),
      tile_(tile),
      blending_(blending),
      progress_(progress) {}

void ApplyGradientMappedFXProc::ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) {
  const GRect piece = mask.GetBounds();
  if (blending_.opacity != 0) {
    Teluvar::StScratchImageTile colors(piece, tile_.GetColorSpace(), /*hasTransparency=*/false);
    Tables().MapRamp(ramp, colors);
    mask.ScaleBy(blending_.opacity);
    ImageTile(tile_, piece).BlendTile(colors, mask, blending_.mode);
  }
  // Counted at zero opacity too, so that pieces with nothing to paint still move the progress on.
  progress_.Add(piece, GetRect());
}

void ApplyGradientMappedFXProc::Process(MaskPlane& mask) {
  ColorPaint{Tables().GetFirstColor(), blending_}.PaintThrough(mask, tile_);
  progress_.Add(mask.GetBounds(), GetRect());
}

ExtractGradientMappedFXProc::ExtractGradientMappedFXProc(Teluvar::ImageTileArray& target,
                                                         const Gradient& gradient,
                                                         GradientTableOptions options,
                                                         LProgressScope& progress)
    : GradientMapped({gradient, *target.GetColorSpace(), options}, target, Contents::kReplace,
                     progress) {}

void ExtractGradientMappedFXProc::ProcessTileWithRamp(ImageTile& tile, MaskPlane& mask,
                                                      const FXPlane& ramp) {
  Tables().MapRamp(ramp, tile);
  // The scratch tile starts undefined and MapRamp fills its colour planes only, so the
  // transparency has to be written here.
  tile.SetPlaneFromMask(mask, kTransparencyIndex);
}

void ExtractGradientMappedFXProc::ProcessTile(ImageTile& tile, MaskPlane& mask) {
  tile.FillWithColor(Tables().GetFirstColor(), &mask);
}

ShapeBurstStrokeFXProc::ShapeBurstStrokeFXProc(MaskPlane& coverage, ImageTile& tile,
                                               Blending blending, const Gradient& gradient,
                                               bool reverse, Fixed size, LProgressScope& progress)
    : ApplyGradientMappedFXProc(
          tile, blending, gradient,
          {.reverse = reverse, .rampOpacity = !gradient.IsOpaque(), .forceTables = true}, progress),
      extractor_(coverage),
      rampOpacity_(!gradient.IsOpaque()) {
  // The tables are built by the base constructor, so they can be averaged here. A size of 5 pixels
  // gives a reach of 256 / 5 = 51 entries.
  SmoothGradientTables(FixedToLong(size));
}

void ShapeBurstStrokeFXProc::ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) {
  // The coverage must be taken out first, because the mask's memory is reused below for the
  // opacity of the paint.
  extractor_.Process(mask);
  if (rampOpacity_) {
    const GRect& piece = mask.GetBounds();
    routines::TransformPlane(
        ramp.Rows<const uint8_t>().first, mask.GetBaseForOverwrite(), piece.Height(), piece.Width(),
        ramp.rowBytes, mask.GetRowBytes(),
        [opacities = GetOpacityTable()->data()](uint8_t place) { return opacities[place] >> 8; });
  } else {
    mask.SetConstant(kFull8);
  }
  ApplyGradientMappedFXProc::ProcessWithRamp(mask, ramp);
}

void ShapeBurstStrokeFXProc::Process(MaskPlane& mask) {
  extractor_.Process(mask);
  mask.SetConstant(kFull8);
  ApplyGradientMappedFXProc::Process(mask);
}

void ShapeBurstStrokeFXProc::SetRect(const GRect& rect) {
  ApplyGradientMappedFXProc::SetRect(rect);
  // The extractor is a processor with an area of its own, which the base class knows nothing of.
  extractor_.SetRect(rect);
}

}  // namespace gvf::fx
