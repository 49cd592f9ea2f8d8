/*
 * Checks planes, their handles, plane sets and the grid and level helpers against small worked
 * cases. Noise planes supply pixels that differ from place to place, so a misplaced or unswapped
 * copy shows up, while filled and blank planes test kinds and constant values. Plane rectangles
 * and points are written vertical-first and channel ones horizontal-first, so expected values
 * change order between the two.
 */
#include "pixels/storage/plane/pixel_plane.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/plane/grid_math.h"
#include "pixels/storage/plane/plane_set.h"
#include "pixels/storage/plane/plane_values.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using PixelPlaneTest = PixelStorageTest;

FlatPlane PixelsOf(const PixelPlane& plane) {
  const VRect bounds = plane.GetBounds();
  FlatPlane pixels(SwapRectAxes(bounds));
  // Pixels are fetched one by one through the plane, so a view yields just its window, at the
  // window's own coordinates.
  ForEachPoint(pixels.bounds,
               [&](GPoint point) { pixels[point] = plane.GetPixel(SwapPointAxes(point)); });
  return pixels;
}

PixelPlaneRef NoisePlane(const VRect& bounds, Random& random) {
  return MakePlaneFromChannel(ChannelOf(FlatPlane::Noise(SwapRectAxes(bounds), random)));
}

TEST(PlaneValues, LevelsRoundTripAndRectsScaleBetweenLevels) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(Level16ToByte(Level16FromByte(static_cast<uint8_t>(byte))), byte);
  }
  EXPECT_EQ(Level16FromByte(255), 32768);
  EXPECT_EQ(MatteByte(1), 0);
  EXPECT_EQ(MatteByte(2), 128);
  EXPECT_EQ(MatteByte(3), 255);
  EXPECT_EQ(MatteByte(9), 128);
  // Two levels make a factor of 4, and shrinking rounds outward: 1/4 goes down to 0 and 5/4 goes
  // up to 2.
  EXPECT_EQ(ScaleRectBetweenLevels(2, {1, 1, 5, 5}, 0), VRect(0, 0, 2, 2));
  EXPECT_EQ(ScaleRectBetweenLevels(0, {0, 0, 2, 2}, 2), VRect(0, 0, 8, 8));
}

TEST(GridMath, GridsCornersAndSlots) {
  // The offset -1 must fall into cell -1, giving -128; plain truncating division would give cell
  // 0.
  EXPECT_EQ(RoundDownToGrid(-1, 0, 128), -128);
  EXPECT_EQ(RoundUpToGrid(1, 0, 128), 128);
  // 300 lies 290 past the origin, which is two whole steps, so the result is 10 + 256 = 266.
  EXPECT_EQ(RoundDownToGrid(300, 10, 128), 266);
  EXPECT_EQ(RoundUpToGrid(266, 10, 128), 266);
  // Inclusive corners sit one pixel in, so bottom 10 and right 20 become 9 and 19.
  EXPECT_EQ(VRectCorner(RectCorner::kBottomRight, {0, 0, 10, 20}, true), VPoint(9, 19));
  EXPECT_EQ(VRectCorner(RectCorner::kTopRight, {0, 0, 10, 20}, false), VPoint(0, 20));
  EXPECT_EQ(FirstPlaneInMask(ChannelBitSet()), 58);
  // Bit 63 lies above the 58 plane slots and is masked off, so the answer is the same as for an
  // empty mask.
  EXPECT_EQ(FirstPlaneInMask(ChannelBitSet({63})), 58);
  EXPECT_EQ(FirstPlaneInMask(ChannelBitSet::FromBits(0b100)), 2);
}

TEST_F(PixelPlaneTest, FilledPlanesAndViewsKeepTheirKinds) {
  const VRect rect(3, 4, 300, 200);
  const PixelPlaneRef filled = MakeFilledPlane(255, rect);
  EXPECT_EQ(filled->GetKind(), PlaneKind::kFilled);
  EXPECT_EQ(filled->GetLevel(), 32768);
  EXPECT_EQ(filled->GetBounds(), rect);
  EXPECT_EQ(filled->IsConstantIn(rect), 255);

  Random random(2);
  const PixelPlaneRef plain = NoisePlane({0, 0, 50, 60}, random);
  EXPECT_EQ(MakePlaneView(plain, {10, 10, 20, 20})->GetKind(), PlaneKind::kView);
  // The window is larger than the filled plane, yet the view keeps both the filled kind and the
  // level.
  const PixelPlaneRef filledView = MakePlaneView(filled, {0, 0, 500, 500});
  EXPECT_EQ(filledView->GetKind(), PlaneKind::kFilled);
  EXPECT_EQ(filledView->GetLevel(), 32768);
  EXPECT_FALSE(MakePlaneView(PixelPlaneRef(), rect));
}

