/*
 * Checks the memory layout of tiles and, byte by byte on a few pixels, the operations that change
 * them. Expected lists hold the planes one after another, colours first and transparency last, so
 * comparing them also covers the planes that had to stay as they were. The resampling test reads
 * from a source whose pixels spell out their own coordinates and which counts its requests.
 */
#include "pixels/storage/tile/image_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "color/values/shared_color.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/owned_tile.h"
#include "tests/support/pixel_storage.h"

namespace gvf::Teluvar {
namespace {

using ImageTileTest = PixelStorageTest;
using Bytes = std::vector<uint8_t>;

constexpr GRect kTwoPixels(4, 4, 6, 5);

const ColorSpace* Rgb() { return RGBColorSpace::Instance(); }
const ColorSpace* Lab() { return LabColorSpace::Instance(); }
const ColorSpace* Gray() { return GrayColorSpace::Instance(); }

// `planes` holds the colour planes and perhaps the transparency, one after another.
OwnedTile TileOf(const GRect& bounds, const ColorSpace* space, const Bytes& planes) {
  // More bytes than the colour planes take mean transparency: two Gray pixels need 2 bytes, so a
  // list of 4 brings it along. The single copy relies on the planes lying back to back.
  OwnedTile tile(bounds, space, planes.size() > ImageTile::ScratchBytes(space, bounds, false));
  std::copy(planes.begin(), planes.end(), tile.GetPlane(0));
  return tile;
}

TEST_F(ImageTileTest, AScratchSubTileWalksALargeRectangleInItsOwnMemory) {
  StScratchImageSubTile tile({0, 0, 1000, 1000}, Rgb(), true);
  // Four planes share a block of 384 * 384 bytes, which leaves 147456 / (192 * 4) = 192 rows of
  // 192 pixels.
  EXPECT_EQ(tile.GetBounds(), GRect(0, 0, 192, 192));
  tile.SetBounds({960, 0, 1000, 192});
  EXPECT_EQ(tile.GetRowBytes(), 40);
  EXPECT_EQ(tile.GetTransparency() - tile.GetPlane(0), 3 * 40 * 192);

  const ImageTile withoutMemory({0, 0, 1000, 1000}, Rgb(), true, nullptr, 1000);
  EXPECT_FALSE(withoutMemory.HasTransparency());
  EXPECT_EQ(withoutMemory.GetScratchPiece(), GRect(0, 0, 384, 384));
}

TEST_F(ImageTileTest, AScratchTileWithoutASpaceStillOwnsItsTransparency) {
  const GRect rect(0, 0, 100, 100);
  StScratchImageTile first(rect, nullptr, true);
  StScratchImageTile second(rect, nullptr, true);
  first.FillAlpha(1);
  second.FillAlpha(2);
  EXPECT_TRUE(first.IsAlphaConstant(1));
}

TEST_F(ImageTileTest, ExchangesPlanesWithMasksAndChannels) {
  OwnedTile tile = TileOf(kTwoPixels, Gray(), {10, 20, 200, 100});
  StScratchMaskPlane mask(kTwoPixels);
  tile.GetPlaneAsMask(mask, kTransparencyIndex);
  mask.ScaleBy(128);
  // The pending opacity comes after the product of the bytes: 200 * 200 / 255 gives 157, then 157
  // * 128 / 255 gives 79. Scaling the mask first would give 78.
  tile.MultiplyAlphaByMask(mask);
  tile.SetPlaneFromMask(mask, 0);
  EXPECT_EQ(tile.Bytes(), (Bytes{100, 50, 79, 20}));
  tile.ThresholdAlpha(20);
  tile.GetPlaneAsMask(mask, kTransparencyIndex);
  tile.InvertUnderMask(mask);
  // The threshold cleared 20 but kept 79. A mask byte of 79 inverts its pixel completely, 100 to
  // 155, and a 0 leaves the 50 alone.
  EXPECT_EQ(tile.Bytes(), (Bytes{155, 50, 79, 0}));

  const ImageTile opaque(tile, /*keepTransparency=*/false);
  opaque.GetPlaneAsMask(mask, kTransparencyIndex);
  EXPECT_TRUE(mask.IsKnownConstant(255));
  TiledChannel channel({3, 4, 6, 5}, 0);
  opaque.WritePlaneTo(channel, kTransparencyIndex);
  EXPECT_EQ(Flatten(channel).pixels, (Bytes{0, 255, 255}));

  EXPECT_THROW(tile.FillPlane(0, 1), const char*);
  EXPECT_THROW(tile.FillPlane(0, kTransparencyIndex), const char*);
  EXPECT_THROW(tile.CopyPlaneFrom(PixelImageTile(Gray()), 0), const char*);
  // The area is two pixels as well, but one column by two rows does not match the tile.
  EXPECT_THROW(tile.SetPlaneFromMask(StScratchMaskPlane({0, 0, 1, 2}), 0), const char*);
}

TEST_F(ImageTileTest, ShowsGrayInThePlanesThatRunFromBlackToWhite) {
  OwnedTile tile(kTwoPixels, Lab(), true);
  tile.FillFromGrayChannel(TiledChannel({0, 0, 5, 5}, 60));
  // Column 5 lies outside the channel and reads as 255. The transparency is left at 0.
  EXPECT_EQ(tile.Bytes(), (Bytes{60, 255, 128, 128, 128, 128, 0, 0}));

  StScratchMaskPlane mask(kTwoPixels);
  mask.SetConstant(7);
  tile.FillFromGrayMask(mask);
  EXPECT_EQ(tile.Bytes(), (Bytes{7, 7, 128, 128, 128, 128, 0, 0}));
}

TEST_F(ImageTileTest, FlattensAgainstTheMatteOfEachPlane) {
  OwnedTile tile = TileOf(kTwoPixels, Lab(), {55, 55, 228, 228, 28, 28, 0, 51});
  tile.FlattenAlpha(MatteKind::kWhite);
  // White is 255 in the first plane but 128 in the other two. At a transparency of 51, one fifth,
  // the second pixel gets 55 / 5 + 255 * 4 / 5 = 215; at 0 only the matte remains.
  EXPECT_EQ(tile.Bytes(), (Bytes{255, 215, 128, 148, 128, 108, 255, 255}));
  tile.FillAlpha(51);
  tile.RemoveMatte(MatteKind::kWhite);
  EXPECT_EQ(tile.Bytes(), (Bytes{255, 55, 128, 228, 128, 28, 255, 255}));
}

TEST_F(ImageTileTest, TheCheckerboardStartsOnePixelBeforeTheOrigin) {
  OwnedTile tile = TileOf({0, 0, 4, 2}, Gray(), Bytes(16));
  SampleAt(tile, kTransparencyIndex, {3, 0}) = 51;
  tile.FlattenOnCheckerboard(SharedColor(255, 255, 255), SharedColor(0, 0, 0), 2);
  // With cells of 2 the first one covers columns -1 and 0, hence one white pixel before two black
  // ones. At column 3 black covers a fifth of a white cell: 255 * 4 / 5 = 204.
  EXPECT_EQ(Bytes(tile.GetPlane(0), tile.GetTransparency()),
            (Bytes{255, 0, 0, 204, 0, 255, 255, 0}));
  EXPECT_TRUE(tile.IsAlphaConstant(255));
}

TEST_F(ImageTileTest, CopiedPlanesAreMattedByTheirShareOfTheMergedTransparency) {
  OwnedTile tile = TileOf(kTwoPixels, Rgb(), {200, 200, 200, 200, 200, 200, 50, 200});
  const OwnedTile source = TileOf(kTwoPixels, Rgb(), {100, 100, 100, 100, 100, 100, 200, 50});
  tile.CopyPlanesInMask(source, {1});
  // The merged transparency is the larger of the two, 200 in both pixels. Kept planes are weighted
  // by the tile's share, 200 * 50 / 200 = 50, and the copied plane by the source's, 100 * 50 / 200
  // = 25.
  EXPECT_EQ(tile.Bytes(), (Bytes{50, 200, 100, 25, 50, 200, 200, 200}));
  tile.CopyPlanesInMask(ImageTile(source, false), {0, 40});
  // An opaque source is copied unweighted, and index 40 has no effect.
  EXPECT_EQ(tile.Bytes(), (Bytes{100, 100, 100, 25, 50, 200, 200, 200}));
}

TEST_F(ImageTileTest, MapsEachPlaneThroughItsOwnTable) {
  std::array<ByteTable, 3> tables;
  for (int i = 0; i < 3; ++i) std::iota(tables[i].begin(), tables[i].end(), i);
  OwnedTile tile(kTwoPixels, Rgb(), true);

  const uint16_t deep[] = {0x1234, 0x20FF};
  tile.ApplyPlaneTables(tables, deep, 16, sizeof deep);
  tile.ApplyPlaneTables(tables, deep, 32, sizeof deep);
  // The high byte of a 16-bit sample is looked up without rounding, so 0x20FF counts as 0x20. The
  // call with a depth of 32 changes nothing.
  EXPECT_EQ(tile.Bytes(), (Bytes{0x12, 0x20, 0x13, 0x21, 0x14, 0x22, 0, 0}));
  tile.ApplyChannelTables(tile, tables);
  EXPECT_EQ(tile.Bytes(), (Bytes{0x12, 0x20, 0x14, 0x22, 0x16, 0x24, 0, 0}));

  SampleAt(tile, kTransparencyIndex, {5, 4}) = 1;
  std::vector<uint32_t> counters(3 * 256);
  uint64_t pixelCount = 0;
  tile.Histogram(counters, pixelCount);
  // The fully transparent pixel is not counted, while a transparency of 1 counts as a whole pixel.
  EXPECT_EQ(pixelCount, 1u);
  EXPECT_EQ(counters[2 * 256 + 0x24], 1u);
  EXPECT_EQ(counters[2 * 256 + 0x16], 0u);
}

// Its gray is a pixel's column and its transparency the row.
struct CoordinateSource final : ImageTileSource {
  void GetTile(ImageTile& tile) override {
    ++requests;
    ForEachPoint(tile.GetBounds(), [&](GPoint point) {
      SampleAt(tile, 0, point) = point.x;
      SampleAt(tile, kTransparencyIndex, point) = point.y;
    });
  }
  GRect GetBounds() const override { return {0, 0, 100, 100}; }

