/*
 * Tests layers in small documents: their bounds, masks, pixels, tagged blocks, locks and names.
 * Where a result can be worked out pixel by pixel, a flat plane is put through the same steps as
 * the layer and the two are compared. Other tests use fixed rectangles small enough to check by
 * hand.
 */
#include "document/layers/indexed_layer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/sample_math.h"
#include "tests/support/byte_streams.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf {
namespace {

class LayerTest : public DocumentTest {
 protected:
  CImage image{60, 50};
  Random random;
  LProgressScope progress;
};

void Put(CLayer& layer, FlatPlane pixels, int channel, ImageMode mode = ImageMode::kRGB) {
  // The mask plane borrows the bytes of `pixels`, which as a by-value parameter lives until the
  // call is over. Its bounds are in document coordinates.
  layer.PutChannelTile(MaskPlane(pixels.bounds, pixels.Bytes(), pixels.RowBytes()), channel, mode);
}

FlatPlane Blotches(const GRect& bounds, uint8_t background, Random& random) {
  FlatPlane plane(bounds, background);
  // Drawing 0 leaves the plane uniform, so scans that find nothing are tested too.
  for (int i = random.Int(0, 3); i > 0; --i) {
    const GRect blotch = random.RectIn(bounds);
    plane.Fill(blotch, random.Byte());
  }
  return plane;
}

// Empty rectangles can differ in their coordinates. They are all made the same one here, so that
// they compare equal.
GRect Normal(const GRect& rect) { return rect.IsEmpty() ? GRect() : rect; }

TEST_F(LayerTest, MaskBoundsEqualAScanAlsoAfterAWrite) {
  // Reaches past the 60 by 50 canvas on every side, so layers and masks can lie partly or wholly
  // outside it.
  constexpr GRect kArea(-40, -40, 220, 160);
  for (int round = 0; round < 80; ++round) {
    CImage document(60, 50);
    const FlatPlane alpha = Blotches(random.RectIn(kArea), 0, random);
    CLayer& layer = AddPixelLayer(document, alpha.bounds);
    Put(layer, alpha, kTransparencyIndex);
    const uint8_t outside = random.Bool() ? 255 : 0;
    FlatPlane mask = Blotches(random.RectIn(kArea), 0, random);
    GiveLayerMask(layer, mask, outside);
    layer.SetLayerMaskOffset(random.PointIn({-9, -9, 9, 9}));
    // The flat copy is in document coordinates, so it has to follow the offset that the layer's
    // mask was just given.
    mask.bounds += layer.GetLayerMaskOffset();

    for (int write = 0; write < 4; ++write) {
      // The two thresholds take turns, so both kinds of scan are asked for after pixels have been
      // written.
      const bool aboveHalf = write % 2 == 0;
      const auto passes = [&](uint8_t value) { return value > (aboveHalf ? 127 : 0); };
      // Where the layer reaches beyond its mask, a default colour other than 0 lets it show, so
      // the layer's whole bounds are expected instead of a scan.
      const bool sticksOut = outside != 0 && !mask.bounds.Contains(alpha.bounds);
      EXPECT_EQ(Normal(layer.GetLayerMaskContentBounds(aboveHalf)),
                sticksOut ? alpha.bounds : mask.BoundsWhere(mask.bounds, passes));
      EXPECT_EQ(layer.GetLayerMaskDiffBounds(),
                mask.BoundsWhere(mask.bounds, [&](uint8_t value) { return value != outside; }));

      // The queries above may have left scans behind, and this write has to make them void. The
      // next round compares again, and the last patch is seen by the checks after the loop.
      const FlatPlane patch(random.RectIn(mask.bounds), SampleOftenExtreme(random));
      Put(layer, patch, kLayerMaskIndex);
      mask.Paste(patch, patch.bounds);
    }

    LayerSettings other = layer.GetSettings();
    other.SetOffset(random.PointIn({-9, -9, 9, 9}));
    other.SetLayerMaskOffset(random.PointIn({-9, -9, 9, 9}));
    // `mask` already includes the layer's present mask offset, so it moves by the difference
    // alone. `alpha` has had no offset, so below it takes the whole of the new one.
    mask.bounds += other.GetLayerMaskOffset() - layer.GetLayerMaskOffset();
    FlatPlane product = mask.Read(alpha.bounds + other.GetOffset(), EdgeMode::kFill, outside);
    ForEachPoint(product.bounds,
                 [&](GPoint p) { product[p] = Mul255(product[p], alpha[p - other.GetOffset()]); });
    const GRect content = layer.GetContentBoundsEx(true) + other.GetOffset();
    const GRect masked = layer.GetLayerMaskContentBounds(other, true);
    // Two answers are expected. A mask area lying inside the content is returned as it is;
    // otherwise the product of mask and transparency is scanned for values above 127.
    EXPECT_EQ(Normal(layer.GetBoundsForSettings(other, 0, kBoundsContent | kBoundsLayerMask, true)),
              content.Contains(masked)
                  ? Normal(masked)
                  : product.BoundsWhere(product.bounds, [](uint8_t v) { return v > 127; }));
  }
}

TEST_F(LayerTest, MaskPixelsStayInPlaceWhenTheMaskGrowsOrIsRebased) {
  CLayer& layer = AddNoiseLayer(image, {5, 5, 20, 20}, random);
  FlatPlane mask = FlatPlane::Noise({-7, 3, 9, 12}, random);
  layer.SetLayerMaskOffset({4, -2});
  layer.SetLayerMaskKeepPosition(ChannelOf(mask));
  layer.MoveBy({3, 1});
  // The patch lies outside the mask and so makes it grow to the document. Its value equals the
  // colour outside the mask, so the picture stays the same and can be compared with `mask` alone
  // at the end.
  Put(layer, FlatPlane({40, 40, 42, 42}, 255), kLayerMaskIndex);
  // The left edge is still -7, which shows that MoveBy did not take the mask along. The other
  // three edges are those of the canvas.
  EXPECT_EQ(layer.GetLayerMaskBounds(), GRect(-7, 0, 60, 50));

  const CLayer::OffsetCorrections corrections = layer.RebaseLayerMaskOrigin();
  // Rebasing alone displaces the mask and the layer. Both corrections must be added to their
  // offsets before positions are compared.
  layer.SetLayerMaskOffset(layer.GetLayerMaskOffset() + corrections.layerMask);
  layer.MoveBy(corrections.layer);
  EXPECT_EQ(layer.GetOffset(), GPoint());
  // The first bounds, (5, 5, 20, 20), moved by (3, 1).
  EXPECT_EQ(layer.GetBounds(), GRect(8, 6, 23, 21));
  const GRect area(-20, -20, 70, 70);
  EXPECT_EQ(ChannelOfLayer(layer, kLayerMaskIndex, area), mask.Read(area, EdgeMode::kFill, 255));
}

TEST_F(LayerTest, TheVectorMaskFollowsItsOffsetAndMultipliesTheLayerMask) {
  CLayer& layer = AddPixelLayer(image, image.GetBounds());
  layer.SetVectorMask(RectanglePath({10, 20, 30, 25}));
  EXPECT_EQ(layer.GetVectorMaskOffset(), GPoint(10, 20));
  // The copy shares the path, so moving the original's mask must put a new path in place and leave
  // the copy's at (10, 20).
  const std::unique_ptr<CLayer> copy = layer.Clone();
  layer.SetVectorMaskOffset({12, 21});
  EXPECT_EQ(layer.GetBoundsWithMasks(true, true), GRect(12, 21, 32, 26));
  EXPECT_EQ(copy->GetVectorMaskBounds(true), GRect(10, 20, 30, 25));

  // Empty bounds suffice here, because in a document the mask covers the canvas anyway.
  layer.CreateLayerMask(100, {});
  layer.SetVectorMaskInverted(true);
  EXPECT_EQ(layer.GetMaskedBounds(), image.GetBounds());
  // Inverted, the path gives 0 inside its rectangle and 255 outside. Multiplied by a layer mask of
  // 100, that leaves 0 inside and 100 elsewhere.
  FlatPlane expected(image.GetBounds(), 100);
  expected.Fill({12, 21, 32, 26}, 0);
  EXPECT_EQ(FilledPlane(image.GetBounds(),
                        [&](MaskPlane& p) { image.GetLayerMaskPlane(p, layer.GetID(), true); }),
            expected);
}

TEST_F(LayerTest, TheShapeIsTheContentElseAMaskElseTheDocument) {
  CLayer& layer = AddPixelLayer(image, {1, 1, 9, 9});
  GiveLayerMask(layer, FlatPlane({2, 2, 5, 5}, 255));
  layer.SetVectorMask(RectanglePath({3, 3, 7, 7}));
  EXPECT_EQ(layer.GetShapeBounds(false, false), GRect(1, 1, 9, 9));
  // The area common to the content (1, 1, 9, 9), the layer mask (2, 2, 5, 5) and the vector mask
  // (3, 3, 7, 7).
  EXPECT_EQ(layer.GetBoundsWithOptions(kBoundsEverything, false), GRect(3, 3, 5, 5));
  // With the content out of play, the shape falls back to the vector mask, then to the layer mask,
  // then to the canvas, as the masks are removed one by one.
  EditSettings(layer, [](LayerSettings& s) { s.SetTransparencyShapesLayer(false); });
  EXPECT_EQ(layer.GetShapeBounds(true, false), GRect(3, 3, 7, 7));
  layer.RemoveVectorMask();
  EXPECT_EQ(layer.GetShapeBounds(true, false), GRect(2, 2, 5, 5));
  layer.RemoveLayerMask();
  EXPECT_EQ(layer.GetShapeBounds(true, false), image.GetBounds());
}

TEST_F(LayerTest, PixelsAreAddressedInTheDocumentAndMissingChannelsIgnored) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, {0, 0, 10, 10});
  layer.MoveBy({20, 5});
  const FlatPlane gray = FlatPlane::Noise(layer.GetBounds(), random);
  // One gray plane has to reach all the colour channels; channels 1 and 2 are checked below.
  Put(layer, gray, 0, ImageMode::kGray);
  // An RGB layer has no colour channels with these indexes. Had one of the writes landed, its 1s
  // would show up in the comparisons below.
  for (const int channel : {-3, 3, 4, 30000}) Put(layer, FlatPlane(gray.bounds, 1), channel);
  Put(layer, FlatPlane(gray.bounds, 1), 0, ImageMode::kIndexed);

  layer.ExpandToDocument();
  EXPECT_EQ(layer.GetBounds(), image.GetBounds());
  // The area gained by expanding is transparent, so trimming must lead back to the first bounds.
  layer.TrimToContent();
  EXPECT_EQ(layer.GetBounds(), gray.bounds);
  Teluvar::ImageTileArray tiles(image.GetColorSpace());
  image.GetLayerTiles(layer.GetID(), image.GetBounds(), tiles);
  const FlatPlane expected = gray.Read(image.GetBounds(), EdgeMode::kFill, 255);
  EXPECT_EQ(Flatten(tiles.ChannelAt(2)), expected);
  EXPECT_EQ(ChannelOfLayer(layer, 1, image.GetBounds()), expected);
  EXPECT_EQ(Flatten(image.CopyLayerTransparency(layer.GetID(), image.GetBounds())),
            FlatPlane(gray.bounds, 255).Read(image.GetBounds(), EdgeMode::kFill, 0));
}

