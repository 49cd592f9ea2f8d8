#pragma once

// Running a distortion plan over planes: the reorientation, then each pass from the current
// source into a new intermediate plane over its rectangle, the last one into the destination.

#include <array>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/transform/engine/distort_passes.h"

namespace gvf {

class PixelPlaneRef;

// Intermediate planes may be no larger in either direction.
inline constexpr int32_t kLongestIntermediate = 30000;

void DistortPlane(const DistortPlan& plan, const std::array<VRect, kMaxDistortPasses>& rects,
                  const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                  int32_t kind, int16_t edge);

// One pass into `destinationRect`; `fill` covers what no source line reaches.
void RunDistortPass(const DistortPass& pass, const PixelPlaneRef& source,
                    const PixelPlaneRef& destination, const VRect& destinationRect, int32_t kind,
                    int16_t edge, uint8_t fill);

}  // namespace gvf
