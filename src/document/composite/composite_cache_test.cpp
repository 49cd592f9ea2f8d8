/*
 * Tests the composite cache against a repaintable source and in documents. With the source, Read
 * compares a cached tile with the picture and returns how many pixels had to be composited, so a
 * test can tell a hit from a refill. The source sets off a toss in each tile request and can be
 * told to fail, which exercises the guards and the fallback of the cache. The document tests check
 * cached composites after edits, copies and scaling.
 */
#include "document/composite/composite_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "color/spaces/rgb_color_space.h"
#include "document/composite/cache_sources.h"
#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/tossable.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

// Neither side is a multiple of a 128-pixel tile: 700 leaves 60 and 520 leaves 8, so the last
// tiles are partial.
constexpr GRect kBounds(0, 0, 700, 520);

// A picture that the test may repaint. Every request sets off a toss, as an allocation in it might.
class CountingSource final : public ImageCacheSource {
 public:
  bool ShouldCache() const override { return true; }
  GRect GetBounds() const override { return kBounds; }
  void GetChannel(MaskPlane& plane, int) override { plane.SetConstant(1); }

  void GetTile(ImageTile& tile) override {
    CTossable::TossAll();
    // Overwrites the tile before a failure can strike, so that spoilt pixels wrongly kept as valid
    // show up.
    tile.Fill(0, 0);
    // At 1 the next call fails, at 3 the third. From 0 it counts into the negative without
    // failing, so the retry after a failure succeeds.
    if (--callsUntilFailure == 0) throw kInvalidChannel;
    picture.ReadTile(tile);
    composited += tile.GetBounds().Area();
  }

  ImageTileArray picture{kBounds, RGBColorSpace::Instance(), 1, 2, true};
  int64_t composited = 0;
  int64_t callsUntilFailure = 0;
};

class CompositeCacheTest : public DocumentTest {
 protected:
  // Checks the pixels, and answers how many were composited for them.
  int64_t Read(const GRect& rect, bool withTransparency = true) {
    OwnedTile tile(rect, RGBColorSpace::Instance(), withTransparency);
    OwnedTile expected = tile;
    source.picture.ReadTile(expected);
    source.composited = 0;
    cache.GetCompositeTile(source, tile);
    EXPECT_TRUE(tile.Bytes() == expected.Bytes()) << rect;
    return source.composited;
  }

  CountingSource source;
  ImageCompositeCache cache;
};

TEST_F(CompositeCacheTest, CompositesEachPixelOnce) {
  // Strips of 7 rows and cells of 50 by 60 are small requests that the cache grows; 260 rows hold
  // ten whole tiles and are composited as asked.
  for (const GPoint size : {GPoint(700, 7), GPoint(700, 260), GPoint(50, 60), kBounds.Size()}) {
    for (const bool withTransparency : {true, false}) {
      cache.Flush();
      int64_t composited = 0;
      for (const GRect& band : RectTileIterator(kBounds, size.x, size.y)) {
        composited += Read(band, withTransparency);
      }
      // A small request may cross tiles that are clean in part.
      EXPECT_LE(composited, kBounds.Area() * (size.x == 50 ? 2 : 1));
      EXPECT_TRUE(cache.IsUpToDate());
      EXPECT_EQ(Read(kBounds), 0);
    }
  }
}

TEST_F(CompositeCacheTest, CompositesOnlyAroundWhatIsAskedForAndDirty) {
  // The right edge is exclusive, so 700 is already outside, and no tiles are made.
  EXPECT_EQ(Read(GRect(700, 0, 710, 10)), 0);
  EXPECT_EQ(cache.GetCachedTiles(), nullptr);
  // The 4 by 4 pixels grow to 384 each way. Beyond that lie 316 and 136 pixels, more than a tile,
  // so growth stops there.
  EXPECT_EQ(Read(GRect(256, 256, 260, 260)), 128 * 128);
  // Less than a tile would be left toward the top, the left and the bottom.
  EXPECT_EQ(Read(GRect(100, 300, 101, 301)), 228 * 220);
  Read(kBounds);

  cache.InvalidateRect(GRect(10, 10, 20, 20));
  EXPECT_EQ(Read(GRect(20, 0, 700, 520)), 0);
  // The request takes in all that is dirty, so just these 10 by 10 pixels are composited, without
  // growth.
  EXPECT_EQ(Read(kBounds), 100);

  cache.InvalidateRect(GRect(-50, -50, -10, -10));
  // Reading clips the dirty region to the source's bounds, which removes the area outside without
  // compositing.
  EXPECT_EQ(Read(kBounds.GrownBy(60)), 0);
  EXPECT_TRUE(cache.IsUpToDate());

  cache.SetUseCache(false);
  // The cached pixels are valid, yet the source composites all 3 by 3.
  EXPECT_EQ(Read(GRect(0, 0, 3, 3)), 9);
}