TEST_F(LayerTest, ALayerWithoutTransparencyIsOpaqueWithinItsBounds) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, {});
  layer.SetTiles({{2, 2, 6, 6}, image.GetColorSpace(), 40, 0, false});
  // This layer has no transparency channel, so the write must vanish. Otherwise 1 would be read
  // below instead of 255.
  Put(layer, FlatPlane(layer.GetBounds(), 1), kTransparencyIndex);
  const FlatPlane opaque = FlatPlane({2, 2, 6, 6}, 255).Read({0, 0, 9, 9}, EdgeMode::kFill, 0);
  EXPECT_EQ(ChannelOfLayer(layer, kTransparencyIndex, opaque.bounds), opaque);
  // Growing must not make the added area opaque: transparency still reads 255 inside (2, 2, 6, 6)
  // and 0 beyond.
  layer.ExpandToDocument();
  EXPECT_EQ(ChannelOfLayer(layer, kTransparencyIndex, opaque.bounds), opaque);
  EXPECT_EQ(ChannelOfLayer(layer, 2, {2, 2, 6, 6}), FlatPlane({2, 2, 6, 6}, 40));
}

// A background whose pixels fall short of the canvas shows its colour beyond them, opaque; grown to
// the document, as a selected layer is, it keeps showing that picture.
TEST_F(LayerTest, ABackgroundGrownToTheDocumentKeepsItsPicture) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, {});
  layer.SetTiles({{2, 3, 16, 7}, image.GetColorSpace(), 40, 255, false});
  image.SetHasBackground(true);
  const std::vector<Shade> kSeen = {{255, 255}, {40, 255}, {255, 255}};
  // A point outside the layer's pixels, one inside them, and the last pixel of the canvas.
  const GPoint kPoints[] = {{0, 0}, {5, 4}, {59, 49}};
  for (size_t i = 0; i < kSeen.size(); ++i) EXPECT_EQ(ShadeAt(image, kPoints[i]), kSeen[i]);
  layer.ExpandToDocument();
  EXPECT_EQ(layer.GetBounds(), image.GetBounds());
  for (size_t i = 0; i < kSeen.size(); ++i) EXPECT_EQ(ShadeAt(image, kPoints[i]), kSeen[i]);
  EXPECT_EQ(ChannelOfLayer(layer, 2, image.GetBounds()),
            FlatPlane({2, 3, 16, 7}, 40).Read(image.GetBounds(), EdgeMode::kFill, 255));
}

