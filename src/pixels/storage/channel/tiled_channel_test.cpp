/*
 * Checks TiledChannel both against a flat model and against cases worked out by hand. Modelled
 * pairs a channel with a FlatPlane, Edit makes the same random change to both, and the two Expect
 * helpers compare what reads and queries then answer. The later tests use bounds whose tile edges
 * are easy to follow, with tiles of 128 by 128 pixels counted from the channel's top-left corner.
 * In some of them the order of calls is part of the test, because a query can change what a later
 * query answers.
 */
#include "pixels/storage/channel/tiled_channel.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

#include "foundation/progress/progress_scope.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/tile/mask_plane.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using TiledChannelTest = PixelStorageTest;

// 0 stands three times, so picks favour it. 127 and 128 lie on either side of the limit that
// GetBoundsAboveHalf uses.
constexpr uint8_t kValues[] = {0, 0, 0, 1, 127, 128, 255};

// A channel and the flat plane that it must equal.
struct Modelled {
  explicit Modelled(const GRect& bounds, uint8_t value = 0)
      : channel(bounds, value), model(bounds, value) {}

  // Sometimes whole tiles, since those take other ways.
  GRect PickRect(Random& random) const {
    // Growing the bounds by 20 lets a rectangle stick out of the image, so channel and model must
    // clip an edit alike.
    const GRect rect = random.RectIn(model.bounds.GrownBy(20));
    return random.OneIn(3) ? channel.TileAlignedRect(rect) : rect;
  }

  // Makes one random change to the channel and the same change to the model, so that the two must
  // still agree afterwards. `other` is only a source to copy from.
  void Edit(Random& random, const Modelled& other) {
    const GRect rect = PickRect(random);
    const uint8_t value = random.Pick(kValues);
    switch (random.Int(0, 7)) {
      case 0: {
        const FlatPlane noise = FlatPlane::Noise(random.RectIn(rect), random);
        channel.WritePlane(noise.bounds, noise.Bytes(), noise.RowBytes());
        return model.Paste(noise, noise.bounds);
      }
      case 1:
        // Both steps are 0, so the single byte at `value` is the source of every pixel.
        channel.WritePixels(rect, &value, 0, 0);
        return model.Fill(rect, value);
      case 2:
        // The corner may lie outside the bounds, where neither side may change a pixel.
        channel.SetPixel(rect.TopLeft(), value);
        return model.Fill(GRect(0, 0, 1, 1) + rect.TopLeft(), value);
      case 3: {
        // The source may be this image itself, so the rectangles that are read and written can
        // overlap.
        const Modelled& source = random.Bool() ? other : *this;
        const GRect from = random.OneIn(3) ? source.model.bounds : source.PickRect(random);
        const GPoint shift = rect.TopLeft() - from.TopLeft();
        // `shift` leads from source to target: a `from` at (10, 10) and a `rect` at (4, 30) give
        // (-6, 20).
        channel.CopyRect(source.channel, from, from + shift);
        return model.Paste(source.model, from, shift);
      }
      case 4: {
        const GPoint origin = random.PointIn({-200, -200, 200, 200});
        // Only the position changes, so the model moves its bounds and keeps its bytes.
        channel.MoveTo(origin);
        return model.bounds.MoveTo(origin);
      }
      // Numbers without a case of their own land here, which makes a plain fill the likeliest
      // edit.
      default:
        channel.FillRect(rect, value);
        return model.Fill(rect, value);
    }
  }

  TiledChannel channel;
  FlatPlane model;
};

