#pragma once

#include "color/engine/transform_ref.h"
#include "pixels/storage/tile/adjustment_tables.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

// Takes each pixel of `source` to XYZ, multiplies it by `color`, and brings it back into
// `destination`. `format` is the packed form of the tiles' space. Throws what the engine does.
void FilterThroughXYZ(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                      HKWPixelFormat format, const Teluvar::PhotoFilterColor& color,
                      const HKWTransformRef& forward, const HKWTransformRef& backward);

}  // namespace gvf