TEST_F(LayerTest, NothingGrowsBeyondTheLimit) {
  // The layer is 11 pixels wide, but together with the canvas it spans 30001 columns, and that is
  // what the first two calls must refuse.
  CLayer& layer = AddPixelLayer(image, {29990, 0, 30001, 1});
  EXPECT_EQ(FailureOf([&] { layer.ExpandToDocument(); }), "ImageTooLarge");
  EXPECT_EQ(FailureOf([&] { layer.CreateLayerMask(0, layer.GetBounds()); }), "ImageTooLarge");
  EXPECT_EQ(FailureOf([&] {
              // This width is 4294967295, which in an int32 would wrap to -1, so the limit has to
              // be checked without such a wrap.
              NewPixelLayer(image, {INT32_MIN, 0, INT32_MAX, 1});
            }),
            "ImageTooLarge");
  // A refused call leaves the layer as it was.
  EXPECT_EQ(layer.GetBounds(), GRect(29990, 0, 30001, 1));
  EXPECT_FALSE(layer.HasLayerMask());
}

// The states of comps bring offsets straight from a file.
TEST_F(LayerTest, ALayerAtTheEndOfTheCoordinatesShowsNothing) {
  constexpr GRect kArea(-8, -8, 40, 40);
  Teluvar::PixelLayer& layer = AddNoiseLayer(image, kArea, random);
  GiveLayerMask(layer, FlatPlane::Noise({-20, -20, 50, 50}, random), 9);
  layer.SetVectorMask(RectanglePath(kArea));
  const LayerSettings inPlace = layer.GetSettings();
  // Near the ends just one edge of a rectangle may overflow. At INT32_MIN + 5 a left edge of -8
  // passes the end but a right edge of 40 does not; at INT32_MAX - 30 it is the other way round.
  const int32_t kFar[] = {INT32_MIN, INT32_MIN + 5, INT32_MIN + 30, INT32_MAX - 30, INT32_MAX};
  for (const int32_t far : kFar) {
    for (const GPoint offset : {GPoint(far, 0), GPoint(0, far), GPoint(far, far)}) {
      SCOPED_TRACE(testing::Message() << offset);
      LayerSettings settings = inPlace;
      settings.SetOffset(offset);
      settings.SetLayerMaskOffset(offset);
      settings.SetVectorMaskOffset(offset);
      // The bounds are first asked for while the layer still stands in place, with the far
      // settings passed in. After that the layer takes those settings itself, so both ways are
      // tested.
      layer.SetSettings(inPlace);
      EXPECT_TRUE(
          (layer.GetBoundsForSettings(settings, 0, kBoundsEverything, true) & kArea).IsEmpty());

      layer.SetSettings(settings);
      OwnedTile tile(kArea, image.GetColorSpace(), true, random);
      layer.GetTile(tile);
      int shown = 0;
      ForEachPoint(kArea, [&](GPoint p) { shown += SampleAt(tile, kTransparencyIndex, p) != 0; });
      EXPECT_EQ(shown, 0);
      EXPECT_TRUE(ChannelOfLayer(layer, kTransparencyIndex, kArea) == FlatPlane(kArea, 0));
      // Outside its pixels the layer mask reads as its default colour, here 9, whereas the
      // transparency and the vector mask read as 0.
      EXPECT_TRUE(ChannelOfLayer(layer, kLayerMaskIndex, kArea) == FlatPlane(kArea, 9));
      EXPECT_TRUE(FilledPlane(kArea, [&](MaskPlane& p) { layer.RenderVectorMask(p); }) ==
                  FlatPlane(kArea, 0));
      EXPECT_TRUE((layer.GetBoundsWithOptions(kBoundsEverything, true) & kArea).IsEmpty());
      // The composite is not compared with anything; it just has to get through such offsets.
      image.GetCompositeTile(tile);
    }
  }
}

