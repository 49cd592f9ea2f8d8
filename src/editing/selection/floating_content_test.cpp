/*
 * Lifts parts of a layer or its mask off a small document and checks what is shown, what is
 * committed and what stays untouched. The tests rest on two ways of reading: through the document,
 * which includes the floating content, and straight from the layer's tiles, which do not. Content
 * is lifted from a selection, then moved, transformed, committed or dropped, and the two readings
 * are compared at the stages that matter. The last two tests cover the copying of selected pixels,
 * masks and layer composites.
 */
#include <gtest/gtest.h>

#include "color/values/shared_color.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/transform/pixel_transform.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

// The noise layer is smaller than the 32 by 24 document and leaves a border where just the
// background shows. Rectangles are given as left, top, right and bottom, so {6, 5, 15, 12} is 9
// pixels wide and 7 high.
class FloatingContentTest : public DocumentTest {
 protected:
  FloatingContentTest() {
    Random random(5);
    AddBackground(image, 40);
    layer = &AddNoiseLayer(image, {4, 3, 28, 20}, random);
    // Opaque, so that a hard-edged cut shows exactly what it took.
    StScratchMaskPlane opaque(layer->GetBounds());
    opaque.SetConstant(255);
    layer->WriteChannelFromPlane(opaque, kTransparencyIndex);
    // FloatSelection works on the single selected layer, so the selection of the layer has to be
    // set before a test lifts anything.
    editor.SelectOnlyLayer(layer->GetID());
  }

  // Reads the layer through the document, with the floating content blended in. Use
  // layer->GetTiles() to see what the layer itself holds.
  ImageTileArray LayerPixels() const {
    ImageTileArray tiles(image.GetColorSpace());
    image.GetLayerTiles(layer->GetID(), image.GetBounds(), tiles);
    return tiles;
  }
  ImageTileArray Composite() const {
    ImageTileArray tiles(image.GetColorSpace());
    LProgressScope progress;
    image.GetComposite(tiles, progress);
    return tiles;
  }

  CImage image{32, 24};
  ImageEditor& editor = GetImageEditor(image);
  PixelLayer* layer = nullptr;
  const SharedColor white{ColorRecordSpace::kRGB, 65535, 65535, 65535, 0};
};

TEST_F(FloatingContentTest, AHardCutShowsInReadsAndCommitsToTheSamePixels) {
  const ImageTileArray before = LayerPixels();
  const ImageTileArray composite = Composite();
  editor.FillSelectionRect({6, 5, 15, 12}, 255);
  editor.FloatSelection(/*cut=*/true, white);
  ASSERT_TRUE(editor.HasFloatingPixels());
  EXPECT_EQ(editor.GetFloatingBounds(), GRect(6, 5, 15, 12));
  // The layer's own tiles have a hole where the cut was made, while the composite below must still
  // match the one from before.
  EXPECT_TRUE(layer->GetTiles().IsTransparentIn({6, 5, 15, 12}));
  // Through the document the layer looks as it did.
  EXPECT_TRUE(Composite().EqualIn(composite, image.GetBounds()));
  StScratchMaskPlane transparency(image.GetBounds());
  // Asks for the transparency alone, which is combined by a different path from whole tiles and so
  // needs its own check.
  image.GetLayerChannel(transparency, *layer, kTransparencyIndex);
  TiledChannel read(image.GetBounds(), 0);
  read.WriteMask(transparency);
  EXPECT_TRUE(read.EqualIn(before.ChannelAt(kTransparencyIndex), image.GetBounds()));

  // Moving there and back must end at the same place, so the final composite can be compared with
  // the one from before the cut.
  editor.MoveFloatingBy({3, 2});
  editor.MoveFloatingBy({-3, -2});
  // Captured while the pixels still float; the commit must write exactly what was shown.
  const ImageTileArray shown = LayerPixels();
  editor.CommitFloating(/*keep=*/false);
  EXPECT_FALSE(editor.HasFloatingContent());
  EXPECT_TRUE(LayerPixels().EqualIn(shown, image.GetBounds()));
  EXPECT_TRUE(Composite().EqualIn(composite, image.GetBounds()));
}

