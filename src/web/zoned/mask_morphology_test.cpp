/*
 * Checks the mask operations against slow reference versions and against small shapes whose
 * outcome can be worked out by hand. The random masks are copied into a Picture before the call,
 * because the operation replaces its mask; the reference then runs on that copy, and both are
 * compared over the expected bounds. A Picture reads as 0 outside its area, the rule the
 * operations follow too, so the references need no special case at the borders.
 */
#include "web/zoned/mask_morphology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// A plain picture of a channel over a rectangle; outside the channel, 0.
struct Picture {
  GRect area;
  std::vector<uint8_t> pixels;

  // The area is half-open, so its right and bottom edges already read as 0. Widening to size_t
  // before the multiplication keeps the index of a large picture from overflowing.
  uint8_t At(int32_t x, int32_t y) const {
    if (!area.ContainsPoint({x, y})) return 0;
    return pixels[static_cast<size_t>(y - area.top) * area.Width() + (x - area.left)];
  }
  // Compares the area as well as the pixels, so equal bytes over different rectangles do not
  // match.
  bool operator==(const Picture&) const = default;
};

Picture PictureOf(const TiledChannel& channel, const GRect& area) {
  Picture picture{area, std::vector<uint8_t>(static_cast<size_t>(area.Area()))};
  // The rows are packed without padding, which is what the index in At relies on.
  channel.ReadPlane(area, picture.pixels.data(), area.Width());
  return picture;
}

// The square neighbourhood of radius r, by brute force, over the result's rectangle.
Picture BruteMorph(const Picture& source, const GRect& area, int32_t r, bool maximum) {
  Picture result{area, std::vector<uint8_t>(static_cast<size_t>(area.Area()))};
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      // Starts at the value that cannot win: 0 for a maximum, 255 for a minimum. Pixels beyond the
      // source then pull a minimum down to 0 through At.
      uint8_t value = maximum ? 0 : 255;
      for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
          const uint8_t v = source.At(x + dx, y + dy);
          value = maximum ? std::max(value, v) : std::min(value, v);
        }
      }
      result.pixels[static_cast<size_t>(y - area.top) * area.Width() + (x - area.left)] = value;
    }
  }
  return result;
}

using MaskMorphology = PixelStorageTest;

// Overlapping rectangles of random grey levels, so that the tests cover values between 0 and 255
// too. The same seed gives the same mask again.
TiledChannel RandomBlobs(const GRect& bounds, uint64_t seed) {
  Random random(seed);
  TiledChannel mask(bounds, 0);
  for (int i = 0; i < 60; ++i) {
    const int32_t x = random.Int(bounds.left, bounds.right - 1);
    const int32_t y = random.Int(bounds.top, bounds.bottom - 1);
    const GRect blob = GRect{x, y, x + random.Int(1, 40), y + random.Int(1, 40)}.Intersect(bounds);
    mask.FillRect(blob, random.Byte());
  }
  return mask;
}

TEST_F(MaskMorphology, SpreadAndContractMatchBruteForceAcrossBands) {
  // Tall enough for several bands of the standard block.
  const GRect bounds{3, -5, 303, 1195};
  // Only the right edge cuts: 290 lies inside the bounds, which end at 303, while the other three
  // sides leave room for the growth.
  const GRect clip{-100, -100, 290, 2000};
  for (const bool maximum : {true, false}) {
    for (const int16_t r : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "maximum " << maximum << " r " << r);
      TiledChannel mask = RandomBlobs(bounds, 7 + r);
      // Must be taken before the morph, which overwrites `mask`.
      const Picture source = PictureOf(mask, bounds);
      LProgressScope progress;
      ZonedMaskMorph(mask, bounds, r, clip, maximum, &progress);
      const GRect expectedBounds = bounds.GrownBy(maximum ? r : -r).Intersect(clip);
      ASSERT_EQ(mask.GetBounds(), expectedBounds);
      EXPECT_TRUE(PictureOf(mask, expectedBounds) ==
                  BruteMorph(source, expectedBounds, r, maximum));
      EXPECT_EQ(progress.GetProgress(), 1.0);
    }
  }
}