TEST_F(CompositeCacheTest, StaysRightThroughTossesAndFailures) {
  Random random;
  for (int step = 0; step < 200 && !HasFailure(); ++step) {
    const GRect changed = random.RectIn(kBounds.GrownBy(30));
    const uint8_t color = random.Byte();
    source.picture.FillRect(changed, color, random.Byte());
    cache.InvalidateRect(changed);
    if (random.OneIn(20)) CTossable::TossAll();
    source.callsUntilFailure = random.OneIn(4) ? random.Int(1, 3) : 0;

    const GRect rect = random.RectIn(kBounds.GrownBy(30));
    Read(rect, random.Bool());
    const int channel = random.Int(kTransparencyIndex, 2);
    const GRect other = random.RectIn(kBounds.GrownBy(30));
    const auto read = [&](MaskPlane& plane) {
      cache.GetCompositeChannel(source, plane, channel, RGBColorSpace::Instance());
    };
    const FlatPlane expected = Flatten(source.picture.ChannelAt(channel))
                                   .Read(other, EdgeMode::kFill, channel < 0 ? 0 : 255);
    EXPECT_TRUE(FilledPlane(other, read) == expected) << "step " << step;
  }
}

TEST_F(CompositeCacheTest, AFailureSpoilsNoValidPixelsOfATileThatIsDirtyInPart) {
  Read(kBounds);
  cache.InvalidateRect(GRect(0, 0, 5, 5));
  // Both squares lie in one tile, with valid pixels between them.
  cache.InvalidateRect(GRect(100, 100, 105, 105));
  source.callsUntilFailure = 1;
  // The failed refresh overwrites that tile in the cache; this read is still right, as the source
  // is asked again.
  Read(GRect(0, 0, 2, 2));
  // These pixels were valid before the failure and must now count as dirty.
  Read(GRect(50, 50, 60, 60));
}

TEST_F(CompositeCacheTest, ScatteredInvalidationsDoNotPileUp) {
  Read(kBounds);
  VRegion invalid;
  for (int32_t i = 0; i < 300; ++i) {
    // Each sliver is 1 wide and 200 high, and the next starts 2 to the right and 1 lower. Row 250
    // crosses 200 of them, those from 51 to 250, so the exact region is intricate.
    const GRect sliver(2 * i, i, 2 * i + 1, i + 200);
    cache.InvalidateRect(sliver);
    invalid.Union(sliver);
  }
  const VRegion dirty = cache.GetDirtyRegion({});
  EXPECT_TRUE(dirty.ContainsRegion(invalid));
  EXPECT_LT(dirty.SpanArraySize(), invalid.SpanArraySize() / 10);
}

TEST_F(CompositeCacheTest, CopiesShareUntilOneChanges) {
  ImageCompositeCache copy = cache;
  Read(kBounds);
  EXPECT_TRUE(copy.IsUpToDate());

  copy.Offset({0, 0});
  EXPECT_TRUE(copy.SharesBodyWith(cache));
  copy.InvalidateRect(GRect(1, 2, 3, 4));
  copy.MoveTo({10, 20});
  EXPECT_EQ(copy.GetCachedTiles()->GetBounds(), kBounds + GPoint(10, 20));
  EXPECT_EQ(copy.GetDirtyRegion(kBounds), GRect(11, 22, 13, 24));

  copy = cache;
  copy.Flush();
  EXPECT_EQ(copy.GetDirtyRegion(kBounds), kBounds);
  EXPECT_EQ(Read(kBounds), 0);
}

TEST_F(CompositeCacheTest, TheLastUserTakesThePixelsAlong) {
  Read(kBounds);
  auto copy = std::make_unique<ImageCompositeCache>(cache);
  cache.Release();
  // Holds do not nest, so this second call must not take away the copy's hold.
  cache.Release();
  *copy = *std::as_const(copy);
  EXPECT_TRUE(cache.IsUpToDate());
  // The cache still refers to the body, but no user is left, so its pixels go.
  copy.reset();
  EXPECT_EQ(cache.GetCachedTiles(), nullptr);

  cache.Hold();
  EXPECT_EQ(Read(kBounds), kBounds.Area());
  CTossable::TossAll();
  EXPECT_EQ(cache.GetCachedTiles(), nullptr);
}

TEST_F(CompositeCacheTest, GrowsByWholeTilesAndKeepsItsPixels) {
  cache.SetCachedTiles(source.picture);
  const ImageCompositeCache sharer = cache;
  cache.SetBounds(GRect(0, -129, 701, 520));

  // 129 pixels above take two tiles, to -256; 1 pixel to the right takes one, to 828.
  const GRect grown(0, -256, 828, 520);
  EXPECT_EQ(sharer.GetCachedTiles()->GetBounds(), grown);
  EXPECT_EQ(cache.GetDirtyRegion({}), VRegion(grown) - kBounds);
  EXPECT_EQ(Read(kBounds), 0);
}

TEST_F(CompositeCacheTest, CompletesWhatWasStored) {
  OwnedTile stored(GRect(0, 0, 128, 128), RGBColorSpace::Instance(), true);
  source.picture.ReadTile(stored);
  cache.StoreTile(source, stored);

  ImageTileArray tiles(RGBColorSpace::Instance());
  cache.GetComposite(source, tiles);
  EXPECT_TRUE(tiles.Equals(source.picture));
  // One full tile was stored: 364000 less 16384 leaves 347616 pixels to composite.
  EXPECT_EQ(source.composited, kBounds.Area() - 128 * 128);
  EXPECT_TRUE(cache.IsUpToDate());
}