TEST_F(LayerTest, IndexesShowThroughTheTableAndOnlyInsideTheLayer) {
  const NativeQuad colors[] = {NativeQuad::FromRGB(1, 2, 3), NativeQuad::FromRGB(4, 5, 6, 0)};
  Teluvar::IndexedLayer layer(&image, {}, true, {0, 0, 4, 4}, BlendMode::kNormal, 255,
                              ColorTable(colors), 0, 1);
  layer.MoveBy({10, 0});
  // Given in document coordinates: after the move by 10 this is the pixel (1, 1) of the layer.
  Put(layer, FlatPlane({11, 1, 12, 2}, 1), 0, ImageMode::kIndexed);
  // Must have no effect, since the opacity expected below comes from the colour table.
  Put(layer, FlatPlane(layer.GetBounds(), 1), kTransparencyIndex, ImageMode::kIndexed);
  layer.ExpandToDocument();
  // Growing and cutting back must keep the indexes that were written.
  layer.SetBounds({10, 0, 14, 4}, progress);
  OwnedTile tile({8, 0, 16, 4}, image.GetColorSpace(), true);
  layer.GetTile(tile);
  const auto blueAndAlpha = [&](GPoint p) {
    return std::pair<int, int>(SampleAt(tile, 2, p), SampleAt(tile, kTransparencyIndex, p));
  };
  // Outside the layer the colour reads 255 with no opacity. Inside, index 0 gives blue 3 and
  // opaque, and index 1 gives blue 6 with the table's alpha of 0.
  EXPECT_EQ(blueAndAlpha({9, 1}), std::pair(255, 0));
  EXPECT_EQ(blueAndAlpha({10, 1}), std::pair(3, 255));
  EXPECT_EQ(blueAndAlpha({11, 1}), std::pair(6, 0));
}