void ExpectReadsLikeModel(const Modelled& image, const GRect& rect, EdgeMode mode) {
  constexpr uint8_t kBefore = 0xA5;
  // The read writes one byte in every four. The 1, 2 and 3 beside it must survive, and kBefore
  // shows which target bytes were left alone.
  FlatImage<NativeQuad> buffer(rect, {kBefore, 1, 2, 3});
  const auto read = [&] {
    return image.channel.ReadPixels(rect, buffer.Bytes(), buffer.RowBytes(), 4, mode, 1);
  };
  if (mode == EdgeMode::kThrow && !image.model.bounds.Contains(rect)) {
    EXPECT_THROW(read(), OutOfImageBounds);
    return;
  }
  const std::optional<uint8_t> value = read();
  // The model needs kBefore too, for pixels that the mode leaves unwritten.
  const FlatPlane expected = image.model.Read(rect, mode, 1, kBefore);
  FlatImage<NativeQuad> expectedBuffer(rect);
  ForEachPoint(rect, [&](GPoint point) { expectedBuffer[point] = {expected[point], 1, 2, 3}; });
  EXPECT_TRUE(buffer == expectedBuffer);
  // Returning no value is acceptable here, but a returned value must hold for the whole rectangle,
  // including pixels outside the image.
  EXPECT_TRUE(!value || expected == FlatPlane(rect, *value));
}

void ExpectQueriesLikeModel(const Modelled& image, const GRect& rect, uint8_t background) {
  const auto& [channel, model] = image;
  const GRect different = model.BoundsWhere(rect, [&](uint8_t v) { return v != background; });
  const GRect found = channel.GetNonZeroBoundsIn(rect, background);
  // For a background of 0 the answer may be too large, so it need only enclose the true bounds.
  // For other backgrounds it must be exact.
  if (background == 0) {
    EXPECT_TRUE(found.Encloses(different));
  } else {
    EXPECT_EQ(found.IsEmpty() ? GRect() : found, different);
  }
  // This holds in one direction only: a missing value does not prove that the pixels differ.
  if (channel.IsConstantIn(rect) == background) {
    EXPECT_TRUE(different.IsEmpty());
  }

  const GRect nonZero = model.BoundsWhere(model.bounds, [](uint8_t v) { return v > 0; });
  const GRect aboveHalf = model.BoundsWhere(model.bounds, [](uint8_t v) { return v > 127; });
  EXPECT_TRUE(channel.GetNonZeroBounds().Encloses(nonZero));
  EXPECT_TRUE(channel.GetBoundsAboveHalf().Encloses(aboveHalf));

  // A channel built afresh from the model's bytes carries no bounds over from earlier edits, so
  // its answers must be exact, where the edited channel's need only enclose the truth.
  const TiledChannel unscanned = ChannelOf(model);
  EXPECT_EQ(unscanned.GetBoundsAboveHalf(), aboveHalf);
  EXPECT_EQ(unscanned.GetNonZeroBounds(), nonZero);
  EXPECT_TRUE(unscanned == channel);
}

TEST_F(TiledChannelTest, AgreesWithAFlatPlaneUnderRandomEdits) {
  Random random;
  // The first image is 401 by 270, which leaves partial tiles at its right and bottom. The second
  // is 384 by 256, exactly three tiles by two.
  Modelled images[] = {Modelled({-131, -7, 270, 263}), Modelled({5, 9, 389, 265}, 255)};
  for (int step = 0; step < 250 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    Modelled& image = images[step % 2];
    // A copy taken before the edit must keep its old pixels, even where both channels share pages.
    const Modelled earlier = image;
    image.Edit(random, images[1 - step % 2]);

    EXPECT_TRUE(Flatten(image.channel) == image.model);
    EXPECT_TRUE(Flatten(earlier.channel) == earlier.model);
    // 150 is more than a tile, so a read can begin well away from the image or miss it altogether.
    const GRect rect = random.RectIn(image.model.bounds.GrownBy(150));
    ExpectReadsLikeModel(image, rect, static_cast<EdgeMode>(random.Int(0, 4)));
    if (random.Bool()) ExpectQueriesLikeModel(image, rect, random.Pick(kValues));
  }
}

