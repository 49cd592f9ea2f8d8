// The pass that makes a band along the edge of the layer's shape.

#pragma once

#include "effects/processors/fx_proc.h"
#include "style/effects/effect_settings.h"

namespace gvf {

class CLayer;

namespace fx {

// `size` is how far the band runs from the edge: at least one pixel, and both ways when it is
// centred. Only then does the band end on both sides: an outside one includes the shape and an
// inside one all around it. The ramp has 8 bits and rises outward.
//
// With `expand` the processor's gradient is widened by the size. Answers whether anything was
// drawn; a band of 293 pixels or more never is.
bool RenderStrokeMask(const CLayer& layer, const GRect& rect, Fixed size, StrokeStyle style,
                      bool expand, CFXProc& processor);

}  // namespace fx
}  // namespace gvf
