#pragma once

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// Mixes one filtered plane with its unfiltered original through a selection, as the plane sets
// of a whole image are mixed: where the selection is 0 the filter has no effect.
void RunOnPlanePair(const PixelPlaneRef& unfiltered, const PixelPlaneRef& filtered,
                    const PixelPlaneRef& selection, const VRect& area);

}  // namespace gvf