TEST_F(TiledChannelTest, FindsTheExactBoundsOfScatteredPixels) {
  Random random;
  for (int round = 0; round < 100; ++round) {
    TiledChannel channel({100, -50, 600, 400}, 0);
    GRect expected;
    for (int count = random.Int(1, 4); count > 0; --count) {
      const GPoint point = random.PointIn(channel.GetBounds());
      channel.SetPixel(point, 128);
      expected.UnionWith(GRect(0, 0, 1, 1) + point);
    }
    ASSERT_EQ(channel.GetNonZeroBounds(), expected);
    // 127 is not above half, so it must not widen those bounds. The limit itself is excluded:
    // above 126 finds both 127 and 128, above 128 finds nothing.
    channel.SetPixel(channel.GetOrigin(), 127);
    ASSERT_EQ(channel.GetBoundsAboveHalf(), expected);
    ASSERT_EQ(channel.GetBoundsAbove(126), expected | (GRect(0, 0, 1, 1) + channel.GetOrigin()));
    ASSERT_EQ(channel.GetBoundsAbove(128), GRect());
  }
}

TEST_F(TiledChannelTest, AllocatesPagesOnlyForTilesThatAreWritten) {
  PageCounter pages;
  TiledChannel huge({0, 0, 30000, 30000}, 255);
  // The fill starts on a tile corner and runs to the end of the bounds, so even the cut-off tiles
  // at the edge are replaced whole, without a page of their own.
  huge.FillRect({128, 128, 30000, 30000}, 0);
  EXPECT_EQ(pages.Allocations(), 0);

  // The two pixels lie in different tiles, which makes two pages. The copy then writes to a tile
  // it shares with `huge`, so it needs a third page and leaves the pixel of `huge` at 0.
  huge.SetPixel({130, 130}, 1);
  huge.SetPixel({300, 300}, 2);
  TiledChannel copy = huge;
  copy.SetPixel({131, 130}, 3);
  EXPECT_EQ(pages.Allocations(), 3);
  EXPECT_EQ(huge.GetPixel({131, 130}), 0);

  TiledChannel aligned({-128, 256, 1000, 1000}, 0);
  // Source and target both lie on tile corners of their own channels, so pages are shared instead
  // of copied. The shift is (0, 256), which takes the 2 from (300, 300) to (300, 556).
  aligned.CopyRect(huge, {0, 0, 512, 512}, {0, 256, 512, 768});
  EXPECT_EQ(pages.Allocations(), 3);
  EXPECT_EQ(aligned.GetPixel({300, 556}), 2);

  TiledChannel whole(huge.GetBounds() + GPoint(1, 1), 0);
  // Copying the whole image shares the entire representation, although the origins differ by (1,
  // 1).
  whole.CopyRect(huge, huge.GetBounds(), whole.GetBounds());
  EXPECT_TRUE(whole.SharesRep(huge));
  // The pixel is 255 already, from the strip that the fill left out, so writing it again must not
  // separate the two.
  whole.SetPixel({1, 1}, 255);
  EXPECT_TRUE(whole.SharesRep(huge));
}

TEST_F(TiledChannelTest, KeepsTheTilesWrittenBeforeAnAllocationFails) {
  // 256 columns make two tiles. One page can be allocated, so the left tile takes the 1s and the
  // right one keeps its 9s.
  TiledChannel channel({0, 0, 256, 10}, 9);
  const FlatPlane ones(channel.GetBounds(), 1);
  {
    PageCounter pages;
    pages.FailAfter(1);
    EXPECT_THROW(channel.WritePlane(ones.bounds, ones.Bytes(), ones.RowBytes()), std::bad_alloc);
  }
  FlatPlane expected(ones.bounds, 9);
  expected.Fill({0, 0, 128, 10}, 1);
  EXPECT_TRUE(Flatten(channel) == expected);
}

