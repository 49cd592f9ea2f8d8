/*
 * Turns a stroke's settings into the processor that paints them, over a whole tile or into a tile
 * array within the stroke's band. The paint type picks the processor in both cases. A shape burst
 * needs the ramp of the band, so the plain tile fill leaves it out.
 */
#include "effects/stroke_paint.h"

#include <utility>

#include "effects/pass_settings.h"
#include "effects/passes/stroke_pass.h"
#include "effects/processors/gradient_mapped_procs.h"

namespace gvf {

bool IsStrokeOpaque(const CLayerFX& effects) {
  const StrokeFX& stroke = effects.GetRep().stroke;
  if (!effects.GetMasterSwitch() || !stroke.IsOn() || stroke.opacity != kFull8) return false;
  // With the opacity already known to be full, Dissolve has no pixels to drop and hides as much as
  // Normal does.
  if (stroke.blendMode != BlendMode::kNormal && stroke.blendMode != BlendMode::kDissolve) {
    return false;
  }
  switch (stroke.paintType) {
    case StrokePaintType::kGradient:
      return stroke.gradient.IsOpaque();
    case StrokePaintType::kPattern:
      return !stroke.pattern->GetTileArray().HasTransparency();
    default:
      return true;
  }
}

namespace fx {

bool IsShapeBurst(const StrokeFX& stroke) {
  return stroke.paintType == StrokePaintType::kGradient &&
         stroke.gradientType == Teluvar::GradientStyle::kShapeBurst;
}

Fixed StrokeReach(const StrokeFX& stroke) {
  const Fixed size = LimitForRendering(EffectMeasure::kStrokeSize, stroke.size);
  // The shift halves the fixed-point size without losing the fraction: 5 pixels give 2.5.
  return stroke.style == StrokeStyle::kCenter ? size >> 1 : size;
}

void FillStrokeTile(const CLayer& layer, const StrokeFX& stroke, Teluvar::ImageTile& tile,
                    LProgressScope& progress) {
  if (stroke.opacity == 0 || IsShapeBurst(stroke)) return;
  const Fixed size = LimitForRendering(EffectMeasure::kStrokeSize, stroke.size);
  // Takes temporaries, which live until the call returns, so each case can build its processor in
  // place.
  const auto fill = [&](CFXProc&& processor) {
    RunFXProcOverRect(processor, tile.GetBounds(), FixedAsDouble(ScaleToPixelAtLeastOne(size, 0)));
  };

  switch (stroke.paintType) {
    case StrokePaintType::kGradient:
      return fill(
          ApplyGradientFillFXProc(tile, GradientPaintOf(layer, stroke), BlendingOf(stroke)));
    case StrokePaintType::kPattern:
      return fill(ApplyPatternFillFXProc(tile, PatternPaintOf(layer, stroke), BlendingOf(stroke)));
    default:
      return fill(ApplyFXProc(tile, ColorPaintOf(stroke), progress));
  }
}

void ExtractStrokeToTileArray(const CLayer& layer, const GRect& rect, const StrokeFX& stroke,
                              Fixed reach, Teluvar::ImageTileArray& tiles,
                              LProgressScope& progress) {
  const auto render = [&](CFXProc&& processor) {
    RenderStrokeMask(layer, rect, reach, stroke.style, /*expand=*/true, processor);
  };

  if (IsShapeBurst(stroke)) {
    ExtractGradientMappedFXProc processor(tiles, stroke.gradient, {.reverse = stroke.reverse},
                                          progress);
    // Must come before the render, which reads the tables as it goes. A reach of 50 pixels
    // averages 5 entries to either side.
    processor.SmoothGradientTables(FixedToLong(reach));
    // Nothing is moved here: the cast only lets a named processor bind to the lambda's rvalue
    // reference.
    render(std::move(processor));
  } else if (stroke.paintType == StrokePaintType::kGradient) {
    render(ExtractGradientFillFXProc(tiles, GradientPaintOf(layer, stroke), progress));
  } else if (stroke.paintType == StrokePaintType::kPattern) {
    render(ExtractPatternFillFXProc(tiles, PatternPaintOf(layer, stroke), progress));
  } else {
    // A plain colour goes in as a gradient with equal ends. As long as IsSolid holds for it, the
    // tile is filled directly and the empty layout isn't used for painting.
    const Teluvar::Gradient solid(stroke.color, stroke.color);
    render(ExtractGradientFillFXProc(tiles, {solid, {}}, progress));
  }
}

}  // namespace fx
}  // namespace gvf
