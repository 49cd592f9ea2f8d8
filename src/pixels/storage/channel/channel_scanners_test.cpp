/*
 * Checks the channel scanners on small channels with known pixels, on noise compared with a flat
 * copy, and on a huge constant channel.
 */
#include "pixels/storage/channel/channel_scanners.h"

#include <gtest/gtest.h>

#include "foundation/geometry/region.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using ChannelScanners = PixelStorageTest;

GRect BoundsAbove(const TiledChannel& channel, uint8_t level) {
  Teluvar::StFindBoundsViaGreaterThan finder(level);
  LProgressScope progress;
  channel.ProcessTilesConst(channel.GetBounds(), finder, progress);
  return finder.GetBounds();
}

TEST_F(ChannelScanners, FindersReportExactlyThePixelsThatPass) {
  const TiledChannel onePixel({5, 7, 6, 8}, 9);
  // The comparison is strict, so a 9 does not pass level 9.
  EXPECT_EQ(BoundsAbove(onePixel, 9), GRect());
  EXPECT_EQ(FindChannelBoundsNotEqual(onePixel, 9), GRect());
  EXPECT_EQ(FindNonZeroBounds(onePixel), onePixel.GetBounds());

  TiledChannel channel({-100, -100, 200, 200}, 100);
  channel.SetPixel({-90, 150}, 99);
  channel.SetPixel({40, -3}, 101);
  channel.SetPixel({35, 20}, 101);
  // The pixels at (40, -3) and (35, 20) pass, and the right and bottom edges lie one beyond them.
  // The 99 at (-90, 150) counts only in the next check, where it moves the left edge to -90 and
  // the bottom to 151.
  EXPECT_EQ(BoundsAbove(channel, 100), GRect(35, -3, 41, 21));
  EXPECT_EQ(FindChannelBoundsNotEqual(channel, 100), GRect(-90, -3, 41, 151));
}

TEST_F(ChannelScanners, InvertsAChannelWiderThanAScratchBlock) {
  Random random;
  FlatPlane plane = FlatPlane::Noise({-3, 0, 150000, 2}, random);
  TiledChannel channel = ChannelOf(plane);
  InvertChannel(channel);
  for (uint8_t& pixel : plane.pixels) pixel = 255 - pixel;
  EXPECT_TRUE(Flatten(channel) == plane);
}

TEST_F(ChannelScanners, AConstantChannelOfAnySizeIsNeitherReadNorWritten) {
  // This is 10^12 pixels, so the calls must answer from the constant without visiting them.
  TiledChannel channel({-7, 3, 1000000, 1000000}, 0);
  EXPECT_EQ(FindChannelBoundsNotEqual(channel, 0), GRect());
  InvertChannel(channel);
  EXPECT_EQ(channel.IsConstantIn(channel.GetBounds(), /*scanPages=*/false), 255);
  EXPECT_EQ(FindChannelBoundsNotEqual(channel, 0), channel.GetBounds());
}

TEST_F(ChannelScanners, ARegionHoldsThePixelsAboveTheLevel) {
  Random random;
  const TiledChannel channel = ChannelOf(FlatPlane::Noise({-3, 2, 20, 12}, random));
  // Rows 0 and 1 lie above the channel, which starts at row 2, so they must read as 0 and stay out
  // of the region.
  const GRect rect(0, 0, 20, 10);
  const VRegion region = ChannelToRegion(channel, rect, 127);
  // The extra margin of 3 shows that the region does not spill over the rectangle.
  ForEachPoint(rect.GrownBy(3), [&](GPoint point) {
    EXPECT_EQ(region.ContainsPoint(point),
              rect.ContainsPoint(point) && channel.GetPixel(point) > 127);
  });
}

}  // namespace
}  // namespace gvf
