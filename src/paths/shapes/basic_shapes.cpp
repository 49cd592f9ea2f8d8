/*
 * Renders rectangles and ellipses as 8-bit coverage. A rectangle is plain 255 over whatever area
 * or band it is given, while an ellipse is computed for the band's place within the shape's bounds
 * and, without anti-aliasing, cut to 0 or 255 afterwards.
 */
#include "paths/shapes/basic_shapes.h"

#include <array>

#include "paths/shapes/band.h"
#include "pixels/kernels/ellipse_coverage.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {
namespace {

// Makes soft coverage hard: 127 becomes 0, and 128 becomes 255.
constexpr std::array<uint8_t, 256> kThresholdAtHalf = [] {
  std::array<uint8_t, 256> table = {};
  std::fill(table.begin() + 128, table.end(), 255);
  return table;
}();

}  // namespace

void GVRectangle::GetBounds(DoubleRect& bounds, bool& inverted) const {
  bounds = rect_;
  inverted = false;
}

void GVRectangle::RenderInto(TiledChannel& channel, const VRect& area, const VRect& /*shapeBounds*/,
                             bool /*antiAlias*/) const {
  // rect_ is not consulted here, so the area has to be clipped to the shape beforehand.
  channel.FillRect(SwapRectAxes(area), 255);
}

void GVRectangle::RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                             const RectMapping& /*mapping*/, const VRect& /*shapeBounds*/,
                             bool /*antiAlias*/) const {
  Band{band, bandRect, rowBytes}.Fill(255);
}

Quellmark::auto_ref<GVShape> MakeRectangleShape(const DoubleRect& rect) {
  return Quellmark::MakeRef<GVRectangle>(rect);
}

void GVEllipse::GetBounds(DoubleRect& bounds, bool& inverted) const {
  bounds = DoubleRect(rect_);
  inverted = false;
}

void GVEllipse::RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                           const RectMapping& /*mapping*/, const VRect& shapeBounds,
                           bool antiAlias) const {
  // Where the band starts within the ellipse's box: a band with its top at 40, in bounds that
  // start at 10, begins at row 30.
  const VPoint offset = bandRect.TopLeft() - shapeBounds.TopLeft();
  RenderEllipseCoverage8(band, bandRect.Height(), bandRect.Width(), rowBytes, shapeBounds.Height(),
                         shapeBounds.Width(), offset.v, offset.h);
  if (!antiAlias) Band{band, bandRect, rowBytes}.Map(kThresholdAtHalf.data());
}

}  // namespace gvf
