/*
 * Checks that a mask plane delays its writes and still ends with the right bytes. The arrays stay
 * outside the planes, so a test can look at the memory before and after a flush or a destructor.
 * The last test covers the sizes of scratch pieces.
 */
#include "pixels/storage/tile/mask_plane.h"

#include <gtest/gtest.h>

#include <array>

#include "pixels/storage/tile/scratch_piece.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using MaskPlaneTest = PixelStorageTest;
using Bytes = std::array<uint8_t, 4>;
constexpr GRect kSquare(5, 5, 7, 7);

TEST_F(MaskPlaneTest, AConstantLeavesTheMemoryAloneUntilThePlaneEnds) {
  Bytes bytes = {1, 2, 3, 4};
  {
    MaskPlane mask(kSquare, bytes.data(), 2);
    mask.SetConstant(200);
    // 200 * 128 / 255 rounds to 100, which becomes the new constant.
    EXPECT_TRUE(mask.ScaleBy(128));
    EXPECT_TRUE(mask.IsConstantValue(100));
    EXPECT_EQ(bytes, (Bytes{1, 2, 3, 4}));
  }
  EXPECT_EQ(bytes, (Bytes{100, 100, 100, 100}));
}

TEST_F(MaskPlaneTest, OpacitiesMultiplyBeforeTheyTouchThePixels) {
  Bytes bytes = {1, 3, 200, 255};
  Bytes otherBytes = {255, 255, 128, 0};
  MaskPlane mask(kSquare, bytes.data(), 2);
  MaskPlane other(kSquare, otherBytes.data(), 2);
  mask.ScaleBy(128);
  other.ScaleBy(128);
  EXPECT_TRUE(mask.MultiplyBy(other));
  // The two opacities combine to 128 * 128 / 255 = 64, while the third pixel's bytes give 200 *
  // 128 / 255 = 100. The flush then makes it 100 * 64 / 255 = 25.
  EXPECT_EQ(mask.GetValue(), 64);
  mask.Materialize();
  // Scaling twice by 128 would leave the first pixel at 1.
  EXPECT_EQ(bytes, (Bytes{0, 1, 25, 0}));

  // A constant becomes the pending opacity of the other plane's bytes.
  mask.SetConstant(128);
  mask.MultiplyBy(other);
  EXPECT_EQ(bytes, otherBytes);
  EXPECT_EQ(mask.GetValue(), 64);

  // 64 * 1 / 255 rounds to 0, which turns the plane into a constant.
  EXPECT_FALSE(mask.ScaleBy(1));
  EXPECT_TRUE(mask.IsKnownConstant(0));
  EXPECT_FALSE(mask.MultiplyBy(other));
}

TEST_F(MaskPlaneTest, ConstancyOfThePixelsAllowsForAPendingOpacity) {
  Bytes bytes = {255, 255, 255, 255};
  MaskPlane mask(kSquare, bytes.data(), 2);
  EXPECT_TRUE(mask.IsConstantValue(255));
  mask.ScaleBy(100);
  EXPECT_FALSE(mask.IsConstantValue(255));
  EXPECT_TRUE(mask.IsConstantValue(100));
  bytes[3] = 0;
  EXPECT_FALSE(mask.IsConstantValue(100));
}

TEST_F(MaskPlaneTest, ViewsApplyAPendingOpacityOnce) {
  constexpr GRect kRightColumn(6, 5, 7, 7);
  Bytes bytes = {200, 200, 200, 200};
  MaskPlane parent(kSquare, bytes.data(), 2);

  parent.ScaleBy(128);
  // Making the view already scaled the bytes to 100, so Materialize finds nothing left to do.
  EXPECT_EQ(MaskPlane::SubView(parent, kRightColumn).GetValue(), 255);
  parent.Materialize();
  EXPECT_EQ(bytes, (Bytes{100, 100, 100, 100}));

  parent.ScaleBy(128);
  // The parent is scaled to 50 first. The temporary view ends with the statement, and its
  // destructor scales the right column alone to 25.
  MaskSubPlane(parent, kRightColumn).ScaleBy(128);
  EXPECT_EQ(bytes, (Bytes{50, 25, 50, 25}));

  parent.SetConstant(9);
  {
    MaskSubPlane view(parent, kRightColumn);
    EXPECT_TRUE(view.IsKnownConstant(9));
    view.SetConstant(1);
  }
  EXPECT_FALSE(parent.IsConstant());
  EXPECT_EQ(bytes, (Bytes{9, 1, 9, 1}));
}

TEST(ScratchPiece, FitsOneBlock) {
  const auto sized = [](int32_t width, int32_t height) {
    return GRect(0, 0, width, height) + GPoint(-7, 3);
  };
  // The piece is taller than the 200 rows of the rectangle, since its height is not clipped.
  EXPECT_EQ(ScratchPieceOfRect(sized(1000, 200)), sized(384, 384));
  // 147456 / 300 is rounded down to 491 rows.
  EXPECT_EQ(ScratchPieceOfRect(sized(300, 1000)), sized(300, 491));
  EXPECT_EQ(ScratchPieceOfRect(sized(1000, 100)), sized(1000, 100));
  EXPECT_EQ(ScratchPieceForPlanes(sized(1000, 1000), 3), sized(384, 128));
  // The area of 10^10 pixels does not fit in 32 bits.
  EXPECT_EQ(ScratchPieceForPlanes(sized(100000, 100000), 4), sized(192, 192));
  EXPECT_EQ(ScratchPieceForPlanes(sized(1000, 100), 2), sized(384, 100));
  // 768 * 48 is exactly a quarter of the block, so the rectangle stays whole.
  EXPECT_EQ(ScratchPieceForPlanes(sized(768, 48), 4), sized(768, 48));
  EXPECT_EQ(ScratchPieceForPlanes(sized(1000, 1000), 0), sized(1000, 1000));
}

}  // namespace
}  // namespace gvf
