/*
 * Exercises the layer editor on small real documents: which parts of a layer a move or transform
 * touches, what locks allow, and what fills, scaling and turning leave in the pixels and masks. A
 * fixture supplies a 32 by 24 image with one pixel layer, and GoogleTest builds it anew for each
 * test, so state carries over only between the steps inside one test. Two tests walk tables of
 * targeting and linking flags on a single layer, so they compare each step with values read just
 * before it. The others follow the same path: set up the layer, call the editor, then read bounds
 * or single pixels back.
 */
#include "editing/layers/layer_editor.h"

#include <gtest/gtest.h>

#include "color/values/shared_color.h"
#include "document/image/image_limits.h"
#include "document/layers/indexed_layer.h"
#include "editing/layers/pixel_layer_editors.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/transform/pixel_transform.h"
#include "tests/support/documents.h"
#include "tests/support/flat_image.h"

namespace gvf::Teluvar {
namespace {

class LayerEditorTest : public DocumentTest {
 protected:
  // The order of these two members matters: members are initialised as declared, and the layer's
  // initialiser needs the finished image. The layer covers x and y from 4 up to but not including
  // 12, with the colour value 10.
  CImage image{32, 24};
  PixelLayer& layer = AddPixelLayer(image, {4, 4, 12, 12}, 10);