TEST_F(LayerTest, DividersAreBuiltFromTheirBlockAndWriteItBack) {
  const std::vector<uint8_t> end = ByteBuilder().U32(3).Bytes();
  const std::vector<uint8_t> passing = ByteBuilder().U32(2).Text("8BIMpass").Bytes();
  const std::vector<uint8_t> plain = ByteBuilder().U32(1).Text("8BIMnorm").Bytes();
  const std::pair<std::vector<uint8_t>, std::vector<uint8_t>> kCases[] = {
      {end, end}, {passing, passing}, {{0, 0, 0, 1}, plain}, {{}, plain}};
  const std::optional<LayerType> type = FindLayerTypeForBlock(FourCC("8BIM"), FourCC("lsct"));
  ASSERT_EQ(type, LayerType::kSectionDivider);
  for (const auto& [read, written] : kCases) {
    // The extra byte in front puts the block's data at position 1 while the stream stands at 0, so
    // the factory has to go by the record's position. It must also leave the stream at 0, as
    // checked below.
    ByteSource source(ByteBuilder().U8(0).Append(read).Bytes());
    const auto layer =
        CreateLayer(*type, image, {FourCC("lsct"), 1, std::ssize(read), 0}, source.stream, 1);
    EXPECT_EQ(source.stream.GetPosition(), 0);
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { layer->WriteTaggedBlock(out); }),
              ByteBuilder().Text("8BIMlsct").U32(written.size()).Append(written).Bytes());
  }
}

