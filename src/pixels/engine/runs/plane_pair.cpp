/*
 * Wraps each plane as slot 0 of its own plane set, so that the mixing routine for whole sets
 * serves a single pair; the result lands in `filtered`.
 */
#include "pixels/engine/runs/plane_pair.h"

#include "pixels/storage/passes/plane_mixing.h"
#include "pixels/storage/plane/plane_set.h"

namespace gvf {

void RunOnPlanePair(const PixelPlaneRef& unfiltered, const PixelPlaneRef& filtered,
                    const PixelPlaneRef& selection, const VRect& area) {
  PlaneSet first;
  PlaneSet second;
  first.SetSlot(0, unfiltered);
  second.SetSlot(0, filtered);
  MixPlaneSetsThroughMask(first, second, selection, area);
}

}  // namespace gvf