TEST_F(FloatingContentTest, DroppingLeavesTheLayerAndKeepingLeavesItFloating) {
  editor.FillSelectionRect({6, 5, 15, 12}, 255);
  editor.FloatSelection(/*cut=*/false, white);
  editor.MoveFloatingBy({10, 6});
  const ImageTileArray moved = LayerPixels();
  editor.CommitFloating(/*keep=*/true);
  EXPECT_TRUE(editor.HasFloatingContent());
  // With `keep` the commit has reached the layer's own tiles although the content still floats.
  EXPECT_TRUE(layer->GetTiles().EqualIn(moved, image.GetBounds()));

  const ImageTileArray committed = layer->GetTiles();
  // Moves the content off the place where it was committed. If dropping it wrote anything or left
  // it visible, the reading below would differ from the committed tiles.
  editor.MoveFloatingBy({1, 1});
  editor.DropFloating();
  EXPECT_FALSE(editor.HasFloatingContent());
  EXPECT_TRUE(LayerPixels().EqualIn(committed, image.GetBounds()));
}

TEST_F(FloatingContentTest, AFloatingMaskBlendsByItsCoverage) {
  image.AddLayerMask(layer->GetID(), 0, {});
  layer->SetLayerMaskTargeted(true);
  editor.FillSelectionRect({6, 5, 10, 8}, 255);
  // Two strengths side by side: full coverage for x from 6 to 9 and coverage 128 for x = 10 and
  // 11, which gives one sample pixel for each case.
  editor.FillSelectionRect({10, 5, 12, 8}, 128);
  // The mask under the selection becomes white; the floating values keep the old black.
  editor.FloatSelection(/*cut=*/true, white);
  ASSERT_TRUE(editor.HasFloatingMask());
  // The layer's own mask already holds the white of the cut; the old value is seen only when
  // reading through the document.
  EXPECT_EQ(layer->GetLayerMaskTile().GetPixel({7, 6}), 255);
  StScratchMaskPlane mask({0, 0, 32, 24});
  image.GetLayerMaskPlane(mask, *layer, /*withVectorMask=*/false);
  const uint8_t* pixels = mask.GetBaseKeepConstant();
  // The plane is 32 pixels wide, so the pixel at (x, y) is at y * 32 + x.
  EXPECT_EQ(pixels[6 * 32 + 7], 0);    // full coverage: the floating value
  EXPECT_EQ(pixels[6 * 32 + 11], 64);  // half way from the cut's 128 toward 0
  EXPECT_EQ(pixels[6 * 32 + 20], 0);   // outside, the mask itself
  editor.CommitFloating(false);
  // The commit must store the same 0 and 64 that were read while the mask was floating.
  EXPECT_EQ(layer->GetLayerMaskTile().GetPixel({7, 6}), 0);
  EXPECT_EQ(layer->GetLayerMaskTile().GetPixel({11, 6}), 64);
}

TEST_F(FloatingContentTest, TransformsMoveTheFloatingContentAndNothingElse) {
  const ImageTileArray before = layer->GetTiles();
  editor.FillSelectionRect({6, 5, 15, 12}, 255);
  editor.FloatSelection(/*cut=*/false, white);
  const ImageTileArray lifted = editor.GetFloatingPixels();
  LProgressScope progress;
  // Pixels: turned, their bounds those of what they show.
  editor.TransformSelection(PixelRotation({6, 5, 15, 12}, 90), 0, progress);
  // A quarter turn about the centre (10.5, 8.5) makes the 9 by 7 rectangle 7 by 9: left is 10.5 -
  // 3.5 = 7 and top is 8.5 - 4.5 = 4.
  EXPECT_EQ(editor.GetFloatingBounds(), GRect(7, 4, 14, 13));
  // The old top-left pixel lands in the top-right corner. The right edge 14 is exclusive, so that
  // is x = 13.
  EXPECT_EQ(editor.GetFloatingPixels().ChannelAt(1).GetPixel({13, 4}),
            lifted.ChannelAt(1).GetPixel({6, 5}));
  // The content was copied, not cut, so the layer's own tiles must not have changed at all.
  EXPECT_TRUE(layer->GetTiles().EqualIn(before, before.GetBounds()));
  editor.DropFloating();

  // A mask: the values move, the coverage stays where it was lifted.
  FlatPlane mask({0, 0, 32, 24}, 0);
  // A strip one pixel wide at the left edge of the coming selection shows clearly which way the
  // values are flipped.
  mask.Fill({6, 5, 7, 8}, 200);
  GiveLayerMask(*layer, mask);
  layer->SetLayerMaskTargeted(true);
  // Clears the selection left over from the first lift, so that the mask is lifted with the new
  // rectangle alone.
  editor.Deselect();
  editor.FillSelectionRect({6, 5, 10, 8}, 255);
  editor.FloatSelection(/*cut=*/false, white);
  ASSERT_TRUE(editor.HasFloatingMask());
  const TiledChannel coverage = editor.GetSelection();
  editor.TransformFloating(PixelFlip({6, 5, 10, 8}, true, false), 0, progress);
  // The flip within x from 6 to 9 sends x to 15 - x, so the strip moves from 6 to 9 and its old
  // column becomes 0.
  EXPECT_EQ(editor.GetFloatingMaskValues().GetPixel({9, 6}), 200);
  EXPECT_EQ(editor.GetFloatingMaskValues().GetPixel({6, 6}), 0);
  EXPECT_TRUE(editor.GetSelection().EqualIn(coverage, image.GetBounds()));
  editor.CommitFloating(false);
  EXPECT_EQ(layer->GetLayerMaskTile().GetPixel({9, 6}), 200);
}

