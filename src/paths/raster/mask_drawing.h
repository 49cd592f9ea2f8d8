// Outlines, one pixel wide, and markers in 1-bit masks.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/geometry/bezier.h"
#include "paths/raster/line_walking.h"
#include "paths/raster/mask_context.h"

namespace gvf {

// Set a run of bits in each row, or in each column, from the first pixel toward the last, which
// must not lie left of it. Each run begins where the one before it ended.
void SetRowRuns(MaskContext& mask, PixelEnds ends, std::span<const int32_t> runs);
void SetColumnRuns(MaskContext& mask, PixelEnds ends, std::span<const int32_t> runs);

// These need a work buffer for the mask's size. `clip` is in the mask's pixels. The first takes
// points in 1/32 pixel, and maps them only when asked to; the others always do.
//
// The pixel of an end or of a corner is set only when that lies near its middle.
void FramePolyline(MaskContext& mask, const VRect& clip, std::span<const VPoint> points,
                   bool mapPoints);
void FrameDoublePolyline(MaskContext& mask, const VRect& clip, std::span<const DoublePoint> points);
void FrameCubic(MaskContext& mask, const VRect& clip, const CubicSegment& segment);

// Centre a square on a point of an outline, in 1/32 pixel: clear the bits of `erased`, then set
// those of `drawn`. The most significant bit of each row is its leftmost pixel.
void StampMarker7(MaskContext& mask, VPoint point, std::span<const uint8_t, 7> drawn,
                  std::span<const uint8_t, 7> erased);
void StampMarker15(MaskContext& mask, VPoint point, std::span<const uint16_t, 15> drawn,
                   std::span<const uint16_t, 15> erased);

}  // namespace gvf
