/*
 * Places a gradient by reducing its layout to two whole-pixel endpoints, then lets a pixel routine
 * for the style fill each plane from a ramp of one channel. The endpoints come from the bounds of
 * the layout and not from those of the tile, which is why neighbouring pieces fit together. Tiles
 * and single planes share the same path from ramp to routine. Filling over existing pixels renders
 * colours and opacity into scratch storage and blends them piece by piece, unless the gradient
 * would cover everything anyway.
 */
#include "style/gradients/gradient_rendering.h"

#include <algorithm>
#include <cmath>

#include "color/spaces/gray_color_space.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/math/rounding.h"
#include "foundation/math/trigonometry.h"
#include "pixels/routines/routine_table.h"

namespace gvf::Teluvar {
namespace {

// Rounds toward zero, so opposite vectors stay opposite: 2.5 and -2.5 become 2 and -2.
DoublePoint Truncated(DoublePoint point) { return {std::trunc(point.v), std::trunc(point.h)}; }

// Swaps the order from vertical first to horizontal first. Values beyond 32 bits end at the
// limits, as with a scale of 1e300.
GPoint PixelOf(DoublePoint point) {
  return {SaturateCast<int32_t>(point.h), SaturateCast<int32_t>(point.v)};
}

// The angle is not a true one: it moves a point at constant speed around the square that reaches
// `reach` from the origin, by half a side in 45 degrees.
DoublePoint DirectionOf(int32_t degrees, double reach) {
  // The step is a hair short of 1/45, which must not cost a diagonal a pixel when it is truncated.
  const auto along = [reach](int32_t steps) {
    constexpr double kHalfSidesPerDegree = 0.02222222222;
    // With a reach of 50, the product for 45 steps would be 49.999999995, which truncates to 49.
    return std::abs(steps) == 45 ? reach * SignOf(steps) : reach * steps * kHalfSidesPerDegree;
  };
  const int32_t turn = std::abs(degrees);
  DoublePoint direction;
  if (turn <= 45) {
    // Vertical values grow downwards, so a positive angle needs a negative one to point up.
    direction = {-along(turn), reach};
  } else if (turn <= 135) {
    direction = {-reach, along(90 - turn)};
  } else {
    direction = {-along(180 - turn), -reach};
  }
  if (degrees < 0) direction.v = -direction.v;
  return direction;
}

// Where the ray from the centre in `direction` leaves the bounds.
DoublePoint ExitPoint(const DoubleRect& bounds, DoublePoint center, DoublePoint half,
                      DoublePoint direction) {
  // Comparing products instead of slopes avoids dividing by zero. One part of the direction has
  // the full reach, which the caller has found to be nonzero, so each branch divides by a nonzero
  // number. For 20 degrees in bounds 100 high and 200 wide, 100 * 50 exceeds 44.4 * 100, so the
  // ray leaves at the right side, 44.4 above the centre.
  const double across = std::abs(direction.h);
  const double down = std::abs(direction.v);
  if (down == 0 || (across != 0 && across * half.v > down * half.h)) {
    return {center.v + direction.v * half.h / across, direction.h > 0 ? bounds.right : bounds.left};
  }
  return {direction.v > 0 ? bounds.bottom : bounds.top, center.h + direction.h * half.v / down};
}

auto RoutineFor(GradientStyle style) {
  switch (style) {
    case GradientStyle::kRadial:
      return kPixelRoutines.radialGradient8;
    case GradientStyle::kAngle:
      return kPixelRoutines.angleGradient8;
    case GradientStyle::kReflected:
      return kPixelRoutines.reflectedGradient8;
    case GradientStyle::kDiamond:
      return kPixelRoutines.diamondGradient8;
    default:
      return kPixelRoutines.linearGradient8;
  }
}

void RenderChannel(const Gradient& gradient, MaskPlane& plane, int channel, const ColorSpace* space,
                   const GradientLayout& layout, const GradientEndpoints& endpoints) {
  // An opaque gradient needs no ramp for its opacity, and the plane can be known as constant.
  if (channel == Gradient::kOpacityChannel && gradient.IsOpaque()) return plane.SetConstant(255);
  GradientRamp ramp;
  gradient.GetRamp(ramp, layout.reverse, channel, space);
  DrawGradientPlane(plane, endpoints, ramp, layout.style, layout.dither);
}

}  // namespace

GradientEndpoints ComputeGradientEndpoints(const GradientLayout& layout) {
  const DoubleRect& bounds = layout.bounds;
  const DoublePoint center = (bounds.TopLeft() + bounds.BottomRight()) * 0.5;
  const DoublePoint half = (bounds.BottomRight() - bounds.TopLeft()) * 0.5;

  DoublePoint end = center;
  // Bounds without height and width leave both ends at the centre. If one of the two is nonzero,
  // there is still a direction to follow.
  if (const double reach = std::max(half.v, half.h); reach != 0) {
    const DoublePoint direction = DirectionOf(RoundToInt32(NormalizeAngle(layout.angle)), reach);
    // Not yet a whole pixel: mirrored through a centre between pixels, that would tilt the axis.
    end = ExitPoint(bounds, center, half, direction);
  }
  // The distance from the centre is truncated, not the point itself, so both ends of a linear
  // gradient lie equally far from a centre between pixels.
  if (layout.scale != 1) end = Truncated((end - center) * layout.scale) + center;

  // A linear gradient runs through the centre from edge to edge, the other styles start at the
  // centre.
  const DoublePoint start = layout.style == GradientStyle::kLinear ? 2 * center - end : center;
  // One percent of a whole side is 0.02 of its half. An offset of 50 in a width of 200 gives 100 *
  // 50 * 0.02 = 100 pixels.
  constexpr double kHalvesPerPercent = 0.02;
  const DoublePoint shift{half.v * layout.offset.v * kHalvesPerPercent,
                          half.h * layout.offset.h * kHalvesPerPercent};
  return {PixelOf(start + shift), PixelOf(end + shift)};
}

void DrawGradientPlane(MaskPlane& plane, const GradientEndpoints& endpoints,
                       const GradientRamp& ramp, GradientStyle style, bool dither) {
  const GRect& bounds = plane.GetBounds();
  uint8_t* base = plane.GetBaseForOverwrite();
  if (!base || bounds.IsEmpty()) return;
  // The routine wants endpoints relative to the first pixel of the plane. They can lie at the
  // limits of 32 bits, where a plain subtraction could overflow.
  RoutineFor(style)(base, SaturatedDifference(endpoints.start.y, bounds.top),
                    SaturatedDifference(endpoints.start.x, bounds.left),
                    SaturatedDifference(endpoints.end.y, bounds.top),
                    SaturatedDifference(endpoints.end.x, bounds.left), bounds.Height(),
                    bounds.Width(), plane.GetRowBytes(), ramp.data(), dither, NoisePlaceOf(bounds));
}

void RenderIntoTile(const Gradient& gradient, ImageTile& tile, const GradientLayout& layout) {
  const GradientEndpoints endpoints = ComputeGradientEndpoints(layout);
  const auto render = [&](int planeIndex, int channel) {
    MaskPlane plane(tile, planeIndex);
    RenderChannel(gradient, plane, channel, tile.GetColorSpace(), layout, endpoints);
  };
  // Plane and channel numbers agree for the colours, while the transparency plane takes the
  // opacity channel.
  for (int i = 0; i < tile.GetPlaneCount(); ++i) render(i, i);
  if (tile.HasTransparency()) render(kTransparencyIndex, Gradient::kOpacityChannel);
}

void RenderIntoPlane(const Gradient& gradient, MaskPlane& plane, int channel,
                     const GradientLayout& layout) {
  RenderChannel(gradient, plane, channel, GrayColorSpace::Instance(), layout,
                ComputeGradientEndpoints(layout));
}

void FillTileWithGradient(const Gradient& gradient, ImageTile& tile, const GradientLayout& layout,
                          BlendMode mode, uint8_t opacity) {
  const GRect area = tile.GetBounds();
  if (area.IsEmpty()) return;
  // Under these conditions nothing of the old pixels would show, so they are overwritten without
  // blending.
  if (opacity == 255 && mode == BlendMode::kNormal && gradient.IsOpaque()) {
    return RenderIntoTile(gradient, tile, layout);
  }

  // Opacity is kept apart in a mask, because it has to be scaled before it is used. The scratch
  // tile may be smaller than the area, hence the loop over cells of its size.
  StScratchImageSubTile colors(area, tile.GetColorSpace(), /*hasTransparency=*/false);
  const GRect piece = colors.GetBounds();
  StScratchMaskPlane coverage(piece);
  for (const GRect& cell : RectTileIterator(area, piece.Width(), piece.Height())) {
    colors.SetBounds(cell);
    coverage.SetBounds(cell);
    RenderIntoTile(gradient, colors, layout);
    RenderIntoPlane(gradient, coverage, Gradient::kOpacityChannel, layout);
    // Has to follow the rendering, which overwrites the mask.
    coverage.ScaleBy(opacity);
    ImageTile(tile, cell).BlendTile(colors, coverage, mode);
  }
}

}  // namespace gvf::Teluvar
