// How patterns derive one image from another.

#pragma once

#include "foundation/geometry/rect_tile_iterator.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf::Teluvar {

// Whether the channel is known to hold a single value, without a look at its pixels.
inline bool IsKnownUniform(const TiledChannel& channel) {
  return channel.IsConstantIn(channel.GetBounds(), /*scanPages=*/false).has_value();
}

// An array over the bounds of `source` whose pixels `map(from, to)` makes, tile by tile, each from
// the source's pixel at the same place.
template <class Map>
ImageTileArray MapPixels(const ImageTileArray& source, const ColorSpace* space,
                         bool hasTransparency, Map map) {
  const GRect bounds = source.GetBounds();
  ImageTileArray result(bounds, space, 255, 255, hasTransparency);
  if (bounds.IsEmpty()) return result;

  bool isUniform = true;
  for (int i = 0; i < source.GetChannelCount(); ++i)
    isUniform &= IsKnownUniform(source.ChannelAt(i));

  const GPoint size = ImageTileArray::GetTileSize();
  for (const GRect& cell : RectTileIterator(bounds, size.x, size.y)) {
    StScratchImageTile from(cell, source.GetColorSpace(), source.HasTransparency());
    StScratchImageTile to(cell, space, hasTransparency);
    source.ReadTile(from);
    map(from, to);

    // A file can claim any size for pixels that it does not store, so those must not be spelt out.
    if (isUniform) {
      for (int i = hasTransparency ? kTransparencyIndex : 0; i < to.GetPlaneCount(); ++i) {
        result.SetChannel(TiledChannel(bounds, *to.GetPlane(i)), i);
      }
      break;
    }
    result.WriteTile(to);
  }
  return result;
}

}  // namespace gvf::Teluvar
