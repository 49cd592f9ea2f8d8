#pragma once

// Plane filters that run one kernel kind over a rectangle after setting its parameters. A radius
// of 0 copies the rectangle instead. A mask limits the effect; a handle without a plane means none.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"
#include "pixels/engine/blur/post_pass.h"
#include "pixels/engine/buffers/edged_plane_ref.h"

namespace gvf {

// Always over a radius of 1. The 256 bytes of `map` give the fill (map[0]) and the mark
// (map[255]); samples at or above `upper` beside one below it are marked, and samples at or below
// `lower` beside one above it. A negative level marks nothing.
void TraceContourPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& rect, int16_t upper, int16_t lower, const uint8_t* map,
                       const PixelPlaneRef& mask);
// `maximum` 0 takes the minimum.
void MinimumOrMaximumPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& rect, int32_t radius, uint8_t maximum, uint8_t shape,
                           const PixelPlaneRef& mask);
void MedianPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                 int32_t radius, const PixelPlaneRef& mask);
void BoxBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                  int32_t radius, const PixelPlaneRef& mask);
// `radius` is 16.16; neighbours whose difference reaches 2.5 x `threshold` do not count. A
// threshold of 0 or less lets none count but the pixel itself, which copies the rectangle.
void SelectiveBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& rect, Fixed radius, int32_t threshold,
                        const PixelPlaneRef& mask);
// The 3 x 3 sharpen of the resampling.
void SharpenPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                  const PixelPlaneRef& mask);
// The pass's two-dimensional box passes, with the plan already set.
void RunBoxKindOfPass(const CPostPass& pass, const EdgedPlaneRef& source,
                      const PixelPlaneRef& destination, const VRect& rect, int32_t radius,
                      const PixelPlaneRef& mask);

}  // namespace gvf
