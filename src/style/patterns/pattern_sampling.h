// One channel of a pattern, repeated without end, as the pixels of a plane.

#pragma once

#include "foundation/geometry/double_point.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::Teluvar {

// `channel` is never empty here. Phases lie within the range of 32 bits, and scales are positive.

// With the channel's top-left pixel at `phase`.
void RepeatChannel(const TiledChannel& channel, MaskPlane& plane, VPoint phase);

// Whether ResampleRepeatedChannel can fill `area`. It can fill any single pixel at a scale of 0.5
// or more.
bool CanResampleAtOnce(const GRect& area, DoublePoint phase, double scale);

// Bilinearly, with 8-bit weights, from the channel as it is after so many halvings, each of which
// keeps every second row and column.
void ResampleRepeatedChannel(const TiledChannel& channel, int32_t halvings, MaskPlane& plane,
                             DoublePoint phase, double scale);

}  // namespace gvf::Teluvar