TEST_F(TiledChannelTest, ReportsOneValueWithoutSearchingWrittenTiles) {
  TiledChannel channel({0, 0, 10, 10}, 9);
  uint8_t buffer[100];
  const auto read = [&](const GRect& rect, EdgeMode mode, uint8_t outside) {
    return channel.ReadPixels(rect, buffer, 10, 1, mode, outside);
  };
  const GRect halfOutside(5, 5, 15, 15);
  // Three quarters of the rectangle lie outside. One value can be reported only if the outside
  // value is also 9, or if clamping repeats the 9s. Under kLeave the untouched bytes are unknown,
  // so there is none.
  EXPECT_EQ(read(halfOutside, EdgeMode::kFill, 9), 9);
  EXPECT_EQ(read(halfOutside, EdgeMode::kFill, 8), std::nullopt);
  EXPECT_EQ(read(halfOutside, EdgeMode::kClamp, 8), 9);
  EXPECT_EQ(read(halfOutside, EdgeMode::kLeave, 9), std::nullopt);

  MaskPlane mask({20, 20, 30, 30}, buffer, 10);
  // The mask lies wholly outside the channel, so the fill value alone decides it.
  channel.ReadIntoMask(mask, EdgeMode::kFill, 7);
  EXPECT_TRUE(mask.IsKnownConstant(7));

  std::fill_n(buffer, 100, 9);
  channel.WritePlane(channel.GetBounds(), buffer, 10);
  // The tile now has written pixels, and a read does not search them to learn that they are all 9.
  // A single pixel needs no search.
  EXPECT_EQ(read(channel.GetBounds(), EdgeMode::kFill, 9), std::nullopt);
  EXPECT_EQ(read({3, 3, 4, 4}, EdgeMode::kFill, 0), 9);
}

TEST_F(TiledChannelTest, RemembersWhatItsQueriesFindOut) {
  const GRect corner(0, 0, 5, 5);
  const GRect elsewhere(-20, -20, -10, -10);
  TiledChannel channel({0, 0, 512, 512}, 255);
  // `elsewhere` holds no pixel of the channel, so it counts as all opaque here and as all zero
  // below.
  EXPECT_TRUE(channel.IsAllOpaqueIn(elsewhere));

  // The cached bounds survive the clearing of one side, tile by tile.
  channel.FillRect({384, 0, 512, 512}, 0);
  EXPECT_EQ(channel.GetNonZeroBounds(), channel.GetBounds());
  EXPECT_TRUE(channel.IsAllZeroIn(elsewhere));
  EXPECT_EQ(channel.IsConstantIn(corner, false), 255);

  // Once the whole channel has been asked about, the corner gets no value either, although its
  // pixels are all 255. No value therefore means unknown, not mixed.
  EXPECT_EQ(channel.IsConstantIn(channel.GetBounds()), std::nullopt);
  EXPECT_EQ(channel.IsConstantIn(corner), std::nullopt);

  const uint8_t seven = 7;
  channel.WritePixels(channel.GetBounds(), &seven, 0, 0);
  // With false, the written tile gives no answer until the query of the whole channel has found
  // the 7; after that the same call knows it.
  EXPECT_EQ(channel.IsConstantIn(corner, false), std::nullopt);
  EXPECT_EQ(channel.IsConstantIn(channel.GetBounds()), 7);
  EXPECT_EQ(channel.IsConstantIn(corner, false), 7);
}

