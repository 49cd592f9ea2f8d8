/*
 * Checks that covered pixels keep their colour, that the others take the colour of a covered one,
 * and that a failed allocation leaves no page behind. Scenes are drawn as flat images, turned into
 * planes, bled, and flattened again for comparison. Planes take their rectangles with the axes
 * swapped against the flat images.
 */
#include "pixels/storage/plane/plane_bleeding.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/plane_set.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using PlaneBleedingTest = PixelStorageTest;

// Colours of 10 and more at a few covered pixels, and 0 everywhere else.
struct Scattered {
  // The points stay 5 pixels inside the bounds, so the extension of the edges has something to
  // fill. Two draws may meet at one point, where the later colour stands, so `count` is an upper
  // limit.
  Scattered(const GRect& bounds, int32_t count, Random& random) : colors(bounds), mask(bounds) {
    for (int32_t i = 0; i < count; ++i) {
      const GPoint point = random.PointIn(bounds.GrownBy(-5));
      colors[point] = static_cast<uint8_t>(random.Int(10, 255));
      mask[point] = 255;
    }
  }

  // Reads the finished images, so a colour that a later point replaced is not in the set.
  std::set<uint8_t> CoveredColors() const {
    std::set<uint8_t> covered;
    ForEachPoint(mask.bounds, [&](GPoint point) {
      if (mask[point] != 0) covered.insert(colors[point]);
    });
    return covered;
  }

  FlatPlane colors;
  FlatPlane mask;
};

TEST_F(PlaneBleedingTest, UncoveredPixelsTakeTheColourOfACoveredOne) {
  Random random(41);
  const GRect bounds(0, 0, 900, 700);
  const Scattered scene(bounds, 12, random);
  // Covered colours start at 10, so a pixel still at the blank plane's 0 is not in this set and
  // fails the test.
  const std::set<uint8_t> covered = scene.CoveredColors();

  // A small budget, so that the sweeps run in many narrow bands.
  const StVMBufferBudget budget(60'000);
  PlaneSet source, destination;
  for (const int32_t slot : {0, 3}) {
    source.SetSlot(slot, PlaneOf(scene.colors));
    destination.SetSlot(slot, MakeBlankPlane(SwapRectAxes(bounds)));
  }
  // Bleeding overwrites the strengths in this plane. The checks below use the flat mask of the
  // scene, which stays as drawn.
  const PixelPlaneRef mask = PlaneOf(scene.mask);
  BleedColorsIntoMask(*mask, source, destination, SwapRectAxes(bounds), 0);

  for (const int32_t slot : {0, 3}) {
    const FlatPlane bled = Flatten(destination[slot]->Channel());
    ForEachPoint(bounds, [&](GPoint point) {
      if (scene.mask[point] != 0) {
        ASSERT_EQ(bled[point], scene.colors[point]) << point;
      } else {
        ASSERT_TRUE(covered.contains(bled[point])) << point << " " << int(bled[point]);
      }
    });
  }
}

TEST_F(PlaneBleedingTest, ThresholdsCountOnlyPixelsAtTheLevel) {
  Random random(42);
  const GRect bounds(0, 0, 60, 40);
  Scattered scene(bounds, 6, random);
  // A pixel below the level does not count: it takes another's colour.
  const GPoint faint(30, 30);
  // 5 is below every scattered colour, so finding it afterwards would mean that the faint pixel
  // had kept its own.
  scene.colors[faint] = 5;
  scene.mask[faint] = 127;
  // The counted pixels move down to the level itself, which tests both sides of the limit: 127 is
  // out and 128 is in.
  ForEachPoint(bounds, [&](GPoint point) {
    if (scene.mask[point] == 255) scene.mask[point] = 128;
  });

  PlaneSet source, destination;
  source.SetSlot(0, PlaneOf(scene.colors));
  destination.SetSlot(0, MakeBlankPlane(SwapRectAxes(bounds)));
  ThresholdPlane(source, destination, PlaneOf(scene.mask), 128);
  const FlatPlane bled = Flatten(destination[0]->Channel());
  EXPECT_NE(bled[faint], 5);
  ForEachPoint(bounds, [&](GPoint point) {
    if (scene.mask[point] == 128) {
      EXPECT_EQ(bled[point], scene.colors[point]);
    }
  });

  // With no pixel set the working rectangle is empty.
  destination.SetSlot(0, MakeBlankPlane(SwapRectAxes(bounds)));
  EXPECT_THROW(BinarizePlane(source, destination, MakeBlankPlane(SwapRectAxes(bounds))),
               Quellmark::OperationFailedException);
}

TEST_F(PlaneBleedingTest, ANarrowMaskStillFillsThePlane) {
  // One covered column: no sweep along the rows, only down the columns and out to the sides.
  const GRect bounds(0, 0, 50, 30);
  FlatPlane colors(bounds), mask(bounds);
  for (int32_t y = 0; y < 30; ++y) {
    colors[{20, y}] = static_cast<uint8_t>(100 + y);
    // Rows 0, 3 and so on to 27 are covered, so the mask's bounds are 1 wide and 28 high. Rows 28
    // and 29 lie outside them and are filled by the edge extension.
    mask[{20, y}] = y % 3 == 0 ? 255 : 0;
  }
  PlaneSet source, destination;
  source.SetSlot(1, PlaneOf(colors));
  destination.SetSlot(1, MakeBlankPlane(SwapRectAxes(bounds)));
  BleedColorsIntoMask(*PlaneOf(mask), source, destination, SwapRectAxes(bounds), 0);
  const FlatPlane bled = Flatten(destination[1]->Channel());
  ForEachPoint(bounds, [&](GPoint point) {
    // The nearest covered row; the rows below the last one take its colour.
    const int32_t y = point.y;
    // Row 4 takes row 3 and row 5 takes row 6. Row 28 takes 27, and so does row 29, because 29 + 1
    // = 30 is past the last covered row.
    const int32_t nearest = y % 3 == 0 ? y : y % 3 == 1 ? y - 1 : y + 1 <= 27 ? y + 1 : y - 2;
    ASSERT_EQ(bled[point], 100 + nearest) << point;
  });
}

TEST_F(PlaneBleedingTest, FailuresPartWayReleaseEverything) {
  Random random(43);
  const GRect bounds(0, 0, 600, 500);
  const Scattered scene(bounds, 8, random);
  const StVMBufferBudget budget(60'000);
  PageCounter pages;
  for (const int failAfter : {0, 1, 2, 5, 20}) {
    {
      // This inner scope lets go of the planes and the mask before the live pages are counted.
      PlaneSet source, destination;
      source.SetSlot(0, PlaneOf(scene.colors));
      destination.SetSlot(0, MakeBlankPlane(SwapRectAxes(bounds)));
      const PixelPlaneRef mask = PlaneOf(scene.mask);
      // Set only once the planes exist, so that the failure falls inside the bleeding.
      pages.FailAfter(failAfter);
      EXPECT_THROW(BleedColorsIntoMask(*mask, source, destination, SwapRectAxes(bounds), 0),
                   std::bad_alloc)
          << failAfter;
      // The high count lets the next round build its planes.
      pages.FailAfter(1'000'000);
    }
    EXPECT_EQ(pages.Live(), 0u) << failAfter;
  }
}

}  // namespace
}  // namespace gvf
