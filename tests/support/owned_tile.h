#pragma once

#include <cstdint>
#include <vector>

#include "pixels/storage/tile/image_tile.h"
#include "tests/support/flat_image.h"
#include "tests/support/random.h"

namespace gvf {

// A quarter of these are 0 and a quarter 255, where blending has its special cases.
inline uint8_t SampleOftenExtreme(Random& random) {
  return random.Bool() ? random.Byte() : random.Bool() ? 0 : 255;
}

// A tile with memory of its own, which a copy does not share.
class OwnedTile : public Teluvar::ImageTile {
 public:
  // All bytes are 0.
  OwnedTile(const GRect& bounds, const Teluvar::ColorSpace* space, bool hasTransparency)
      : ImageTile(bounds, space, bounds.Width()),
        bytes_(ScratchBytes(space, bounds, hasTransparency)) {
    LayOutPlanes(bytes_.data(), hasTransparency);
  }
  OwnedTile(const GRect& bounds, const Teluvar::ColorSpace* space, bool hasTransparency,
            Random& random)
      : OwnedTile(bounds, space, hasTransparency) {
    for (uint8_t& byte : bytes_) byte = SampleOftenExtreme(random);
  }
  OwnedTile(const OwnedTile& other) : ImageTile(other), bytes_(other.bytes_) {
    LayOutPlanes(bytes_.data(), HasTransparency());
  }
  OwnedTile& operator=(const OwnedTile&) = delete;

  // The planes, one after another.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

inline uint8_t& SampleAt(const Teluvar::ImageTile& tile, int plane, GPoint point) {
  const GPoint offset = point - tile.GetBounds().TopLeft();
  return tile.GetPlane(plane)[offset.y * tile.GetRowBytes() + offset.x];
}

}  // namespace gvf
