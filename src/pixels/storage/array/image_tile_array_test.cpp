/*
 * Checks a tiled pixel array from the outside: pixels go in as tiles or interleaved quads, are
 * read back, lent, flattened or masked, and are compared with bytes or a second array worked out
 * separately. Several tests start from random pixels, so that a sample landing in the wrong place
 * shows up. Copies of an array record its earlier state, which also tests that changing one copy
 * leaves the other alone.
 */
#include "pixels/storage/array/image_tile_array.h"

#include <gtest/gtest.h>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "color/values/shared_color.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/owned_tile.h"
#include "tests/support/pixel_storage.h"

namespace gvf::Teluvar {
namespace {

using TileArrayTest = PixelStorageTest;
using Bytes = std::vector<uint8_t>;

constexpr GRect kBounds(-20, 30, 280, 170);

const ColorSpace* Rgb() { return RGBColorSpace::Instance(); }

TEST_F(TileArrayTest, TilesGoInAndComeOutWithClearWhiteAroundThem) {
  Random random;
  const OwnedTile original(kBounds, Rgb(), true, random);
  ImageTileArray array(original);

  // Reaches three pixels past the array on each side, so the read also covers samples the array
  // does not hold.
  OwnedTile expected(kBounds.GrownBy(3), Rgb(), true);
  expected.FillTransparent();
  ImageTile(expected, kBounds).CopyPixelsFrom(original);
  // Starts out random, so a sample that ReadTile leaves unwritten shows up as a difference.
  OwnedTile read(expected.GetBounds(), Rgb(), true, random);
  array.ReadTile(read);
  EXPECT_TRUE(read.Bytes() == expected.Bytes());

  const ImageTileArray before = array;
  array.WriteTile(OwnedTile(kBounds, Rgb(), false));
  // The written tile has no transparency, so that channel must still share its storage with the
  // copy. Index 3 names the same channel, after colours 0 to 2.
  EXPECT_TRUE(array.ChannelAt(kTransparencyIndex).SharesRep(before.ChannelAt(3)));
  EXPECT_FALSE(array.Equals(before));
  array.CopyRect(before, kBounds, kBounds);
  EXPECT_TRUE(array.Equals(before));
}

TEST_F(TileArrayTest, ATileOfAnotherSpaceShowsTheFirstChannel) {
  const ImageTileArray array({0, 0, 1, 1}, Rgb(), SharedColor(10, 20, 30), 0, false);
  OwnedTile tile({0, 0, 2, 1}, GrayColorSpace::Instance(), true);
  array.ReadTile(tile);
  // The pixel at x = 1 lies outside the array and reads as white. The transparency is 255 for both
  // pixels, since this array has none of its own.
  EXPECT_EQ(tile.Bytes(), (Bytes{10, 255, 255, 255}));
  // Without a transparency channel the index yields the last colour, 30, instead of throwing.
  EXPECT_EQ(array.GetChannel(kTransparencyIndex).GetPixel({0, 0}), 30);
}

// Row by row, whatever the row bytes.
Bytes PlaneBytes(const ImageTile& tile, int plane) {
  Bytes bytes;
  const GRect& bounds = tile.GetBounds();
  for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
    const uint8_t* row = &SampleAt(tile, plane, {bounds.left, y});
    bytes.insert(bytes.end(), row, row + bounds.Width());
  }
  return bytes;
}

TEST_F(TileArrayTest, LendsTheColoursOfARectangleWithinOneTileAsReadWouldCopyThem) {
  // The tiles of kBounds start at x = -20, 108 and 236 (44 wide), and at y = 30 and 158 (12 high).
  Random random;
  ImageTileArray array(OwnedTile(kBounds, Rgb(), true, random));
  // A constant tile is lent only where its value has a shared page.
  array.FillRect({108, 30, 236, 158}, 9, 0);
  array.FillRect({236, 158, 280, 170}, 255, 0);
  constexpr GPoint kOffset(7, -3);

  // Refused are: the whole middle tile, constant at 9; {100, 40, 120, 60}, which crosses x = 108;
  // {0, 150, 20, 165}, which crosses y = 158; two rectangles that leave the bounds; and one of no
  // width. {240, 160, 280, 170} is lent although its tile is constant, because 255 has a shared
  // page.
  const struct {
    GRect rect;
    bool lends;
  } cases[] = {
      {{0, 40, 100, 150}, true},   {{108, 30, 236, 158}, false}, {{240, 160, 280, 170}, true},
      {{236, 30, 280, 158}, true}, {{50, 60, 51, 61}, true},     {{100, 40, 120, 60}, false},
      {{0, 150, 20, 165}, false},  {{-30, 40, 0, 60}, false},    {{270, 40, 290, 60}, false},
      {{10, 40, 10, 60}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.rect);
    const StLentColorTile lent(array, Rgb(), test.rect, kOffset);
    ASSERT_EQ(lent.Get() != nullptr, test.lends);
    if (!lent.Get()) continue;
    EXPECT_EQ(lent.Get()->GetBounds(), test.rect + kOffset);
    EXPECT_FALSE(lent.Get()->HasTransparency());
    OwnedTile copy(test.rect, Rgb(), false);
    array.ReadTile(copy);
    for (int plane = 0; plane < 3; ++plane) {
      EXPECT_EQ(PlaneBytes(*lent.Get(), plane), PlaneBytes(copy, plane)) << "plane " << plane;
    }
  }
  // This rectangle lies within the first tile, so the other colour space alone causes the refusal.
  EXPECT_EQ(StLentColorTile(array, GrayColorSpace::Instance(), {0, 40, 10, 50}, {}).Get(), nullptr);
}

TEST_F(TileArrayTest, InterleavesItsChannelsAsQuads) {
  ImageTileArray array({0, 0, 1, 1}, Rgb(), 0, 0, true);
  array.WriteRGBA({0, 0, 1, 1}, Bytes{1, 2, 3, 4}.data(), 4);
  // Channel 0 takes the third byte of a quad, not the first.
  EXPECT_EQ(array.ChannelAt(0).GetPixel({0, 0}), 3);
  Bytes quads(8);
  array.ReadRGBA({0, 0, 2, 1}, quads.data(), 8);
  EXPECT_EQ(quads, (Bytes{1, 2, 3, 4, 255, 255, 255, 0}));

  struct Sink final : NativeQuadTileSink {
    bool Process(const GRect&, const uint8_t* pixels, ptrdiff_t) override {
      first.assign(pixels, pixels + 4);
      return true;
    }
    Bytes first;
  } sink;
  LProgressScope progress;
  array.ProcessNativeQuadTiles({0, 0, 9, 9}, sink, progress);
  EXPECT_EQ(sink.first, (Bytes{1, 2, 3, 4}));
}

TEST_F(TileArrayTest, MissingChannelsAreRefused) {
  // With neither colours nor transparency there is no channel to carry kBounds, so the bounds come
  // back empty.
  const ImageTileArray none(kBounds, MultichannelColorSpace::Instance(), 0, 0, false);
  EXPECT_EQ(none.GetBounds(), GRect());
  // The thrown value is a plain string pointer, which a handler for std::exception would not
  // catch.
  EXPECT_THROW(none.GetChannel(kTransparencyIndex), const char*);

  ImageTileArray gray(kBounds, GrayColorSpace::Instance(), 0, 0, true);
  uint8_t quad[4] = {};
  EXPECT_THROW(gray.ReadRGBA({0, 0, 1, 1}, quad, 4), const char*);
  EXPECT_THROW(gray.WriteRGBA({0, 0, 1, 1}, quad, 4), const char*);
}

TEST_F(TileArrayTest, ProcessingInPlaceAndInPiecesChangesOnlyThisCopy) {
  struct Flattener final : ImageTileProcessor {
    bool Process(ImageTile& tile) override {
      tile.FlattenAlpha(MatteKind::kBlack);
      return true;
    }
  } flattener;

  Random random;
  OwnedTile expected(kBounds, Rgb(), true, random);
  // Has to be taken before the next lines flatten `expected`, whose pixels it must keep as they
  // were.
  const ImageTileArray original(expected);
  const GRect rect(100, 0, 250, 165);
  ImageTile(expected, rect.Intersect(kBounds)).FlattenAlpha(MatteKind::kBlack);

  ImageTileArray inPlace = original;
  LProgressScope progress;
  inPlace.ProcessTiles(rect, flattener, progress);
  EXPECT_TRUE(inPlace.Equals(ImageTileArray(expected)));
  EXPECT_FALSE(inPlace.Equals(original));

  ImageTileArray inPieces = original;
  // The rectangle is 150 wide, so pieces of 40 leave a last column of 30 and the scratch tile is
  // not always filled.
  StScratchImageTile piece({0, 0, 40, 50}, Rgb(), true);
  inPieces.ProcessInPieces(rect, piece, flattener);
  EXPECT_TRUE(inPieces.Equals(inPlace));
}

TEST_F(TileArrayTest, ItsContentFollowsTheTransparency) {
  ImageTileArray array(kBounds, Rgb(), 9, 200, true);
  const GRect kept(0, 40, 150, 100);
  LProgressScope progress;
  // Inside `kept` the transparency becomes 200 * 128 / 255, rounded to 100; outside the mask it
  // becomes 0. As 100 is below half, the bounds above half are empty.
  array.MultiplyAlphaByMask(TiledChannel(kept, 128), progress);
  EXPECT_EQ(array.GetContentBounds(), kept);
  EXPECT_EQ(array.GetBoundsAboveHalf(), GRect());
  // The right edge of `kept` is exclusive, so a rectangle starting at x = 150 touches none of it.
  EXPECT_TRUE(array.IsTransparentIn({150, 0, 400, 400}));

  TChannelProc1<SetChannelBounds, GRect> trim(kept);
  array.ApplyChannelProc(progress, trim);
  EXPECT_TRUE(array.Equals(ImageTileArray(kept, Rgb(), 9, 100, true)));
  EXPECT_FALSE(array.IsFullyOpaque());
  array.MakeOpaque();
  EXPECT_TRUE(array.IsFullyOpaque());
}

}  // namespace
}  // namespace gvf::Teluvar
