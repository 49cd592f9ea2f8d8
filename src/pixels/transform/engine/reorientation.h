#pragma once

// Right-angle changes of orientation: mirrors and the exchange of the two axes, of rectangles,
// points, quadrilaterals and planes. The flips come first, inside the source bounds; the
// transposition then exchanges the axes, relative to the bounds' top-left corner.

#include <array>

#include "foundation/geometry/double_point.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlaneRef;

struct Orientation {
  bool flipHorizontally = false;
  bool flipVertically = false;
  bool transpose = false;

  bool IsIdentity() const { return !flipHorizontally && !flipVertically && !transpose; }
};

// Four (v, h) corners: the images of the source's top-left, top-right, bottom-right, bottom-left.
using Quad = std::array<DoublePoint, 4>;

VRect ReorientRect(const VRect& rect, const VRect& bounds, VPoint origin,
                   const Orientation& orientation);
DoublePoint ReorientPoint(DoublePoint point, const VRect& bounds, VPoint origin,
                          const Orientation& orientation);
void SwapCorners(Quad& quad, int first, int second);
void ReorientQuad(Quad& quad, const Orientation& orientation);

// Copies `sourceRect` of the source, reoriented, onto `destinationRect` of the destination: no
// sample is computed. The rectangles must lie in their planes and agree in size.
void ReorientPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& sourceRect, const VRect& destinationRect,
                   const Orientation& orientation);

}  // namespace gvf
