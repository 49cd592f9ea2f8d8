#pragma once

// Running a distortion plan over planes: the reorientation, then each pass from the current
// source into a new intermediate plane over its rectangle, the last one into the destination.

#include <array>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/transform/engine/distort_passes.h"

namespace gvf {

class PixelPlaneRef;

// No plane that a transform writes, intermediate or destination, may be larger in either
// direction.
inline constexpr int32_t kLongestIntermediate = 30000;

// ShapeTooBig for a rectangle that reaches past kLongestIntermediate in either direction.
void RequireWithinPlaneLimits(const VRect& rect);

// Refuses, before anything is written, a plan whose intermediate rectangles or final `area` reach
// past the limit: the last pass writes as wide as the area, so it is held to the same limit.
void RequirePlanWithinLimits(const DistortPlan& plan,
                             const std::array<VRect, kMaxDistortPasses>& rects, const VRect& area);

void DistortPlane(const DistortPlan& plan, const std::array<VRect, kMaxDistortPasses>& rects,
                  const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                  int32_t kind, int16_t edge);

// One pass into `destinationRect`; `fill` covers what no source line reaches.
void RunDistortPass(const DistortPass& pass, const PixelPlaneRef& source,
                    const PixelPlaneRef& destination, const VRect& destinationRect, int32_t kind,
                    int16_t edge, uint8_t fill);

}  // namespace gvf