TEST_F(FloatingContentTest, RemovingTheLayerDropsWhatFloatsOverIt) {
  editor.FillSelectionRect({6, 5, 15, 12}, 255);
  editor.FloatSelection(/*cut=*/false, white);
  image.RemoveLayer(*layer);
  EXPECT_FALSE(editor.HasFloatingContent());
  // With nothing floating, CommitFloating returns before it looks for the removed layer.
  EXPECT_NO_THROW(editor.CommitFloating(false));
}

TEST_F(FloatingContentTest, IntersectingAwayFromTheFloatingPixelsDropsThem) {
  editor.FillSelectionRect({6, 5, 15, 12}, 255);
  editor.FloatSelection(/*cut=*/false, white);
  // The two rectangles share no pixel, so the intersection is empty and takes the content and the
  // selection with it.
  editor.SetSelectionWithFloating(TiledChannel({20, 15, 30, 22}, 255), CombineMode::kIntersect,
                                  kSelectionEdited);
  EXPECT_FALSE(editor.HasFloatingContent());
  EXPECT_FALSE(editor.HasSelection());
}

TEST_F(FloatingContentTest, CopiesFollowTheSelection) {
  ImageTileArray copy(image.GetColorSpace());
  LProgressScope progress;
  editor.CopySelectedPixels(layer->GetID(), copy, progress);
  // Without a selection there is nothing to copy, and the result is empty instead of the whole
  // layer.
  EXPECT_TRUE(copy.GetBounds().IsEmpty());

  editor.FillSelectionRect({0, 0, 10, 10}, 100);
  editor.CopySelectedPixels(layer->GetID(), copy, progress);
  // The selected layer covers the document while it is active.
  EXPECT_EQ(copy.GetBounds(), GRect(0, 0, 10, 10));
  // The layer is opaque, so the copy's transparency can be no higher than the selection's 100.
  EXPECT_EQ(copy.ChannelAt(kTransparencyIndex).GetBoundsAbove(100), GRect());
  EXPECT_TRUE(editor.CanCopySelectedPixels());

  editor.CopyLayerMaskInSelection(layer->GetID(), copy, progress);
  EXPECT_EQ(copy.GetBounds(), GRect(0, 0, 10, 10));
  // The layer has no mask here, so its mask copies as 255, and the selection's strength goes into
  // the transparency.
  EXPECT_EQ(copy.ChannelAt(0).IsConstantIn(copy.GetBounds()), 255);
  EXPECT_EQ(copy.ChannelAt(kTransparencyIndex).IsConstantIn(copy.GetBounds()), 100);
}

TEST_F(FloatingContentTest, ALayersCompositeIsCutByTheSelection) {
  ImageTileArray copy(image.GetColorSpace());
  LProgressScope progress;
  editor.CopyLayersComposite(layer->GetID(), copy, /*useSelection=*/true, false, false, progress);
  EXPECT_FALSE(copy.IsTransparentIn(GRect(4, 3, 28, 20)));
  // The strip left of the layer stays transparent, which shows that the background is not part of
  // this composite.
  EXPECT_TRUE(copy.IsTransparentIn(GRect(0, 0, 4, 24) & copy.GetBounds()));

  editor.FillSelectionRect({0, 0, 10, 10}, 255);
  editor.CopyLayersComposite(layer->GetID(), copy, /*useSelection=*/true, false, false, progress);
  // The rest of the layer, outside the selected corner, must be cut away. The intersection keeps
  // the query within the copy, whose bounds may be smaller.
  EXPECT_TRUE(copy.IsTransparentIn(GRect(10, 10, 28, 20) & copy.GetBounds()));
  EXPECT_FALSE(copy.IsTransparentIn({4, 3, 10, 10}));
}

}  // namespace
}  // namespace gvf::Teluvar
