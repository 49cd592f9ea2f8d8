#pragma once

#include <cstdint>

#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// How a source plane is made up where a filter reads beyond its bounds: a byte value 0 to 255
// fills, or one of these.
inline constexpr int16_t kEdgeReplicate = -1;   // the nearest edge pixel of the plane
inline constexpr int16_t kEdgeLeaveBytes = -2;  // the buffer bytes stay as they are

// A source plane as the filter engine takes it.
struct EdgedPlaneRef {
  PixelPlaneRef plane;
  int32_t edgeMode = kEdgeReplicate;  // a signed 16-bit value, in a word
};

}  // namespace gvf
