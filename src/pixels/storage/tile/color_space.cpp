#include "pixels/storage/tile/color_space.h"

#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

void ColorSpace::PlanesToInterleaved(const ImageTile&, const GRect&, uint8_t*, ptrdiff_t) const {}

void ColorSpace::InterleavedToPlanes(const GRect&, const uint8_t*, ptrdiff_t, ImageTile&) const {}

MatteKind ColorSpace::GetMatteKind(int planeIndex, MatteKind requested) const {
  return planeIndex == kTransparencyIndex ? MatteKind::kNone : requested;
}

}  // namespace gvf::Teluvar
