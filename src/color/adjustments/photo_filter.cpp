/*
 * Applies a photo filter by taking pixels through XYZ, scaling them there and converting them
 * back. The tile is cut into bands small enough for two fixed scratch buffers. Each band is packed
 * from planes, transformed, multiplied, transformed back and unpacked, with the packed buffer
 * serving both input and output.
 */
#include "color/adjustments/photo_filter.h"

#include <algorithm>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

using Teluvar::ImageTile;

// Tiles of three planes use four bytes as well, through the XRGB routines.
constexpr int32_t kPackedPixelBytes = 4;
constexpr int32_t kXYZPixelBytes = 8;
// Both buffers of a band together fit one scratch block.
constexpr int32_t kBandPixels = 8192;

// Rows are packed without padding, so a band becomes one unbroken run that the transforms can take
// as a plain pixel count. A tile without four planes must have at least three.
void Pack(const ImageTile& tile, uint8_t* packed) {
  const int32_t rows = tile.GetBounds().Height();
  const int32_t cols = tile.GetBounds().Width();
  if (tile.GetPlaneCount() == 4) {
    kPixelRoutines.packQuad8(tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), tile.GetPlane(3),
                             packed, rows, cols, tile.GetRowBytes(), cols * kPackedPixelBytes);
  } else {
    kPixelRoutines.packXRGB8(tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), packed, rows,
                             cols, tile.GetRowBytes(), cols * kPackedPixelBytes);
  }
}

void Unpack(const uint8_t* packed, const ImageTile& tile) {
  const int32_t rows = tile.GetBounds().Height();
  const int32_t cols = tile.GetBounds().Width();
  if (tile.GetPlaneCount() == 4) {
    kPixelRoutines.unpackQuad8(packed, tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2),
                               tile.GetPlane(3), rows, cols, cols * kPackedPixelBytes,
                               tile.GetRowBytes());
  } else {
    kPixelRoutines.unpackXRGB8(packed, tile.GetPlane(0), tile.GetPlane(1), tile.GetPlane(2), rows,
                               cols, cols * kPackedPixelBytes, tile.GetRowBytes());
  }
}

// `band` counts from the tile's top-left corner.
ImageTile BandOf(const ImageTile& tile, const GRect& band) {
  const GRect& bounds = tile.GetBounds();
  return ImageTile(tile, GRect(bounds.left + band.left, bounds.top + band.top,
                               bounds.left + band.right, bounds.top + band.bottom));
}

}  // namespace

// If a transform throws, the bands before it have already been written to `destination`.
void FilterThroughXYZ(const ImageTile& source, ImageTile& destination, HKWPixelFormat format,
                      const Teluvar::PhotoFilterColor& color, const HKWTransformRef& forward,
                      const HKWTransformRef& backward) {
  // Measured from 0, so that one band fits both tiles even if their bounds differ. `source` must
  // be at least as large as `destination`.
  const GRect area(0, 0, destination.GetBounds().Width(), destination.GetBounds().Height());
  // A width of 0 would otherwise become a division by zero in the band height below.
  if (area.IsEmpty()) return;
  const StScratchBuffer xyzBuffer(kBandPixels * kXYZPixelBytes);
  const StScratchBuffer packedBuffer(kBandPixels * kPackedPixelBytes);
  auto* xyz = xyzBuffer.As<uint16_t>();
  auto* packed = packedBuffer.As<uint8_t>();

  // A row wider than 8192 is split into bands one row high. A tile 100 wide gets bands of 81 rows,
  // 8100 pixels.
  const int32_t bandWidth = std::min(area.Width(), kBandPixels);
  for (const GRect& band : RectTileIterator(area, bandWidth, kBandPixels / bandWidth)) {
    const int32_t count = band.Width() * band.Height();
    Pack(BandOf(source, band), packed);
    forward.Apply(packed, xyz, count, format, HKWPixelFormat::kXYZ);
    // The band is passed as a single row. The factors go in as 16-bit halves, the first in the low
    // half, and 32768 stands for 1.
    kBlendLoops.scaleChannels16(xyz, 1, count, count * kXYZPixelBytes,
                                color[0] | uint32_t{color[1]} << 16, color[2]);
    backward.Apply(xyz, packed, count, HKWPixelFormat::kXYZ, format);
    Unpack(packed, BandOf(destination, band));
  }
}

}  // namespace gvf