TEST_F(TiledChannelTest, ComparesPixelsWhereTheyStandAndUnderAnyMask) {
  Random random;
  const GRect rect(10, 10, 280, 180);
  const TiledChannel channel = ChannelOf(FlatPlane::Noise({0, 0, 300, 200}, random));

  TiledChannel moved = channel;
  moved.MoveTo({1, 0});
  // Pixels are compared at equal coordinates, so a shift by one column breaks equality. A
  // rectangle one column beyond the bounds is unequal even to itself.
  EXPECT_FALSE(channel.EqualIn(moved, rect));
  EXPECT_FALSE(channel.EqualIn(channel, {0, 0, 301, 200}));

  // The first bounds move the origin by a whole tile, the second by (3, 5), so the tiles of the
  // two channels line up in one case and not in the other.
  for (const GRect& bounds : {GRect(-128, 0, 290, 200), GRect(3, 5, 290, 190)}) {
    TiledChannel other = channel;
    other.SetBounds(bounds);
    EXPECT_TRUE(channel.EqualIn(other, rect));

    const GPoint changed(200, 150);
    other.SetPixel(changed, ~channel.GetPixel(changed));
    EXPECT_FALSE(channel.EqualIn(other, rect));

    TiledChannel mask({77, 33, 250, 170}, 1);
    // Any mask value but 0 makes a pixel count, even 1. Pixels outside the mask's bounds do not
    // count, which is why the small mask hides the change at (200, 150).
    EXPECT_FALSE(channel.EqualIn(other, rect, &mask));
    mask.SetPixel(changed, 0);
    EXPECT_TRUE(channel.EqualIn(other, rect, &mask));
    const TiledChannel smallMask({0, 0, 50, 50}, 255);
    EXPECT_TRUE(channel.EqualIn(other, rect, &smallMask));
  }
}

TEST_F(TiledChannelTest, ProcessorsSeeThePiecesInOrderUntilOneDeclines) {
  struct Recorder final : Teluvar::ChannelConstTileProcessor {
    bool Process(const GRect& piece, const uint8_t* pixels, ptrdiff_t) override {
      pieces.push_back(piece);
      return *pixels == 7;
    }
    std::vector<GRect> pieces;
  } recorder;

  TiledChannel channel({2, 1, 302, 301}, 7);
  // Tile edges fall at x = 130 and 258 and at y = 129 and 257. This pixel is the first of the
  // third piece, so the recorder stores that piece, declines, and sees no more.
  channel.SetPixel({100, 129}, 0);
  LProgressScope progress;
  channel.ProcessTilesConst({100, -5, 200, 400}, recorder, progress);
  EXPECT_EQ(recorder.pieces,
            (std::vector<GRect>{{100, 1, 130, 129}, {130, 1, 200, 129}, {100, 129, 130, 257}}));
  // Progress is complete even though the processor stopped early.
  EXPECT_EQ(progress.GetProgress(), 1.0);
  // The tile grid goes on beyond the bounds: the row above the first starts at 1 - 128 = -127.
  EXPECT_EQ(channel.TileAlignedRect({130, -5, 131, 6}), GRect(130, -127, 258, 129));
}

TEST_F(TiledChannelTest, CopesWithExtremeBounds) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // This width is twice kMax and does not fit in 32 bits. In the next case each side fits, but the
  // area is far too large.
  EXPECT_THROW(TiledChannel({-kMax, 0, kMax, 1}, 0), std::bad_alloc);
  EXPECT_THROW(TiledChannel({0, 0, kMax, kMax}, 0), std::bad_alloc);

  const TiledChannel inverted({10, 10, -300, -300}, 255);
  EXPECT_TRUE(inverted.IsEmpty());
  EXPECT_EQ(inverted.GetNonZeroBounds(), GRect());
  // An empty image has no nearest pixel, so even clamping must throw.
  EXPECT_THROW(inverted.GetPixel({0, 0}, EdgeMode::kClamp), OutOfImageBounds);

  // The image is 200 wide, so its second tile column would end at kMax + 56, past the largest
  // coordinate.
  TiledChannel farthest({kMax - 200, -kMax - 1, kMax, -kMax + 200}, 0);
  farthest.SetPixel({kMax - 1, -kMax}, 5);
  EXPECT_EQ(farthest.GetNonZeroBounds(), GRect(kMax - 1, -kMax, kMax, -kMax + 1));
}

}  // namespace
}  // namespace gvf
