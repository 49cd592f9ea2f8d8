// The colour spaces for tests below the core, and tiles in them.

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "color/spaces/registry.h"
#include "tests/support/owned_tile.h"
#include "tests/support/pixel_storage.h"

namespace gvf {

// Has pixel storage started and the colour spaces registered.
class ColorSpacesTest : public PixelStorageTest {
 protected:
  static inline const Teluvar::ColorSpace* const rgb = Teluvar::RGBColorSpace::Instance();
  static inline const Teluvar::ColorSpace* const cmyk = Teluvar::CMYKColorSpace::Instance();
  static inline const Teluvar::ColorSpace* const lab = Teluvar::LabColorSpace::Instance();
  static inline const Teluvar::ColorSpace* const gray = Teluvar::GrayColorSpace::Instance();
  static inline const Teluvar::ColorSpace* const multichannel = MultichannelColorSpace::Instance();

 private:
  StCoreColorSpaces registered_;
};

// The colour bytes of one pixel.
using PixelBytes = std::vector<int>;

struct TestTileMemory {
  OwnedTile padded;
};

// A tile whose rows are longer than it is wide, with its pixels numbered row by row.
class TestTile : private TestTileMemory, public Teluvar::ImageTile {
 public:
  TestTile(const Teluvar::ColorSpace* space, const GRect& bounds, bool hasTransparency = false,
           int padding = 3)
      : TestTileMemory{OwnedTile(bounds + GRect(0, 0, padding, 0), space, hasTransparency)},
        ImageTile(padded, bounds) {}

  // One row of the given pixels.
  TestTile(const Teluvar::ColorSpace* space, const std::vector<PixelBytes>& pixels)
      : TestTile(space, GRect(0, 0, pixels.size(), 1)) {
    for (int i = 0; i < CountPixels(); ++i) {
      for (int plane = 0; plane < GetPlaneCount(); ++plane) At(plane, i) = pixels[i][plane];
    }
  }
  TestTile(const TestTile&) = delete;

  void Randomize(Random& random) {
    for (int plane = HasTransparency() ? kTransparencyIndex : 0; plane < GetPlaneCount(); ++plane) {
      for (int i = 0; i < CountPixels(); ++i) At(plane, i) = random.Byte();
    }
  }

  int CountPixels() const { return GetBounds().Width() * GetBounds().Height(); }

  uint8_t& At(int plane, int index) const {
    const int width = GetBounds().Width();
    return GetPlane(plane)[index / width * GetRowBytes() + index % width];
  }

  PixelBytes Pixel(int index) const {
    PixelBytes pixel;
    for (int plane = 0; plane < GetPlaneCount(); ++plane) pixel.push_back(At(plane, index));
    return pixel;
  }

  std::vector<PixelBytes> Pixels() const {
    std::vector<PixelBytes> pixels;
    for (int i = 0; i < CountPixels(); ++i) pixels.push_back(Pixel(i));
    return pixels;
  }
};

}  // namespace gvf
