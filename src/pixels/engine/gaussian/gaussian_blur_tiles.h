#pragma once

// The Gaussian blur of the colour channels of a tile array, which the JPEG writer and the unsharp
// mask use, and of one channel, which the mask filters use.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf {

class LProgressScope;

// A copy of `source` whose colour channels are blurred with a Gaussian of standard deviation
// `radius` inside `rect`; the transparency is not blurred. Pixels beyond the array's bounds count
// as its nearest edge pixel. Radius 0 or less copies.
Teluvar::ImageTileArray GaussianBlurTiles(const Teluvar::ImageTileArray& source, float radius,
                                          const GRect& rect, LProgressScope& progress);

// `rect` of `source` blurred as GaussianBlurTiles blurs a colour channel, written into the same
// pixels of `result`, which holds the source's pixels there already: where the source is constant
// nothing is written. The rest of `result` is left alone.
void GaussianBlurChannel(const TiledChannel& source, float radius, const GRect& rect,
                         TiledChannel& result, LProgressScope& progress);

// The samples beyond each side of an output that a blur of `radius` reads: a band of rows grown by
// this much above and below blurs, inside the band, as the whole picture does.
int32_t GaussianBlurMargin(float radius);

// How a blur that reads `margin` samples around its outputs cuts its work: bands for the
// horizontal pass, which reads the margin left and right, and for the vertical one, which reads it
// above and below, and the bytes of each of the three buffers. The buffers are standard scratch
// blocks until the margins crowd them, and grow with the margin beyond that.
struct GaussianBandPlan {
  GPoint across;
  GPoint down;
  size_t bufferBytes;
};
GaussianBandPlan PlanGaussianBands(const GRect& area, int32_t margin);

}  // namespace gvf
