#pragma once

// The scaling that the built-in filters run: `ScalePlane` with an optional sharpening pass after
// strong reductions.

#include <cstdint>

#include "foundation/geometry/double_rect.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlaneRef;

// What the scaling tells the filter command that runs it: the working area (the source rect grown
// by the margin and limited to the plane) before any pixel moves. A command that needs nothing of
// it keeps this one, which does nothing.
class TFilterCommand {
 public:
  virtual ~TFilterCommand() = default;
  virtual void Begin() {}
  virtual void PrepareWorkingArea(const VRect& /*area*/, bool /*flag*/) {}
};

// Scales `sourceRect` of the source onto `destinationRect` of the destination. Without
// `sourceInPixels` the source rect is in the plane's nominal units. A source rect outside the
// source plane ends the operation quietly, with CancelException. With `sharpen` and a kind other
// than nearest, a reduction below two thirds along either axis is sharpened afterwards.
void ScalePlaneFiltered(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& sourceRect, const VRect& destinationRect,
                        const DoubleRect& exact, TFilterCommand* command, bool sourceInPixels,
                        int32_t kind, bool sharpen, int16_t edge, int32_t rowBudget);

}  // namespace gvf
