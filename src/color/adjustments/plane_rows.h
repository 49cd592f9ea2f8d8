// Helpers for the loops that read the colour planes of one tile and write those of another.

#pragma once

#include <array>
#include <cstdint>

#include "pixels/storage/tile/image_tile.h"

namespace gvf {

// One row of each of the first `kPlanes` colour planes.
template <int kPlanes>
using SourceRows = std::array<const uint8_t*, kPlanes>;
template <int kPlanes>
using DestinationRows = std::array<uint8_t*, kPlanes>;

// Calls processRow(source rows, destination rows, width) from the top down.
template <int kPlanes, class ProcessRow>
void ForEachPlaneRow(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                     ProcessRow processRow) {
  const GRect& bounds = destination.GetBounds();
  for (int32_t y = 0; y < bounds.Height(); ++y) {
    SourceRows<kPlanes> in;
    DestinationRows<kPlanes> out;
    for (int plane = 0; plane < kPlanes; ++plane) {
      in[plane] = source.GetPlane(plane) + y * source.GetRowBytes();
      out[plane] = destination.GetPlane(plane) + y * destination.GetRowBytes();
    }
    processRow(in, out, bounds.Width());
  }
}

// Copies the colour planes from `firstPlane` on, but not the transparency.
inline void CopyColorPlanes(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                            int firstPlane = 0) {
  for (int plane = firstPlane; plane < destination.GetPlaneCount(); ++plane) {
    if (source.GetPlane(plane) != destination.GetPlane(plane))
      destination.CopyPlaneFrom(source, plane);
  }
}

}  // namespace gvf