TEST_F(PixelPlaneTest, IndependentPlanesCopyTheWindowAndMove) {
  Random random(3);
  const PixelPlaneRef source = NoisePlane({0, 0, 40, 40}, random);
  const PixelPlaneRef view = MakePlaneView(source, {10, 10, 20, 20});

  const PixelPlaneRef copy = MakeIndependentPlane(*view, {});
  EXPECT_EQ(copy->GetKind(), PlaneKind::kChannel);
  EXPECT_EQ(copy->Channel().GetBounds(), GRect(10, 10, 20, 20));
  EXPECT_EQ(PixelsOf(*copy), PixelsOf(*view));

  const PixelPlaneRef moved = MakeIndependentPlane(*view, {5, -3});
  // The offset is vertical-first: rows 10 to 20 move to 15 to 25, and columns 10 to 20 move to 7
  // to 17.
  EXPECT_EQ(moved->GetBounds(), VRect(15, 7, 25, 17));
  EXPECT_EQ(moved->GetLimitRect(), VRect(15, 7, 25, 17));
  EXPECT_EQ(moved->GetPixel({15, 7}), source->GetPixel({10, 10}));

  // The copy no longer follows its source.
  source->FillRect({0, 0, 40, 40}, 9);
  // A fresh view of the source sees the 9s, while the copy still holds the noise.
  EXPECT_NE(PixelsOf(*copy), PixelsOf(*MakePlaneView(source, {10, 10, 20, 20})));

  const PixelPlaneRef filled = MakeFilledPlane(128, {0, 0, 8, 8});
  // Unlike a view of an ordinary plane, this one stays filled when made independent.
  const PixelPlaneRef resolved = MakeIndependentPlane(*MakePlaneView(filled, {2, 2, 6, 6}), {});
  EXPECT_EQ(resolved->GetKind(), PlaneKind::kFilled);
  EXPECT_EQ(resolved->IsConstantIn(resolved->GetBounds()), 128);
}

TEST_F(PixelPlaneTest, ChannelsShareTilesOnlyWhenTheBoundsAgree) {
  Random random(4);
  const PixelPlaneRef plane = NoisePlane({0, 0, 300, 300}, random);
  // The plane's bounds equal its channel's, so GetChannel returns a plain copy on the same tiles.
  EXPECT_TRUE(plane->GetChannel().SharesRep(plane->Channel()));
  const PixelPlaneRef view = MakePlaneView(plane, {10, 20, 30, 40});
  const TiledChannel window = view->GetChannel();
  EXPECT_FALSE(window.SharesRep(plane->Channel()));
  // Rows 10 to 30 and columns 20 to 40 of the view appear with their axes swapped.
  EXPECT_EQ(window.GetBounds(), GRect(20, 10, 40, 30));
  EXPECT_EQ(window.GetPixel({25, 15}), plane->GetPixel({15, 25}));
}

TEST_F(PixelPlaneTest, CopiesClipToBothPlanes) {
  Random random(5);
  const PixelPlaneRef source = NoisePlane({0, 0, 20, 20}, random);
  const PixelPlaneRef target = MakeBlankPlane({10, 10, 40, 40});
  // This rectangle misses both planes, so clipping leaves it empty and nothing is copied.
  target->CopyRectFromPlane(*source, {100, 100, 120, 120});
  EXPECT_TRUE(target->IsAllZeroIn(target->GetBounds()));
  target->CopyBoundsFromPlane(*source);
  // The planes overlap in rows and columns 10 to 19, so (19, 19) is the last pixel copied and (20,
  // 20) stays blank.
  EXPECT_EQ(target->GetPixel({19, 19}), source->GetPixel({19, 19}));
  EXPECT_EQ(target->GetPixel({20, 20}), 0);
}

