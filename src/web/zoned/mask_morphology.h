// Operations on 8-bit masks (0 outside, 255 inside) that shape the zoned-optimisation channel:
// square dilation and erosion, a border zone along a mask's edge, and an edge mask with a soft
// fall-off. Pixels outside a mask's own bounds count as 0. Work goes in bands, with progress.

#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

// Where the border zone of BorderMaskChannel lies.
enum class EBorderMode : int32_t { kInside = 0, kCentered = 1, kOutside = 2 };

// r steps of the 3 x 3 maximum or minimum: a (2r + 1)-square dilation or erosion of the mask
// within `bounds`. The result covers the bounds grown (or shrunk) by r, clipped to `clip`, and
// replaces the mask. r < 1 does nothing.
void ZonedMaskMorph(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                    bool maximum, LProgressScope* progress);
void ZonedMaskSpread(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                     LProgressScope* progress);
void ZonedMaskContract(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                       LProgressScope* progress);

// A zone of width r inside the mask's edge (mode 0), outside it (mode 2) or centred on it (any
// other mode). r < 1 does nothing.
void BorderMaskChannel(TiledChannel& mask, const GRect& bounds, int16_t r, int32_t mode,
                       GRect& resultBounds, LProgressScope* progress);

// 255 where a pixel at or above `high` has a 4-neighbour below it, or one at or below `low` has
// a 4-neighbour above it; 0 elsewhere. The result covers the bounds grown by 1.
void EdgeMaskChannel(TiledChannel& mask, const GRect& bounds, GRect& resultBounds, uint8_t high,
                     uint8_t low, LProgressScope* progress);

// Every pixel rises to its neighbours' values less `step` per pixel of distance along rows and
// columns. The result covers the bounds grown by 255 / step. A step of 0 counts as 1.
void FalloffChannel(TiledChannel& mask, const GRect& bounds, uint8_t step,
                    LProgressScope* progress);

// The edge mask of the mask, softened by a fall-off that reaches about r pixels. r < 1 does
// nothing.
void EdgeGlowChannel(TiledChannel& mask, const GRect& bounds, int16_t r, LProgressScope* progress);

}  // namespace gvf
