#pragma once

// Carrying the colours of a mask's pixels into the pixels outside it, so that resampling mixes in
// no colour of a pixel that the mask leaves out.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

class PlaneSet;

// `mask` holds 255 where a pixel counts and 0 where it does not. Every channel that both sets hold
// in different planes receives, in `destination`, the pixels of `source` where the mask is set and
// the colour of a nearby set pixel everywhere else, edges extended to its bounds. The mask is left
// holding the strengths that carried the colours. A working rectangle without a set pixel throws
// the support error `supportCode`.
void BleedColorsIntoMask(PixelPlane& mask, const PlaneSet& source, const PlaneSet& destination,
                         const VRect& rect, int16_t supportCode);

// Bleeds through the pixels of `mask` at or above `level`, within the bounds of the destination's
// first channel. Nothing happens without a mask plane.
void ThresholdPlane(const PlaneSet& source, const PlaneSet& destination, const PixelPlaneRef& mask,
                    uint8_t level);
// Every pixel of the mask above 0 counts.
inline void BinarizePlane(const PlaneSet& source, const PlaneSet& destination,
                          const PixelPlaneRef& mask) {
  ThresholdPlane(source, destination, mask, 1);
}

}  // namespace gvf
