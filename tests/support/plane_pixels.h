// The engine's pixel planes beside flat models of their pixels. A plane's bounds are (v, h); a
// model's are (x, y).

#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "tests/support/flat_image.h"
#include "tests/support/random.h"

namespace gvf {

// Noise over the area of a plane with these bounds.
inline FlatPlane NoiseOf(const VRect& bounds, uint64_t seed) {
  Random random(seed);
  return FlatPlane::Noise(SwapRectAxes(bounds), random);
}

// The plane's pixels, read through its channel.
inline FlatPlane PixelsOf(const PixelPlane& plane) {
  FlatPlane pixels(SwapRectAxes(plane.GetBounds()));
  plane.Channel().ReadPlane(pixels.bounds, pixels.Bytes(), pixels.RowBytes());
  return pixels;
}

// A plane over a channel that holds the pixels.
inline PixelPlaneRef PlaneOf(const FlatPlane& pixels) {
  return MakePlaneFromChannel(ChannelOf(pixels));
}

// A plane of noise with these bounds, as `NoiseOf` makes it.
inline PixelPlaneRef NoisePlane(const VRect& bounds, uint64_t seed) {
  return PlaneOf(NoiseOf(bounds, seed));
}

}  // namespace gvf
