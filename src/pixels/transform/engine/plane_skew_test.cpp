/*
 * Checks both shears on a random plane by comparing a grid of destination pixels with source
 * pixels looked up at positions worked out by hand. Whole-number slopes run with and without
 * interpolation and must give the same exact pixels, while one half slope checks how the mix of
 * two pixels rounds. The plane spans several strips, so the joins between strips are covered too.
 */
#include "pixels/transform/engine/plane_skew.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/storage/buffer/vm_accessor.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

class PlaneSkewTest : public PixelStorageTest {
 protected:
  // Wider and taller than one strip of the shear.
  static constexpr VRect kBounds{0, 0, 150, 170};

  PixelPlaneRef Noise() {
    const PixelPlaneRef plane = MakeBlankPlane(kBounds);
    CVMDirtyPtr pixels(plane, kBounds);
    Random random(5);
    uint8_t* base = pixels.GetWritableBase();
    for (int32_t v = 0; v < kBounds.Height(); ++v) {
      for (int32_t h = 0; h < kBounds.Width(); ++h)
        base[v * pixels.GetRowBytes() + h] = random.Byte();
    }
    pixels.WriteBack();
    return plane;
  }
  // Clamping yields the expected repeated edge: with slope -2 and anchor 20, column 0 moves by 40,
  // so row 140 looks up row 180 and gets row 149.
  static uint8_t At(const PixelPlaneRef& plane, int32_t v, int32_t h) {
    return plane->GetPixel({std::clamp(v, kBounds.top, kBounds.bottom - 1),
                            std::clamp(h, kBounds.left, kBounds.right - 1)});
  }
};

// Whole shifts move pixels exactly, the edges repeating; a shear and its opposite by halves
// meet at the mean of two neighbours.
TEST_F(PlaneSkewTest, MovesLinesAlongThemselves) {
  const PixelPlaneRef source = Noise();
  for (const bool interpolate : {false, true}) {
    for (const double slope : {1.0, -2.0, 0.0}) {
      const PixelPlaneRef columns = MakeBlankPlane(kBounds);
      const PixelPlaneRef rows = MakeBlankPlane(kBounds);
      SkewPlaneVertically(source, columns, kBounds, {20, slope}, interpolate);
      SkewPlaneHorizontally(source, rows, kBounds, {-7, slope}, interpolate);
      for (int32_t v = 0; v < kBounds.Height(); v += 7) {
        for (int32_t h = 0; h < kBounds.Width(); h += 5) {
          const auto down = static_cast<int32_t>(slope * (h - 20));
          const auto across = static_cast<int32_t>(slope * (v + 7));
          ASSERT_EQ(columns->GetPixel({v, h}), At(source, v + down, h)) << v << ", " << h;
          ASSERT_EQ(rows->GetPixel({v, h}), At(source, v, h + across)) << v << ", " << h;
        }
      }
    }
  }
  const PixelPlaneRef half = MakeBlankPlane(kBounds);
  SkewPlaneVertically(source, half, kBounds, {0, 0.5}, true);
  // Odd columns land midway between two rows: column 5 moves by 2.5, so row 30 reads 32.5 and
  // mixes rows 32 and 33 evenly. The + 1 in the mean rounds halves up, as the shear does.
  for (int32_t h = 1; h < 100; h += 2) {
    const int32_t v = 30;
    const int32_t whole = v + (h - 1) / 2;
    const int32_t mean = (At(source, whole, h) + At(source, whole + 1, h) + 1) / 2;
    EXPECT_EQ(half->GetPixel({v, h}), mean) << h;
  }
}

}  // namespace
}  // namespace gvf