// --- In a document

TEST_F(CompositeCacheTest, IsNotUsedForOneSimpleLayerOrAHugeDocument) {
  const auto shouldCache = [](int32_t rows, int layers) {
    CImage image(10'000, rows);
    while (layers-- > 0) AddPixelLayer(image, GRect(0, 0, 1, 1));
    return LayerCompositeSource(image.GetLayers()).ShouldCache();
  };
  // At 4 channels, 9999 rows take 399960000 bytes, within the limit; 10000 rows take 400000000,
  // one byte too many.
  EXPECT_TRUE(shouldCache(9'999, 2));
  EXPECT_FALSE(shouldCache(10'000, 2));
  EXPECT_FALSE(shouldCache(10, 1));
  EXPECT_FALSE(shouldCache(10, 0));
}

void EditAtRandom(CImage& image, Random& random) {
  CLayer& layer = image.GetLayer(random.Int(0, image.GetLayerCount() - 1));
  const GRect rect = random.RectIn(image.GetBounds().GrownBy(20));
  switch (random.Int(0, 6)) {
    case 0:
      return layer.SetVisible(!layer.IsVisible());
    case 1:
      return layer.SetOpacity(random.Byte());
    case 2:
      return layer.SetBlendMode(random.Bool() ? BlendMode::kMultiply : BlendMode::kNormal);
    case 3:
      return layer.MoveBy(random.PointIn(GRect(-20, -20, 20, 20)));
    case 4:
      return GiveLayerMask(layer, FlatPlane::Noise(rect, random));
    case 5:
      return image.SetSize(random.Int(200, 300), random.Int(100, 200), AffineMatrix(), false);
    default:
      AddNoiseLayer(image, rect, random);
  }
}

TEST_F(CompositeCacheTest, FollowsTheEditsOfADocumentAndOfItsCopies) {
  Random random;
  std::array<CImage, 2> images = {CImage(300, 200), CImage()};
  AddNoiseLayer(images[0], images[0].GetBounds(), random);
  AddGroup(images[0], [&] { AddNoiseLayer(images[0], GRect(50, 50, 250, 150), random); });
  images[1] = images[0];

  for (int step = 0; step < 150; ++step) {
    const int edited = random.Int(0, 1);
    // After this both images have equal content, and an edit to one must not show in the other,
    // which is why both are compared below.
    if (random.OneIn(10)) images[edited] = images[1 - edited];
    EditAtRandom(images[edited], random);
    for (const CImage& image : images) {
      const GRect rect = random.RectIn(image.GetBounds());
      ASSERT_TRUE(CachedComposite(image, rect).Bytes() == DirectComposite(image, rect).Bytes())
          << "step " << step;
    }
  }
}

TEST_F(CompositeCacheTest, FollowsClippedLayersToANewBase) {
  CImage image(60, 20);
  AddPixelLayer(image, GRect(0, 0, 40, 20), 200);
  CLayer& middle = AddPixelLayer(image, GRect(30, 0, 50, 20), 100);
  AddPixelLayer(image, image.GetBounds(), 10).SetClipped(true);
  // Point (5, 5) lies outside the middle layer. While that layer is unclipped it is the base of
  // the top one, which then shows nothing there, and the bottom's 200 remains. Once it is clipped,
  // the bottom is the base of both and the top layer's 10 shows.
  for (const bool isClipped : {false, true, false}) {
    middle.SetClipped(isClipped);
    EXPECT_EQ(ShadeAt(CachedComposite(image, image.GetBounds()), {5, 5}).color,
              isClipped ? 10 : 200);
  }
}

TEST_F(CompositeCacheTest, ServesADocumentWholeAndScaled) {
  Random random;
  CImage image(200, 150);
  AddNoiseLayer(image, image.GetBounds(), random);
  AddNoiseLayer(image, GRect(20, 20, 180, 140), random);
  const OwnedTile direct = DirectComposite(image, image.GetBounds());

  LProgressScope progress;
  ImageTileArray first(image.GetColorSpace());
  ImageTileArray second(image.GetColorSpace());
  image.GetComposite(first, progress);
  image.GetComposite(second, progress);
  EXPECT_TRUE(first.Equals(ImageTileArray(direct)));
  EXPECT_TRUE(
      second.ChannelAt(0).SharesRep(image.GetCompositeCache().GetCachedTiles()->ChannelAt(0)));

  OwnedTile half(GRect(0, 0, 100, 75), image.GetColorSpace(), true);
  image.GetScaledCompositeTile(half, 0.5, progress);
  // At a scale of 0.5, pixel (31, 17) takes its shade from (62, 34).
  EXPECT_EQ(ShadeAt(half, {31, 17}), ShadeAt(direct, {62, 34}));
}

}  // namespace
}  // namespace gvf::Teluvar
