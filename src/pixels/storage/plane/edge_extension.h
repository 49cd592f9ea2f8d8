#pragma once

// Carrying a plane's edge pixels outward, by whole rows and columns.

#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlane;

// Every row of `destination` receives the one row `source`, which has the same columns.
void ReplicateRowStrip(PixelPlane& plane, const VRect& source, const VRect& destination);
// Every column of `destination` receives the one column `source`, which has the same rows.
void ReplicateColumnStrip(PixelPlane& plane, const VRect& source, const VRect& destination);

// The sides of a rectangle whose edge ExtendEdgeSide carries outward.
enum class EdgeSide : int32_t { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

// Carries one edge of `inner`, without its corner pixels, out to the same side of `outer`.
void ExtendEdgeSide(PixelPlane& plane, const VRect& inner, const VRect& outer, EdgeSide side);

// Fills the ring between `inner` and `outer`, which contains it, with the edge pixels of `inner`:
// the corners with its corner pixels, the sides with its edge rows and columns.
void ExtendEdges(PixelPlane& plane, const VRect& inner, const VRect& outer);

}  // namespace gvf
