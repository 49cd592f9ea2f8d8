#pragma once

// The scaling and the rotation as entries of the kernel routine table: every exception comes back
// as a support code, 0 on success.

#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlaneRef;

// `ScalePlane` over the whole destination rect.
int16_t RunScalePlaneGuarded(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                             const VRect& sourceRect, const VRect& destinationRect, int32_t kind,
                             int16_t edge, int32_t rowBudget);
int16_t RunRotatePlaneGuarded(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                              int32_t angle, int32_t kind, int16_t edge);

}  // namespace gvf
