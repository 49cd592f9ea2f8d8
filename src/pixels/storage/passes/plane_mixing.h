#pragma once

// Passes that finish a filter's work directly in the tiled planes, tile piece by tile piece:
// limiting its effect to a selection, filling through one, and taking a matte out of colours.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

class PlaneSet;

// What the colours of a layer with transparency were matted against, and the transparency (255
// opaque).
struct TransparencyMatte {
  int32_t matteMode = 0;  // MatteKind; values beyond it count as gray.
  PixelPlaneRef transparency;
};

// For every slot that both sets hold, the filtered plane ends as the unfiltered one where the
// selection is 0, unchanged where it is 255, and mixed by the selection between. Outside the
// selection's bounds the filter has no effect; without a selection plane it has its full effect.
void MixPlaneSetsThroughMask(const PlaneSet& unfiltered, const PlaneSet& filtered,
                             const PixelPlaneRef& selection, const VRect& area);

// The area of `destination` becomes `value`, or without a selection plane, or else the area of
// `source` moved towards `value` by the selection.
void FillPlaneThroughMask(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& area, const PixelPlaneRef& selection, uint8_t value);

// Takes the matte out of the colour pixels of `area` where the transparency is neither 0 nor 255.
void CompensateTransparency(const TransparencyMatte& matte, const PixelPlaneRef& color,
                            const VRect& area);

}  // namespace gvf
