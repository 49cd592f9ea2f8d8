// Layers keep their pixels in coordinates of their own. These carry pixels between those and the
// document's, without copying any.

#pragma once

#include "foundation/geometry/rect.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

// `Pixels` is a channel or a tile array.
template <class Pixels>
Pixels MovedBy(Pixels pixels, GPoint delta) {
  pixels.MoveTo(pixels.GetBounds().TopLeft() + delta);
  return pixels;
}

// A view of the same memory whose bounds are moved.
Teluvar::ImageTile TileMovedBy(const Teluvar::ImageTile& tile, GPoint delta);

// Writes the plane into a channel that lies at its own bounds moved by `channelOffset`.
void WritePlaneToChannel(const MaskPlane& plane, TiledChannel& channel, GPoint channelOffset);

// A channel over `bounds` that holds the pixels of `channel` where it has some and else `fill`.
TiledChannel Rebounded(const TiledChannel& channel, const GRect& bounds, uint8_t fill);

// Gives `rect` to an array whose pixels are all about to be written, reusing what it has.
inline void PlaceForOverwrite(Teluvar::ImageTileArray& tiles, const GRect& rect) {
  if (tiles.GetBounds().Size() == rect.Size()) {
    tiles.MoveTo(rect.TopLeft());
  } else {
    tiles.Reset(rect);
  }
}

// Has `fill` write every tile of the array.
template <class Fill>
void FillTiles(Teluvar::ImageTileArray& tiles, LProgressScope& progress, const Fill& fill) {
  struct Filler final : Teluvar::ImageTileProcessor {
    explicit Filler(const Fill& fill) : fill(fill) {}
    bool Process(Teluvar::ImageTile& tile) override {
      fill(tile);
      return true;
    }
    const Fill& fill;
  } filler(fill);
  tiles.ProcessTiles(tiles.GetBounds(), filler, progress);
}

}  // namespace gvf
