// Shears of an engine plane along one axis: each column (row) of the destination takes the
// source's column (row) moved along itself by a distance that grows linearly across the plane.
// The filters use them to turn a slanted line of samples into a straight one and back.

#pragma once

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// How far a line of the shear moves: `slope` times its distance from `anchor`.
struct SkewGeometry {
  double anchor = 0;
  double slope = 0;
};

// Destination pixel (v, h) of `rect` takes source (v + slope * (h - anchor), h). Reads beyond the
// source repeat its edge pixels; fractional positions mix the two nearest pixels when
// `interpolate`, else take the nearest one. The source is read in strips, so memory stays small.
void SkewPlaneVertically(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, SkewGeometry geometry, bool interpolate);
// Destination pixel (v, h) of `rect` takes source (v, h + slope * (v - anchor)).
void SkewPlaneHorizontally(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& rect, SkewGeometry geometry, bool interpolate);

}  // namespace gvf
