/*
 * Runs the scaling and the rotation inside SupportCodeOf, which turns how each one ended into the
 * returned code.
 */
#include "pixels/transform/engine/guarded_drivers.h"

#include "foundation/errors/support_codes.h"
#include "foundation/geometry/double_rect.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/resize_passes.h"
#include "pixels/transform/engine/rotation.h"

namespace gvf {

// The destination rect also serves as the exact rect, so the scaling is placed on whole samples
// with no fraction at its edges.
int16_t RunScalePlaneGuarded(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                             const VRect& sourceRect, const VRect& destinationRect, int32_t kind,
                             int16_t edge, int32_t rowBudget) {
  return SupportCodeOf([&] {
    ScalePlane(source, destination, sourceRect, destinationRect, destinationRect,
               DoubleRect(destinationRect), kind, edge, rowBudget);
  });
}

// No rects are passed here: the extents come from the two planes themselves.
int16_t RunRotatePlaneGuarded(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                              int32_t angle, int32_t kind, int16_t edge) {
  return SupportCodeOf([&] { RotatePlane(source, destination, angle, kind, edge); });
}

}  // namespace gvf
