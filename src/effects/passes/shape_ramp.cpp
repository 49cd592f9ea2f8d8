/*
 * Makes 16-bit ramps from 8-bit shapes, inside one block of scratch memory that the caller sizes
 * with Matte::WorkBytes. The shape is read to the start of the block, the blur or distance map
 * works in a plane further on, and the ramp then takes the place of the shape. A contour, if
 * given, reshapes the ramp where it lies.
 */
#include "effects/passes/shape_ramp.h"

#include <algorithm>

#include "effects/kernels/distance_maps.h"
#include "effects/kernels/tent_blur.h"
#include "effects/processors/gradient_tables.h"
#include "pixels/routines/routine_table.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {

Matte::Matte(MatteTechnique technique, Fixed size) : technique_(technique) {
  size = LimitForRendering(EffectMeasure::kBlur, size);
  // IsSoft reads technique_, which is why that is set in the initializer list.
  size_ = IsSoft() ? ScaleBlurSize(size, 0) : RoundAwayToPixel(size);
}

GRect Matte::SourceOf(GRect rect) const {
  IsSoft() ? GrowByRadius(rect, size_) : GrowByRadiusPlusTwo(rect, size_);
  return rect;
}

GRect Matte::ReachOf(GRect rect) const {
  IsSoft() ? GrowByBlur(rect, size_) : GrowByRadiusPlusTwo(rect, size_);
  return rect;
}

int64_t Matte::WorkOffset(const GRect& rect) const {
  // Shape and ramp both start at offset 0, so the larger decides. For a ramp of 384 by 384,
  // 294,912 bytes, a source of 404 by 404 takes only 163,216, but one of 600 by 600 takes 360,000
  // and wins.
  return std::max(PlaneBytes(SourceOf(rect), 8), PlaneBytes(rect, 16));
}

GRect Matte::WorkBounds(const GRect& rect) const {
  const GRect source = SourceOf(rect);
  if (!IsSoft()) return source;
  // A blur's plane has the ramp's columns but keeps the source's rows. At size 0 there is none,
  // because MakeRamp widens the shape in place.
  return size_ > 0 ? GRect(rect.left, source.top, rect.right, source.bottom) : GRect();
}

int64_t Matte::WorkBytes(const GRect& rect) const {
  return WorkOffset(rect) + PlaneBytes(WorkBounds(rect), 16);
}

FXPlane Matte::MakeRamp(FXPlane shape, const GRect& rect, const StWorkBlock& block) const {
  CheckLayerFXLogic(shape.bounds == SourceOf(rect));
  const FXPlane ramp = block.PlaneAt(0, rect, 16);
  if (const std::optional<uint8_t> coverage = UniformCoverage(shape)) {
    // Overwrites the shape, whose value has already been copied out. Planes from a block have no
    // gaps between rows, so one fill covers them; 255 becomes 65,280.
    std::fill_n(ramp.Rows<uint16_t>().first, rect.Area(), static_cast<uint16_t>(*coverage << 8));
    return ramp;
  }
  if (IsSoft() && size_ == 0) {
    WidenPlane8To16(shape);
    return shape;
  }

  const FXPlane work = block.PlaneAt(WorkOffset(rect), WorkBounds(rect), 16);
  const DistanceJob job{shape.Rows<uint8_t>(), shape.bounds.Height(), shape.bounds.Width(), size_};
  if (IsSoft()) {
    TentBlur().Blur8(size_, shape, work, ramp, shape.bounds, rect);
  } else if (technique_ == MatteTechnique::kPrecise) {
    SignedDistanceMap(job, work.Rows<int16_t>(), {ramp.Rows<uint16_t>(), {}, {}});
  } else {
    SignedDistanceMapLinear(job, work.Rows<int16_t>(), ramp.Rows<uint16_t>());
  }
  return ramp;
}

FXPlane ReadShape(LayerEffectSource& source, const GRect& rect, const StWorkBlock& block) {
  const FXPlane shape = block.PlaneAt(0, rect, 8);
  source.ReadMask(shape);
  return shape;
}

std::optional<uint8_t> UniformCoverage(const FXPlane& shape) {
  const uint8_t* samples = shape.Rows<uint8_t>().first;
  // The plane must hold at least one sample, since the first is read unconditionally. A constant
  // plane of, say, 128 does not count as uniform.
  const bool isUniform =
      (*samples == 0 || *samples == kFull8) &&
      kPixelRoutines.isConstantPlane8(samples, shape.bounds.Height(), shape.bounds.Width(),
                                      shape.rowBytes, *samples);
  return isUniform ? std::optional(*samples) : std::nullopt;
}

// slope_ is computed from low_ and high_, so it must stay declared after them.
RampContour::RampContour(const Contour& contour, InputRange range)
    : low_(range.first), high_(range.second), slope_(RangeToSlope(low_, high_)) {
  contour.BuildTable(table_);
  ScaleOpacityTable(table_);
}

void RampContour::Shape(const FXPlane& ramp, bool antiAlias) const {
  if (antiAlias) {
    // Each sample looks ahead to the next row and column, so the last of each is left out; callers
    // add them with WithAntiAliasMargin.
    ContourPlaneSmooth(ramp.Rows<uint16_t>(), ramp.bounds.Height() - 1, ramp.bounds.Width() - 1,
                       Mapping());
  } else if (SpansWholeRamp()) {
    MapPlaneThroughTable(ramp, table_);
  } else {
    ContourPlane(ramp, Mapping());
  }
}

GRect WithAntiAliasMargin(GRect rect, bool antiAlias) {
  GrowRect(rect, 0, antiAlias);
  return rect;
}

FXPlane BuildContouredShapePlane(LayerEffectSource& source, const GRect& rect, const Matte& blur,
                                 const RampContour* contour, bool antiAlias,
                                 const StWorkBlock& block) {
  // With anti-aliasing, `rect` must already include the margin.
  const FXPlane ramp = blur.MakeRamp(ReadShape(source, blur.SourceOf(rect), block), rect, block);
  if (contour) contour->Shape(ramp, antiAlias);
  return ramp;
}

}  // namespace gvf::fx
