#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

// Visitors that work on stored pixels in place. A walk cuts a rectangle along the tile grid and
// hands over one piece at a time; an answer of false ends it.

namespace gvf::Teluvar {

class ImageTile;

// `pixels` is the top-left pixel of `piece`, which is in the coordinates of the image.
template <class Byte>
class BasicTileProcessor {
 public:
  virtual bool Process(const GRect& piece, Byte* pixels, ptrdiff_t rowBytes) = 0;

 protected:
  ~BasicTileProcessor() = default;
};

using ChannelTileProcessor = BasicTileProcessor<uint8_t>;
using ChannelConstTileProcessor = BasicTileProcessor<const uint8_t>;

// The same for pixels of four bytes.
using NativeQuadTileProcessor = BasicTileProcessor<uint8_t>;
using NativeQuadTileSink = BasicTileProcessor<const uint8_t>;

class ImageTileProcessor {
 public:
  virtual bool Process(ImageTile& tile) = 0;

 protected:
  ~ImageTileProcessor() = default;
};

// Must not write through the planes: they may be shared with other images.
class ConstImageTileProcessor {
 public:
  virtual bool Process(const ImageTile& tile) = 0;

 protected:
  ~ConstImageTileProcessor() = default;
};

}  // namespace gvf::Teluvar