TEST_F(MaskMorphology, SquaresGrowAndShrink) {
  const GRect bounds{0, 0, 20, 20};
  TiledChannel dot(bounds, 0);
  dot.SetPixel({10, 10}, 255);
  ZonedMaskSpread(dot, bounds, 2, bounds, nullptr);
  // Rectangles exclude their right and bottom edges, so a square of radius 2 around (10, 10) runs
  // from 8 up to 13.
  EXPECT_EQ(dot.GetNonZeroBounds(), (GRect{8, 8, 13, 13}));
  EXPECT_TRUE(dot.IsAllOpaqueIn({8, 8, 13, 13}));

  // Contracting by the same radius undoes the spread of a single dot.
  ZonedMaskContract(dot, bounds, 2, bounds, nullptr);
  EXPECT_EQ(dot.GetNonZeroBounds(), (GRect{10, 10, 11, 11}));

  // Narrower than 2r + 1, and touching its bounds, which count as 0 beyond.
  TiledChannel bar({0, 0, 4, 30}, 255);
  // Shrinking a width of 4 by 2 on each side leaves no column, so this goes through the branch for
  // empty bounds.
  ZonedMaskContract(bar, {0, 0, 4, 30}, 2, {0, 0, 4, 30}, nullptr);
  EXPECT_TRUE(bar.GetNonZeroBounds().IsEmpty());

  TiledChannel clipped(bounds, 255);
  // Grown by 5 the bounds would be -5 to 25 both ways; the clip takes off 3 columns on the left
  // and the added rows above and below.
  ZonedMaskSpread(clipped, bounds, 5, {-2, 0, 25, 20}, nullptr);
  EXPECT_EQ(clipped.GetBounds(), (GRect{-2, 0, 25, 20}));
}

TEST_F(MaskMorphology, BorderZonesLieInsideOutsideOrAcrossTheEdge) {
  const GRect bounds{0, 0, 40, 40};
  const GRect square{10, 10, 30, 30};
  struct Case {
    int32_t mode;
    GRect outer;
    GRect hole;
  };
  // With a width of 3, mode 2 grows the square by 3 around itself, mode 0 cuts a hole 3 pixels in,
  // and mode 1 splits it into 1 outside and 2 inside.
  for (const Case c : {Case{2, {7, 7, 33, 33}, square}, Case{0, square, {13, 13, 27, 27}},
                       Case{1, {9, 9, 31, 31}, {12, 12, 28, 28}}}) {
    SCOPED_TRACE(c.mode);
    TiledChannel mask(bounds, 0);
    mask.FillRect(square, 255);
    GRect resultBounds;
    BorderMaskChannel(mask, bounds, 3, c.mode, resultBounds, nullptr);
    // Only the outward part of the zone widens the bounds: 3, 0 or 1 pixels.
    EXPECT_EQ(resultBounds, bounds.GrownBy(c.mode == 2 ? 3 : c.mode == 0 ? 0 : 1));
    for (int32_t y = resultBounds.top; y < resultBounds.bottom; ++y) {
      for (int32_t x = resultBounds.left; x < resultBounds.right; ++x) {
        const bool inRing = c.outer.ContainsPoint({x, y}) && !c.hole.ContainsPoint({x, y});
        ASSERT_EQ(mask.GetPixel({x, y}), inRing ? 255 : 0) << x << "," << y;
      }
    }
  }
}

TEST_F(MaskMorphology, FalloffDecaysByStepAlongRowsAndColumns) {
  const GRect bounds{0, 0, 9, 9};
  TiledChannel dot(bounds, 0);
  dot.SetPixel({4, 4}, 255);
  FalloffChannel(dot, bounds, 64, nullptr);
  // 255 / 64 = 3, so the values along an axis are 191, 127 and 63.
  EXPECT_EQ(dot.GetBounds(), bounds.GrownBy(3));
  for (const int32_t d : {1, 2, 3}) {
    const uint8_t expected = static_cast<uint8_t>(255 - 64 * d);
    EXPECT_EQ(dot.GetPixel({4 + d, 4}), expected);
    EXPECT_EQ(dot.GetPixel({4 - d, 4}), expected);
    EXPECT_EQ(dot.GetPixel({4, 4 + d}), expected);
    EXPECT_EQ(dot.GetPixel({4, 4 - d}), expected);
  }
  // A diagonal neighbour is one row and one column away and so loses two steps: 255 - 128 = 127.
  for (const GPoint diagonal : {GPoint{3, 3}, GPoint{5, 3}, GPoint{3, 5}, GPoint{5, 5}}) {
    EXPECT_EQ(dot.GetPixel(diagonal), 127);
  }
  // At distance 4 the loss of 256 exceeds the source, and the value stops at 0.
  EXPECT_EQ(dot.GetPixel({8, 4}), 0);

  // A step of 1 reaches 255 pixels, more than a standard block holds rows for.
  TiledChannel wide(bounds, 0);
  wide.SetPixel({4, 4}, 255);
  FalloffChannel(wide, bounds, 1, nullptr);
  EXPECT_EQ(wide.GetBounds(), bounds.GrownBy(255));
  EXPECT_EQ(wide.GetPixel({4 + 200, 4}), 55);
  // Ten rows and ten columns cost 20 steps of 1.
  EXPECT_EQ(wide.GetPixel({4 + 10, 4 + 10}), 235);
}

