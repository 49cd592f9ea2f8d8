#include <gtest/gtest.h>

#include "color/values/shared_color.h"
#include "editing/image_editor.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

class DocumentGeometryTest : public DocumentTest {
 protected:
  CImage image{300, 300};
  ImageEditor& editor = GetImageEditor(image);
  LProgressScope progress;
  GPoint offset;
};

TEST_F(DocumentGeometryTest, CropMovesTheContentAndDeletesWhatLiesOutside) {
  PixelLayer& layer = AddPixelLayer(image, {0, 0, 50, 60}, 7);
  image.AddLayerMask(layer.GetID(), 255, {5, 5, 40, 40});
  layer.SetLayerMaskLinked(false);
  editor.Crop({10, 20, 110, 220}, kCropMove, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 100, 200));
  EXPECT_EQ(offset, GPoint(-10, -20));
  EXPECT_EQ(image.GetLayer(0).GetBounds(), GRect(-10, -20, 40, 40));
  EXPECT_EQ(image.GetLayer(0).GetLayerMaskBounds().TopLeft(), GPoint(-10, -20));
  EXPECT_FALSE(image.GetLayer(0).IsLayerMaskLinked());  // the links are put back
  EXPECT_EQ(editor.GetSelection().GetBounds(), image.GetBounds());

  editor.Crop({5, 5, 30, 25}, kCropDelete, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 25, 20));
  EXPECT_EQ(image.GetLayer(0).GetBounds(), GRect(0, 0, 25, 20));
}

TEST_F(DocumentGeometryTest, CropToSelectionKeepsTheSelection) {
  AddPixelLayer(image, {0, 0, 300, 300}, 7);
  editor.CropToSelection(kCropDelete, offset, progress);
  EXPECT_EQ(offset, GPoint());
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 300, 300));

  editor.FillSelectionRect({40, 50, 60, 90}, 255);
  editor.CropToSelection(kCropDelete, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 20, 40));
  EXPECT_EQ(offset, GPoint(-40, -50));
  EXPECT_EQ(editor.GetSelectionBounds(kSolidLevel), GRect(0, 0, 20, 40));
  EXPECT_TRUE(editor.IsSelectionSolid(kSolidLevel));
}

TEST_F(DocumentGeometryTest, TrimFindsTheContentOnTheChosenSides) {
  AddBackground(image, 255);
  AddPixelLayer(image, {30, 40, 80, 70}, 0);
  editor.Trim(kTrimTopLeftColor, kCropDelete, true, true, true, false, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 270, 30));
  EXPECT_EQ(offset, GPoint(-30, -40));

  // One colour everywhere: nothing to trim.
  CImage plain(20, 10);
  AddBackground(plain, 90);
  GetImageEditor(plain).Trim(kTrimBottomRightColor, kCropDelete, true, true, true, true, offset,
                             progress);
  EXPECT_EQ(plain.GetBounds(), GRect(0, 0, 20, 10));
}

TEST_F(DocumentGeometryTest, ResizingTheCanvasFillsTheBackgroundAndMovesTheOthers) {
  AddBackground(image, 10);
  PixelLayer& top = AddPixelLayer(image, {0, 0, 10, 10}, 3);
  const LayerID topID = top.GetID();
  editor.ResizeCanvas(310, 320, {5, 20}, SharedColor(ColorRecordSpace::kRGB, 65535, 0, 0, 0),
                      progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 310, 320));
  EXPECT_TRUE(image.HasBackground());
  const ImageTileArray bottom = static_cast<PixelLayer&>(image.GetLayer(0)).GetTiles();
  EXPECT_EQ(bottom.GetBounds(), image.GetBounds());
  EXPECT_EQ(bottom.ChannelAt(0).GetPixel({1, 1}), 255);
  EXPECT_EQ(bottom.ChannelAt(1).GetPixel({1, 1}), 0);
  EXPECT_EQ(bottom.ChannelAt(0).GetPixel({100, 100}), 10);
  EXPECT_EQ(image.GetLayerByID(topID).GetBounds(), GRect(5, 20, 15, 30));

  struct Counter : SListener {
    int count = 0;
    void ListenToMessage(MessageID, void*) override { ++count; }
  } counter;
  image.AddListener(&counter);
  editor.ResizeCanvas(310, 320, {}, SharedColor(), progress);
  EXPECT_EQ(counter.count, 0);
  image.RemoveListener(&counter);
}

}  // namespace
}  // namespace gvf::Teluvar
