// Questions about one segment of an outline. All are answered on the grid of 1/32 pixel.
#pragma once

#include "foundation/geometry/bezier.h"
#include "foundation/geometry/double_rect.h"

namespace gvf {

// Tight around the curve, and in pixels like the segment.
DoubleRect SegmentBounds(const CubicSegment& segment);

// Of the polyline that follows the curve to about a pixel.
double SegmentLength(const CubicSegment& segment);

// The rectangle's edges count.
bool SegmentTouchesRect(const CubicSegment& segment, const DoubleRect& rect);

}  // namespace gvf