TEST_F(PixelPlaneTest, BandsAreAnchoredAtTheOrigin) {
  const PixelPlaneRef plane = MakeBlankPlane({100, 50, 1000, 1000});
  EXPECT_EQ(plane->BandRectAt(100, 50), VRect(100, 50, 484, 434));
  // Row 999 is 899 past the top, in the third band, which starts at 100 + 768 = 868; its end at
  // 1252 is clipped to 1000.
  EXPECT_EQ(plane->BandRectAt(999, 999), VRect(868, 818, 1000, 1000));
  // The last row, 499, falls in the band from 484 to 868, while columns 60 to 69 stay in the first
  // band, 50 to 434.
  EXPECT_EQ(plane->ExpandToBands({200, 60, 500, 70}), VRect(100, 50, 868, 434));
}

TEST_F(PixelPlaneTest, HandlesCountTheirPlane) {
  PixelPlaneRef first = MakeBlankPlane({0, 0, 4, 4});
  PixelPlane* plane = first.get();
  {
    const PixelPlaneRef second = first;
    EXPECT_EQ(plane->GetReferenceCount(), 2);
  }
  EXPECT_EQ(plane->GetReferenceCount(), 1);
  // Self-assignment must neither add a reference nor drop the only one, which would delete the
  // plane.
  first = first;
  EXPECT_EQ(plane->GetReferenceCount(), 1);
  // The last reference goes here, so the raw `plane` pointer must not be used after this line.
  first.Release();
  EXPECT_FALSE(first);
}

TEST_F(PixelPlaneTest, PlaneSetsHoldPlanesBySlot) {
  PlaneSet set;
  int32_t slot = 0;
  EXPECT_FALSE(set.FirstSlot(slot));
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(&set.FirstPlane(), &StaticEmptyPlaneHandle());
  // Nothing to take the bounds from.
  EXPECT_THROW(set.SetFilled(0, 1), Quellmark::AssertionFailedException);
  EXPECT_THROW(set.AllocateBlank(ChannelBitSet({1}), set), Quellmark::AssertionFailedException);

  set.SetSlot(40, MakeFilledPlane(7, {0, 0, 5, 6}));
  set.SetSlot(0, MakeBlankPlane({1, 2, 3, 4}));
  EXPECT_EQ(set.GetMask(), ChannelBitSet({0, 40}));
  // The bounds are those of slot 0, although slot 40 was set first and holds a different
  // rectangle.
  EXPECT_EQ(set.GetBounds(), VRect(1, 2, 3, 4));

  PlaneSet other;
  const PixelPlaneRef three = MakeFilledPlane(3, {0, 0, 1, 1});
  other.SetSlot(3, three);
  other.SetSlot(40, PixelPlaneRef());
  set.Swap(other);
  EXPECT_EQ(set[3], three);
  EXPECT_FALSE(other[3]);
  // Slot 40 of `other` was null, and the swap did not let that empty slot displace the plane held
  // here.
  EXPECT_TRUE(set[40]);

  PlaneSet blank;
  blank.AllocateBlank(ChannelBitSet({2, 5}), set);
  EXPECT_EQ(blank.GetMask(), ChannelBitSet({2, 5}));
  EXPECT_EQ(blank[5]->GetBounds(), VRect(1, 2, 3, 4));
  // The set is its own model here, so its bounds must be taken before its old planes go; slots 2
  // and 5 are gone afterwards.
  blank.AllocateBlank(ChannelBitSet({1}), blank);
  EXPECT_EQ(blank.GetMask(), ChannelBitSet({1}));
  EXPECT_EQ(blank[1]->GetBounds(), VRect(1, 2, 3, 4));

  // With planes in the set there are bounds to take, so the call that threw on the empty set now
  // succeeds.
  set.SetFilled(9, 200);
  EXPECT_EQ(set[9]->IsConstantIn(set[9]->GetBounds()), 200);
  set.ReleaseNotIn(ChannelBitSet({9}));
  EXPECT_EQ(set.GetMask(), ChannelBitSet({9}));
}

}  // namespace
}  // namespace gvf
