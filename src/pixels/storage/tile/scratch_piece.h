#pragma once

#include "foundation/geometry/rect.h"

// Work on a large rectangle is cut into pieces that fit one standard scratch block. Callers take
// the first piece, at the rectangle's top-left corner, and walk in cells of its size.

namespace gvf {

// The first piece for one plane. It may reach below `rect`; the walk clips it.
GRect ScratchPieceOfRect(const GRect& rect);

// The first piece for `planeCount` planes in one block. It lies inside `rect`.
GRect ScratchPieceForPlanes(const GRect& rect, int planeCount);

}  // namespace gvf
