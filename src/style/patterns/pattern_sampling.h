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

// Bilinearly, with 8-bit weights.
void ResampleRepeatedChannel(const TiledChannel& channel, MaskPlane& plane, DoublePoint phase,
                             double scale);

// The period of the channel at half scale. An odd side keeps its length, and holds two periods.
TiledChannel HalveChannel(const TiledChannel& channel);

}  // namespace gvf::Teluvar
