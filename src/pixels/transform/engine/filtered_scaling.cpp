/*
 * Scales for a filter command in a fixed order: check the source rect, turn it into pixels where
 * needed, tell the command its working area, then scale. The result goes straight to the
 * destination, or first to a scratch plane that is then sharpened into it.
 */
#include "pixels/transform/engine/filtered_scaling.h"

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_mapping.h"
#include "pixels/engine/blur/plane_filters.h"
#include "pixels/engine/buffers/edged_plane_ref.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "pixels/transform/engine/resize_passes.h"
#include "pixels/transform/engine/weight_tables.h"

namespace gvf {
namespace {

// The samples around the source rect that the working area takes in.
constexpr int32_t kWorkingMargin = 10;

// Cross-multiplying in 64 bits avoids both rounding and overflow: 300 rows reduced to 199 give 597
// < 600 and count, while 200 rows give 600 and do not.
bool ReducesBelowTwoThirds(const VRect& from, const VRect& to) {
  return 3 * int64_t{to.Height()} < 2 * int64_t{from.Height()} ||
         3 * int64_t{to.Width()} < 2 * int64_t{from.Width()};
}

}  // namespace

void ScalePlaneFiltered(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& sourceRect, const VRect& destinationRect,
                        const DoubleRect& exact, TFilterCommand* command, bool sourceInPixels,
                        int32_t kind, bool sharpen, int16_t edge, int32_t rowBudget) {
  const bool postPass = kind != kInterpolationNearest && sharpen &&
                        ReducesBelowTwoThirds(sourceRect, destinationRect);
  const VRect bounds = source->GetBounds();
  // Tested before any work, so a cancelled call has neither written to the destination nor
  // notified the command.
  if (!bounds.Encloses(sourceRect)) throw CancelException();
  VRect from = sourceRect;
  if (!sourceInPixels) {
    // A plane's nominal bounds are its pixel bounds, so the mapping keeps whole pixels in place.
    from = RectMapping(bounds, bounds).MapRect(from, CornerRounding::kOutward) & bounds;
  }
  if (command != nullptr) command->PrepareWorkingArea(from.GrownBy(kWorkingMargin) & bounds, false);
  if (!postPass) {
    ScalePlane(source, destination, from, destinationRect, destinationRect, exact, kind, edge,
               rowBudget);
    return;
  }
  // The sharpening reads this plane and writes the destination, so it does not read its own
  // output.
  const PixelPlaneRef scaled = MakeBlankPlane(destinationRect);
  ScalePlane(source, scaled, from, destinationRect, destinationRect, exact, kind, edge, rowBudget);
  SharpenPlane(EdgedPlaneRef{scaled, edge}, destination, destinationRect, PixelPlaneRef());
}

}  // namespace gvf