  int requests = 0;
};

TEST_F(ImageTileTest, SamplesTheNearestPixelsAndAsksForEachRowOnce) {
  LProgressScope progress;
  CoordinateSource source;
  OwnedTile tile({-1, 1, 2, 4}, Gray(), true);

  // End pixels map to end pixels: the columns lie 0, 4.5 and 9 into the source, and 4.5 rounds up
  // to give 15. The rows become 20, 21 and 21, so two requests serve three rows.
  tile.ResampleFrom({10, 20, 20, 22}, source, progress);
  EXPECT_EQ(tile.Bytes(),
            (Bytes{10, 15, 19, 10, 15, 19, 10, 15, 19, 20, 20, 20, 21, 21, 21, 21, 21, 21}));
  EXPECT_EQ(std::exchange(source.requests, 0), 2);

  // Column -1 divided by 2 rounds down to -1, which is outside the source's bounds and is stored
  // as the byte 255. Rows 1 to 3 divided by 0.25 give 4, 8 and 12.
  tile.ScaleFrom(2.0, 0.25, source, progress);
  EXPECT_EQ(tile.Bytes(), (Bytes{255, 0, 0, 255, 0, 0, 255, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12}));
  EXPECT_EQ(std::exchange(source.requests, 0), 3);

  // Equal sizes take one request for the whole tile.
  tile.ResampleFrom({7, 8, 10, 11}, source, progress);
  EXPECT_EQ(SampleAt(tile, 0, {1, 3}), 9);
  EXPECT_EQ(source.requests, 1);

  tile.ResampleFrom(GRect(), source, progress);
  EXPECT_TRUE(tile.IsAlphaConstant(0));
}

}  // namespace
}  // namespace gvf::Teluvar