// Each pixel rises to every source less the step per pixel of row and column distance.
Picture BruteFalloff(const Picture& source, const GRect& area, int32_t step) {
  const int32_t reach = 255 / step;
  Picture result{area, std::vector<uint8_t>(static_cast<size_t>(area.Area()))};
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      // Kept signed, because far sources give negative candidates, among them the corners of the
      // search window. Starting from 0 discards them.
      int32_t value = 0;
      for (int32_t dy = -reach; dy <= reach; ++dy) {
        for (int32_t dx = -reach; dx <= reach; ++dx) {
          const int32_t distance = std::abs(dx) + std::abs(dy);
          value = std::max(value, source.At(x + dx, y + dy) - step * distance);
        }
      }
      result.pixels[static_cast<size_t>(y - area.top) * area.Width() + (x - area.left)] =
          static_cast<uint8_t>(value);
    }
  }
  return result;
}

TEST_F(MaskMorphology, FalloffMatchesBruteForceAcrossBands) {
  const GRect bounds{-7, 2, 293, 1402};
  TiledChannel mask = RandomBlobs(bounds, 11);
  const Picture source = PictureOf(mask, bounds);
  LProgressScope progress;
  FalloffChannel(mask, bounds, 50, &progress);
  // 255 / 50 = 5, and a full source still leaves 255 - 250 = 5 at that distance.
  const GRect grown = bounds.GrownBy(5);
  ASSERT_EQ(mask.GetBounds(), grown);
  EXPECT_TRUE(PictureOf(mask, grown) == BruteFalloff(source, grown, 50));
  EXPECT_EQ(progress.GetProgress(), 1.0);
}

TEST_F(MaskMorphology, EdgesMarkBothSidesOfAStep) {
  const GRect bounds{0, 0, 10, 10};
  TiledChannel mask(bounds, 0);
  mask.FillRect({3, 3, 7, 7}, 200);
  GRect resultBounds;
  EdgeMaskChannel(mask, bounds, resultBounds, 128, 127, nullptr);
  EXPECT_EQ(resultBounds, bounds.GrownBy(1));
  // The square's own rim, and the 4-neighbours just outside it.
  EXPECT_EQ(mask.GetPixel({3, 3}), 255);
  // All four neighbours are 200 as well, so neither threshold is crossed.
  EXPECT_EQ(mask.GetPixel({4, 4}), 0);
  EXPECT_EQ(mask.GetPixel({2, 4}), 255);
  // Touches the square only at a corner, and diagonal neighbours do not count.
  EXPECT_EQ(mask.GetPixel({2, 2}), 0);

  TiledChannel glow(bounds, 0);
  glow.FillRect({2, 2, 8, 8}, 255);
  EdgeGlowChannel(glow, bounds, 2, nullptr);
  // Step 127 / 1 + 1 = 128: one pixel of fall-off on either side of the marked edges.
  EXPECT_EQ(glow.GetBounds(), bounds.GrownBy(2));
  // An even r marks both sides, so columns 1 and 2 hold 255. Columns 0 and 3 get 255 - 128 = 127,
  // and column 4 is two steps away and stays 0.
  EXPECT_EQ(glow.GetPixel({1, 4}), 255);
  EXPECT_EQ(glow.GetPixel({0, 4}), 127);
  EXPECT_EQ(glow.GetPixel({3, 4}), 127);
  EXPECT_EQ(glow.GetPixel({4, 4}), 0);
}

}  // namespace
}  // namespace gvf
