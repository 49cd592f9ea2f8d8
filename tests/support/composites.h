// Reading the composite of a document.

#pragma once

#include <ostream>

#include "document/image/image.h"
#include "tests/support/owned_tile.h"

namespace gvf {

// Past the cache.
inline OwnedTile DirectComposite(const CImage& image, const GRect& rect) {
  OwnedTile tile(rect, image.GetColorSpace(), true);
  image.CompositeTileDirect(tile);
  return tile;
}

// Fills the same kind of tile as DirectComposite, with transparency, so that the two results can
// be compared pixel by pixel.
inline OwnedTile CachedComposite(const CImage& image, const GRect& rect) {
  OwnedTile tile(rect, image.GetColorSpace(), true);
  image.GetCompositeTile(tile);
  return tile;
}

// The first colour channel and the transparency of one pixel.
struct Shade {
  constexpr Shade(int color, int transparency) : color(color), transparency(transparency) {}

  int color;
  int transparency;

  bool operator==(const Shade&) const = default;
  // GoogleTest prints a Shade through this when an expectation fails.
  friend std::ostream& operator<<(std::ostream& out, const Shade& shade) {
    return out << shade.color << " at transparency " << shade.transparency;
  }
};

inline Shade ShadeAt(const Teluvar::ImageTile& tile, GPoint point) {
  return {SampleAt(tile, 0, point), SampleAt(tile, kTransparencyIndex, point)};
}

// Composites a single pixel afresh on each call: the point (5, 3) gives the rectangle from (5, 3)
// to (6, 4). To look at many points, composite one tile and use the overload above.
inline Shade ShadeAt(const CImage& image, GPoint point) {
  return ShadeAt(DirectComposite(image, GRect(0, 0, 1, 1) + point), point);
}

}  // namespace gvf
