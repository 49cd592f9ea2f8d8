// Turns gradients into pixels. Without dithering a pixel depends only on where it lies, so an area
// may be rendered in any pieces.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/geometry/double_rect.h"
#include "pixels/storage/tile/image_tile.h"
#include "style/gradients/gradient.h"

namespace gvf::Teluvar {

// The numbers are those of GradientTypeFromEnum. All but the first five draw as linear here; the
// shape burst is drawn by the stroke effect itself.
enum class GradientStyle : int32_t {
  kLinear = 1,
  kRadial = 2,
  kAngle = 3,
  kReflected = 4,
  kDiamond = 5,
  kShapeBurst = 6,
};

// How a gradient lies in the document.
struct GradientLayout {
  DoubleRect bounds{};  // What it spans at scale 1.
  GradientStyle style = GradientStyle::kLinear;
  double angle = 0;      // In degrees, counter-clockwise from pointing right.
  double scale = 1;      // 1 is 100%.
  DoublePoint offset{};  // In percent of the height and width of the bounds.
  bool reverse = false;
  bool dither = false;
};

struct GradientEndpoints {
  GPoint start;
  GPoint end;

  bool operator==(const GradientEndpoints&) const = default;
};

GradientEndpoints ComputeGradientEndpoints(const GradientLayout& layout);

void DrawGradientPlane(MaskPlane& plane, const GradientEndpoints& endpoints,
                       const GradientRamp& ramp, GradientStyle style, bool dither);

// Overwrites every plane of the tile, its transparency too.
void RenderIntoTile(const Gradient& gradient, ImageTile& tile, const GradientLayout& layout);

// Draws the opacity (Gradient::kOpacityChannel), or a channel of the gradient as seen in gray.
void RenderIntoPlane(const Gradient& gradient, MaskPlane& plane, int channel,
                     const GradientLayout& layout);

// Paints the gradient over what the tile holds.
void FillTileWithGradient(const Gradient& gradient, ImageTile& tile, const GradientLayout& layout,
                          BlendMode mode, uint8_t opacity);

}  // namespace gvf::Teluvar
