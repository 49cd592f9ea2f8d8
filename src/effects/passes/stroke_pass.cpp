/*
 * Draws a stroke's band by measuring distance from the shape's edge, piece by piece.
 * RenderStrokeMask settles the size, the area and the cutting; ComputeBand then reads the shape
 * around each piece and fills the mask and, if the processor wants it, a ramp. Pieces share only
 * the source, as each reads its own margin.
 */
#include "effects/passes/stroke_pass.h"

#include "effects/kernels/distance_maps.h"
#include "effects/passes/piece_budget.h"
#include "effects/passes/shape_ramp.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

GRect GrownBySize(GRect rect, Fixed size) {
  GrowBySpread(rect, size);
  return rect;
}

// `ramp` has no samples when it is not wanted.
void ComputeBand(LayerEffectSource& source, Fixed size, StrokeStyle style, const FXPlane& band,
                 const FXPlane& ramp) {
  const GRect shapeRect = GrownBySize(band.bounds, size);
  // The shape and the map are needed together, so unlike the planes of a ramp they lie one after
  // the other.
  const StWorkBlock block(PlaneBytes(shapeRect, 8) + PlaneBytes(shapeRect, 16));
  const FXPlane shape = ReadShape(source, shapeRect, block);
  const FXPlane map = block.PlaneAt(PlaneBytes(shapeRect, 8), shapeRect, 16);
  if (style != StrokeStyle::kInside) InvertPlane8(shape);

  const DistanceJob job{shape.Rows<uint8_t>(), shapeRect.Height(), shapeRect.Width(), size};
  // No edge is near, so the map is skipped. Deep inside the shape an outside band goes 255, 0 and,
  // after the last inversion, 255. A centred one gets an extra inversion and ends at 0, as it does
  // far outside.
  if (const std::optional<uint8_t> coverage = UniformCoverage(shape)) {
    CopyWorkPlane(shape, band);
    if (ramp.samples) CopyWorkPlane(shape, ramp);
    // The signed map's band is full far from the edge on either side.
    if (style == StrokeStyle::kCenter && coverage == 0) InvertPlane8(band);
  } else if (style == StrokeStyle::kCenter) {
    SignedDistanceMap(job, map.Rows<int16_t>(), {{}, ramp.Rows<uint8_t>(), band.Rows<uint8_t>()});
  } else {
    ChokeMask16(job, /*smooth=*/true, map.Rows<uint16_t>(), ramp.Rows<uint8_t>(),
                band.Rows<uint8_t>());
  }

  InvertPlane8(band);
  // Only an inside stroke kept the shape upright, so only its ramp still falls outward and needs
  // turning.
  if (style == StrokeStyle::kInside && ramp.samples) InvertPlane8(ramp);
}

}  // namespace

bool RenderStrokeMask(const CLayer& layer, const GRect& rect, Fixed size, StrokeStyle style,
                      bool expand, CFXProc& processor) {
  // Everything below, the gradient's margin included, uses this rounded size.
  size = ScaleToPixelAtLeastOne(LimitForRendering(EffectMeasure::kStrokeSize, size), 0);
  if (expand) processor.ExpandReference(FixedAsDouble(size));

  const auto fits = [size](int32_t rows, int32_t cols) {
    return SpreadPieceFits(size, cols, rows, EffectScratchBudget());
  };
  // If the smallest piece fails, no cutting can help.
  if (!fits(kThinnestPiece, kThinnestPiece)) return false;

  const GRect sourceRect = GrownBySize(rect, size);
  LayerEffectSource source(layer, sourceRect);
  const GRect shapeBounds = source.GetBounds(sourceRect);
  const GRect area = GrownBySize(shapeBounds, size) & rect;
  if (shapeBounds.IsEmpty() || area.IsEmpty()) return false;

  processor.SetRect(area);
  const bool needsRamp = processor.NeedsRamp();
  // The width is tested with the fewest rows, and the rows are fitted to it afterwards. An area
  // 1000 wide may go to 501, 251, 126 and 64, where it stops whether or not that fits.
  const int32_t stripWidth =
      HalveUntilFit(area.Width(), kThinnestWorthwhilePiece,
                    [&](int32_t cols) { return fits(kThinnestPiece, cols); });
  const auto renderPiece = [&](const GRect& piece) {
    StScratchMaskPlane mask(piece);
    const StWorkPlane ramp(needsRamp ? piece : GRect(), 8);
    ComputeBand(source, size, style, PlaneOverMask(mask), ramp);
    needsRamp ? processor.ProcessWithRamp(mask, ramp) : processor.Process(mask);
  };
  ForEachFittingPiece(area, {kCellSide, kCellSide}, stripWidth, kThinnestWorthwhilePiece, fits,
                      renderPiece);
  return true;
}

}  // namespace gvf::fx