TEST(LayerFactories, AreRegisteredOnlyWhileTheCoreRuns) {
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(IsLayerTypeRegistered(LayerType::kSectionDivider));
    // Destroyed at the end of each round, which unregisters the factories. The second round shows
    // that this happened and that they can be registered again.
    const StCoreLibrary core;
    EXPECT_TRUE(IsLayerTypeRegistered(LayerType::kSectionDivider));
  }
}

TEST_F(LayerTest, LocksSurviveTheirStoredFormAndToggling) {
  for (const auto& [read, written] : {std::pair{6u, 6u}, {3u, 2u}, {0x80000005u, 0x80000000u}}) {
    EXPECT_EQ(LayerProtection::FromFlags(read).ToFlags(), written);
  }
  CLayer& layer = AddPixelLayer(image, {});
  // Without any lock to bring back, toggling sets the transparency lock.
  layer.ToggleLock();
  EXPECT_EQ(layer.GetProtection().ToFlags(), 1u);
  layer.SetProtection(LayerProtection::FromFlags(6));
  // With locks set, toggling takes them off, and the next toggle restores the same ones instead of
  // the transparency lock alone.
  layer.ToggleLock();
  EXPECT_TRUE(layer.IsMovable());
  layer.ToggleLock();
  EXPECT_EQ(layer.GetProtection().ToFlags(), 6u);
}

TEST_F(LayerTest, TheNextFreeNameCountsOnlyPlainNumberedNames) {
  EXPECT_EQ(NextFreeLayerName(image).GetKey(), "Layer 1");
  // Two of these count, as 7 and 3, so the next number is 8. The rest have text after the number,
  // a letter before it, or another beginning, and count as 0.
  for (const char* key : {"Layer 07", "Layer 9 copy", "Layer x10", "My Layer 20", "Layer 3"}) {
    AddPixelLayer(image, {}).SetName(SStringPair(key));
  }
  EXPECT_EQ(NextFreeLayerName(image).GetKey(), "Layer 8");
  // Cutting through the first '=' leaves "^0 = ^0", of which just the first marker is replaced.
  EXPECT_EQ(NameFromMessageKey(Quellmark::StringKey("$$$/A=^0 = ^0"), SStringPair("x")).GetKey(),
            "x = ^0");
}

}  // namespace
}  // namespace gvf