  // Reads into a plane of one pixel, so its first byte is the value at the point. The point {5, 5}
  // asks for the rectangle {5, 5, 6, 6}.
  uint8_t Transparency(GPoint point) const {
    StScratchMaskPlane plane({point.x, point.y, point.x + 1, point.y + 1});
    layer.ReadChannel(plane, kTransparencyIndex);
    return plane.GetBaseKeepConstant()[0];
  }
  // Works like Transparency but reads channel 0, so a test can tell a change of colour from a
  // change of coverage.
  uint8_t Color(GPoint point) const {
    StScratchMaskPlane plane({point.x, point.y, point.x + 1, point.y + 1});
    layer.ReadChannel(plane, 0);
    return plane.GetBaseKeepConstant()[0];
  }
};

TEST_F(LayerEditorTest, TargetsAndLinksDecideWhatMoves) {
  image.AddLayerMask(layer.GetID(), 255, {});
  layer.SetVectorMask(RectanglePath({4, 4, 12, 12}));
  // The column movesPixels is separate from pixels because the two can differ. In the last row the
  // vector mask is targeted and linked: the layer's offset changes, yet MovesPixels(false) answers
  // false.
  struct Case {
    bool maskTargeted, vectorTargeted, maskLinked, vectorLinked;
    bool pixels, mask, vector, movesPixels;
  };
  const Case cases[] = {
      // Nothing targeted: the pixels and whatever is linked to them.
      {false, false, true, true, true, true, true, true},
      {false, false, false, true, true, false, true, true},
      {false, false, false, false, true, false, false, true},
      // A targeted mask holds the pixels still unless it is linked.
      {true, false, false, true, false, true, true, false},
      {true, false, true, false, true, true, false, true},
      {false, true, true, false, false, true, true, false},
      {false, true, false, true, true, false, true, false},
  };
  for (const Case& row : cases) {
    layer.SetLayerMaskTargeted(row.maskTargeted);
    layer.SetVectorMaskTargeted(row.vectorTargeted);
    layer.SetLayerMaskLinked(row.maskLinked);
    layer.SetVectorMaskLinked(row.vectorLinked);
    // The layer keeps the offsets of the earlier rows, so each row is judged by the difference
    // from these values and not by an absolute position.
    const GPoint offset = layer.GetOffset();
    const GPoint maskOffset = layer.GetLayerMaskOffset();
    const GPoint vectorOffset = layer.GetVectorMaskOffset();
    LayerEditor& editor = GetLayerEditor(layer);
    editor.BeginMove();
    editor.MoveBy({2, 1});
    editor.EndMove();
    // Names the four flags in a failure message, since all the rows share the same expectations.
    const auto text = ::testing::PrintToString(
        std::vector{row.maskTargeted, row.vectorTargeted, row.maskLinked, row.vectorLinked});
    EXPECT_EQ(layer.GetOffset() != offset, row.pixels) << text;
    EXPECT_EQ(layer.GetLayerMaskOffset() != maskOffset, row.mask) << text;
    EXPECT_EQ(layer.GetVectorMaskOffset() != vectorOffset, row.vector) << text;
    EXPECT_EQ(editor.MovesPixels(false), row.movesPixels) << text;
  }
}

TEST_F(LayerEditorTest, TargetsAndLinksDecideWhatATransformTouches) {
  FlatPlane mask({4, 4, 12, 12}, 77);
  mask.Fill({4, 4, 6, 12}, 200);
  GiveLayerMask(layer, mask);
  layer.SetVectorMask(RectanglePath({4, 4, 10, 12}));
  struct Case {
    bool maskTargeted, vectorTargeted, maskLinked, vectorLinked;
    bool pixels, mask, vector;
  };
  // Not the table of the move test: a transform leaves more in place. With the layer mask targeted
  // and unlinked and the vector mask linked, a move takes the vector mask along but a transform
  // does not. With the vector mask targeted and linked, a move shifts the pixels but a transform
  // leaves them.
  const Case cases[] = {
      {false, false, true, true, true, true, true},
      {false, false, false, true, true, false, true},
      {false, false, false, false, true, false, false},
      {true, false, false, true, false, true, false},
      {true, false, true, false, true, true, true},
      {false, true, true, false, false, false, true},
      {false, true, false, true, false, false, true},
  };
  // Mirrors the layer's left edge onto the right one.
  const PixelFlip flip({4, 4, 12, 12}, true, false);
  // Makes the pixels lopsided, as the mask and the path already are, because flipping something
  // symmetrical would show no change. Column 4 now holds 1 and column 11 holds 10, so each flip
  // changes the value at {4, 4}. In the same way the mask alternates between 200 and 77 there, and
  // the path between x from 4 to 10 and x from 6 to 12.
  layer.WriteTileRect({4, 4, 5, 12}, 0, FlatPlane({4, 4, 5, 12}, 1).Bytes(), 1, 1);
  LProgressScope progress;
  for (const Case& row : cases) {
    layer.SetLayerMaskTargeted(row.maskTargeted);
    layer.SetVectorMaskTargeted(row.vectorTargeted);
    layer.SetLayerMaskLinked(row.maskLinked);
    layer.SetVectorMaskLinked(row.vectorLinked);
    const uint8_t pixelBefore = Color({4, 4});
    const uint8_t maskBefore = layer.GetLayerMaskTile().GetPixel({4, 4});
    const GRect vectorBefore = layer.GetVectorMaskBounds(true);
    GetLayerEditor(layer).Transform(flip, 0, false, progress);
    const auto text = ::testing::PrintToString(
        std::vector{row.maskTargeted, row.vectorTargeted, row.maskLinked, row.vectorLinked});
    EXPECT_EQ(Color({4, 4}) != pixelBefore, row.pixels) << text;
    EXPECT_EQ(layer.GetLayerMaskTile().GetPixel({4, 4}) != maskBefore, row.mask) << text;
    EXPECT_EQ(layer.GetVectorMaskBounds(true) != vectorBefore, row.vector) << text;
  }
  // With `all`, everything.
  const GRect vectorBefore = layer.GetVectorMaskBounds(true);
  // The flags of the last row are still set, with the layer mask neither targeted nor linked. It
  // changes below only because `all` overrides them.
  const uint8_t maskBefore = layer.GetLayerMaskTile().GetPixel({4, 4});
  GetLayerEditor(layer).Transform(flip, 0, true, progress);
  EXPECT_NE(layer.GetVectorMaskBounds(true), vectorBefore);
  EXPECT_NE(layer.GetLayerMaskTile().GetPixel({4, 4}), maskBefore);
}

TEST_F(LayerEditorTest, ABoundsChangeHoldsTheShapeStill) {
  LayerEditor& editor = GetLayerEditor(layer);
  editor.BeginBoundsChange();
  // Replaces the tiles between begin and end, so the real bounds become 20 by 20 while the editor
  // still remembers the old ones. Passing true as the first argument of GetShapeBounds gets past
  // the remembered bounds, and EndBoundsChange lets go of them.
  layer.SetTiles(ImageTileArray({0, 0, 20, 20}, image.GetColorSpace(), SharedColor(), 255, true));
  EXPECT_EQ(layer.GetShapeBounds(false, true), GRect(4, 4, 12, 12));
  EXPECT_EQ(layer.GetShapeBounds(true, true), GRect(0, 0, 20, 20));
  editor.EndBoundsChange();
  EXPECT_EQ(layer.GetShapeBounds(false, true), GRect(0, 0, 20, 20));
}

// A move makes nothing larger. The active layer and its linked mask grow to cover the document
// where that fits what a layer may hold, and otherwise keep the bounds that hold them; a move away
// and back leaves them as they were.
TEST_F(LayerEditorTest, AMoveGrowsToTheDocumentOnlyWhereThatFits) {
  image.AddLayerMask(layer.GetID(), 255, {});
  LayerEditor& editor = GetLayerEditor(layer);
  editor.Activate();
  // Read after Activate, so that whatever growth activation brings is already part of the bounds
  // compared below.
  const GRect bounds = layer.GetBounds();
  const GRect maskBounds = layer.GetLayerMaskBounds();
  const auto move = [&](GPoint offset) {
    editor.BeginMove();
    editor.MoveBy(offset);
    editor.EndMove();
  };

  // So far away, a rectangle covering both the document and the layer would be wider than a layer
  // may be. The bounds therefore just shift by the offset.
  move({kMaxImageSide, 0});
  EXPECT_EQ(layer.GetBounds(), bounds + GPoint(kMaxImageSide, 0));
  EXPECT_EQ(layer.GetLayerMaskBounds(), maskBounds + GPoint(kMaxImageSide, 0));
  move({-kMaxImageSide, 0});
  EXPECT_EQ(layer.GetBounds(), bounds);
  EXPECT_EQ(layer.GetLayerMaskBounds(), maskBounds);
  // Equal bounds alone would not show that the pixels survived the trip, so one is read back.
  EXPECT_EQ(Color({4, 4}), 10);

  // Moved within reach, both cover the document and what moved beyond it: the pixels end at 42.
  move({30, 0});
  // The left edge 0 and the bottom edge 24 come from the document. The right edge is the pixels'
  // old edge 12 plus 30, which lies beyond the document's 32.
  EXPECT_EQ(layer.GetBounds(), GRect(0, 0, 42, 24));
  EXPECT_EQ(layer.GetLayerMaskBounds(), image.GetBounds().GetUnionWith(maskBounds + GPoint(30, 0)));
}

TEST_F(LayerEditorTest, LocksDecideWhatMayBeFilled) {
  EXPECT_TRUE(GetLayerEditor(layer).CanFill());
  layer.SetProtection({.mode = LayerProtection::Mode::kPixels});
  EXPECT_FALSE(GetLayerEditor(layer).CanFill());
  image.AddLayerMask(layer.GetID(), 255, {});
  layer.SetLayerMaskTargeted(true);
  // The lock on the pixels is still set. Filling is possible again because the targeted layer mask
  // is now what would be edited, and that lock does not cover it.
  EXPECT_TRUE(GetLayerEditor(layer).CanFill());
  layer.SetProtection({.allLocked = true});
  // The mask is still targeted here, so this shows that locking everything stops mask edits too.
  EXPECT_FALSE(GetLayerEditor(layer).CanEditPixels());

  // A layer without pixels of its own accepts a fill and stays as it was.
  CLayer& divider = AddOnTop(image, NewDivider(image, SectionType::kOpenGroup));
  EXPECT_FALSE(GetLayerEditor(divider).FillsPixels());
  // Has no expectation after it: the call reaches an empty slot and only has to return.
  GetLayerEditor(divider).FillSelection(image.GetBounds(), TiledChannel(image.GetBounds(), 255),
                                        SharedColor(), 255);
}

TEST_F(LayerEditorTest, FillingTakesCoverageAwayUnlessTheTransparencyIsLocked) {
  const SharedColor white(ColorRecordSpace::kRGB, 65535, 65535, 65535, 0);
  TiledChannel selection(image.GetBounds(), 0);
  selection.FillRect({4, 4, 8, 12}, 255);
  GetLayerEditor(layer).FillSelection(image.GetBounds(), selection, white, 255);
  // The fill writes the transparency channel along with the colour, so coverage drops from 255 to
  // 0 where the selection is 255. The point {9, 5} lies right of the selected columns 4 to 7 and
  // keeps its 255.
  EXPECT_EQ(Transparency({5, 5}), 0);
  EXPECT_EQ(Transparency({9, 5}), 255);

  layer.SetProtection({.mode = LayerProtection::Mode::kTransparency});
  // Adds columns 8 to 11 to the selection, which takes in {9, 5}, a pixel that the first fill left
  // fully covered. With the transparency locked it keeps that coverage and only its colour becomes
  // white.
  selection.FillRect({8, 4, 12, 12}, 255);
  GetLayerEditor(layer).FillSelection(image.GetBounds(), selection, white, 255);
  EXPECT_EQ(Transparency({9, 5}), 255);
  EXPECT_EQ(Color({9, 5}), 255);
}

TEST_F(LayerEditorTest, AMaskFillIgnoresTheOpacity) {
  // The mask starts at 0, so after a white fill each mask value equals the selection value at that
  // point.
  image.AddLayerMask(layer.GetID(), 0, {});
  layer.SetLayerMaskTargeted(true);
  const SharedColor white(ColorRecordSpace::kRGB, 65535, 65535, 65535, 0);
  TiledChannel selection(image.GetBounds(), 0);
  selection.FillRect({5, 5, 6, 6}, 255);
  selection.FillRect({6, 5, 7, 6}, 128);
  // Passes half opacity on purpose. If it counted, the selection values 255 and 128 would leave
  // about 128 and 64 in the mask instead of 255 and 128.
  GetLayerEditor(layer).FillSelection(image.GetBounds(), selection, white, 128);
  EXPECT_EQ(layer.GetLayerMaskTile().GetPixel({5, 5}), 255);
  EXPECT_EQ(layer.GetLayerMaskTile().GetPixel({6, 5}), 128);
  EXPECT_EQ(layer.GetLayerMaskTile().GetPixel({7, 5}), 0);
  EXPECT_EQ(Transparency({5, 5}), 255);  // the pixels are left alone
}

TEST_F(LayerEditorTest, IndexedFillsPaintWholeIndices) {
  const NativeQuad colors[] = {NativeQuad::FromRGB(0, 0, 0), NativeQuad::FromRGB(250, 0, 0),
                               NativeQuad::FromRGB(0, 250, 0)};
  auto& indexed = AddOnTop(
      image, std::make_unique<IndexedLayer>(&image, DefaultLayerName(1), true, image.GetBounds(),
                                            BlendMode::kNormal, 255, ColorTable(colors), 0, 99));
  LayerEditor& editor = GetLayerEditor(indexed);
  // Stops the test here if the indexed layer has some other editor, since the expectations below
  // hold for this class.
  ASSERT_NE(dynamic_cast<IndexedLayerEditor*>(&editor), nullptr);
  EXPECT_FALSE(editor.EditsSmoothly());
  EXPECT_TRUE(GetLayerEditor(layer).EditsSmoothly());

  TiledChannel selection(image.GetBounds(), 0);
  // Selection strengths of 1, 40 and 255 all have to give the same result. An index cannot be
  // mixed by strength, because a number between two indices names an unrelated colour.
  selection.FillRect({0, 0, 3, 1}, 1);
  selection.SetPixel({1, 0}, 255);
  selection.FillRect({10, 10, 20, 20}, 40);
  // The green 60000 is about 233 in 8 bits. That is nearer to the table's 250 at index 2 than to
  // black at index 0, so the fill paints index 2.
  editor.FillSelection(image.GetBounds(), selection,
                       SharedColor(ColorRecordSpace::kRGB, 0, 60000, 0, 0), 255);
  const TiledChannel indexes = indexed.GetTiles();
  EXPECT_EQ(indexes.GetPixel({0, 0}), 2);
  EXPECT_EQ(indexes.GetPixel({1, 0}), 2);
  EXPECT_EQ(indexes.GetPixel({3, 0}), 0);
  EXPECT_EQ(indexes.GetPixel({15, 15}), 2);
  EXPECT_EQ(indexes.GetPixel({15, 9}), 0);
}

TEST_F(LayerEditorTest, ScalingRoundsEachSideHalfAwayFromZero) {
  PixelLayer& left = AddPixelLayer(image, {-3, 4, 5, 9}, 10);
  LProgressScope progress;
  GetLayerEditor(left).Scale(1.5, 1.5, 1, progress);
  // Each edge is multiplied by 1.5 and rounded by itself: -4.5 becomes -5, 7.5 becomes 8 and 13.5
  // becomes 14, while 4 gives exactly 6.
  EXPECT_EQ(left.GetBounds(), GRect(-5, 6, 8, 14));
  // The value 10 must reach right up to the new edges, with no blending into the empty
  // surroundings.
  EXPECT_EQ(ChannelOfLayer(left, 0, {-5, 6, 8, 14}), FlatPlane({-5, 6, 8, 14}, 10));
}

TEST_F(LayerEditorTest, IndexedLayersTurnAndScaleWithoutNewIndices) {
  const NativeQuad colors[] = {NativeQuad::FromRGB(0, 0, 0), NativeQuad::FromRGB(250, 0, 0),
                               NativeQuad::FromRGB(0, 250, 0), NativeQuad::FromRGB(0, 0, 250)};
  auto& indexed = AddOnTop(
      image, std::make_unique<IndexedLayer>(&image, DefaultLayerName(1), true, GRect(3, 2, 20, 17),
                                            BlendMode::kNormal, 255, ColorTable(colors), 0, 99));
  FlatPlane pattern({3, 2, 20, 17});
  // Lays out a checkerboard of 1 and 3: {3, 2} gives 27, which is odd, so 1, and {4, 2} gives 34,
  // so 3. Index 2 is left out, so that an average of two neighbours would show up as an index that
  // was never there.
  ForEachPoint(pattern.bounds, [&](GPoint p) { pattern[p] = (p.x * 7 + p.y * 3) % 2 ? 1 : 3; });
  indexed.PutTile(MaskPlane(pattern.bounds, pattern.Bytes(), pattern.RowBytes()));
  LayerEditor& editor = GetLayerEditor(indexed);
  LProgressScope progress;
  // Smoothing is asked for, yet the indices must come through unmixed.
  editor.Rotate({10, 10}, 33, /*smooth=*/true, progress);
  editor.TransformPixels(PixelRotation(image.GetBounds(), 17), 2, progress);
  editor.TransformPixels(DistortTransform(image.GetBounds(), 1.3, 0.8, 12, 5, 0), 4, progress);
  editor.Scale(1.7, 0.6, 2, progress);
  const FlatPlane indexes = Flatten(indexed.GetTiles());
  bool bothKept[2] = {false, false};
  for (const uint8_t index : indexes.pixels) {
    // Index 0 is accepted although the pattern lacks it, because the layer also has area that the
    // turned pattern does not cover.
    EXPECT_TRUE(index == 0 || index == 1 || index == 3) << int{index};
    // Integer division maps index 1 to slot 0 and index 3 to slot 1.
    if (index == 1 || index == 3) bothKept[index / 2] = true;
  }
  // Without this, a result of nothing but zeros would pass the loop.
  EXPECT_TRUE(bothKept[0] && bothKept[1]);
}

}  // namespace
}  // namespace gvf::Teluvar
