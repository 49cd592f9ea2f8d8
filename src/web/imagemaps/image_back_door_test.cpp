/*
 * Checks the back door on a small document: rollovers written and read back through the frame
 * block, layer IDs in stack order, and the search for a layer at a point. The rollover tests look
 * inside the written bytes as well as at the result of reading them. The layer tests pin the edge
 * values, such as a stored list longer than the stack and opacities just under a threshold.
 */
#include "web/imagemaps/image_back_door.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "tests/support/byte_builder.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "web/data/image_doc_data.h"

namespace gvf {
namespace {

// A rollover with one state, enough to make it present in the web data.
Rollover RolloverOf(int32_t frameSet) {
  Rollover rollover;
  rollover.AppendState(RolloverState(frameSet));
  return rollover;
}

class ImageBackDoorTest : public DocumentTest {
 protected:
  // Declared before the back door, which is built from a reference to it; members are initialized
  // in the order of declaration.
  CImage image{16, 16};
  CImageBackDoor backDoor{image};
};

TEST_F(ImageBackDoorTest, RolloversTravelInTheFrameBlockForSlicesAndListedMapsOnly) {
  CImageDocData data;
  SliceList slices = data.GetSliceList();
  slices.SetBounds({0, 0, 16, 16});
  const int32_t user = slices.NewUserSlice(ESliceType::kImage, {0, 0, 4, 4}).GetID();
  data.SetSliceList(slices, false);
  CImageMapList maps;
  const int32_t listed = maps.AddRectangle({0, 0, 2, 2});
  data.SetImageMapList(maps, false);
  data.SetSliceRollover(kDefaultSliceID, RolloverOf(0));
  data.SetSliceRollover(user, RolloverOf(0));
  data.SetImageMapRollover(listed, RolloverOf(0));
  // No map in the list has this ID, so its rollover must be missing after the round trip.
  data.SetImageMapRollover(listed + 1, RolloverOf(0));

  const auto bytes =
      WrittenBytes([&](SWriteStream& stream) { backDoor.WriteRollovers(stream, data); });
  // The user slice comes first, and the default slice after it.
  const auto roll =
      std::search(bytes.begin(), bytes.end(), std::begin("Roll"), std::end("Roll") - 1);
  ASSERT_NE(roll, bytes.end());
  // Skips the 4 letters of the tag and the 4 bytes of the length after it, which leaves the view
  // at the slices' count.
  ByteSource view({roll + 8, bytes.end()});
  EXPECT_EQ(view.stream.ReadInt32(), 2);
  EXPECT_EQ(view.stream.ReadInt32(), user);

  CImageDocData read;
  ByteSource source(bytes);
  backDoor.ReadRollovers(source.stream, read, true, false);
  EXPECT_TRUE(read.HasSliceRollover(user));
  EXPECT_TRUE(read.HasSliceRollover(kDefaultSliceID));
  EXPECT_TRUE(read.HasImageMapRollover(listed));
  EXPECT_FALSE(read.HasImageMapRollover(listed + 1));
}

TEST_F(ImageBackDoorTest, RolloversOfAnUnreadableFrameBlockAreNotKept) {
  CImageDocData data;
  data.SetSliceRollover(kDefaultSliceID, RolloverOf(0));
  const auto bytes =
      WrittenBytes([&](SWriteStream& stream) { backDoor.WriteRollovers(stream, data); });
  const auto roll =
      std::search(bytes.begin(), bytes.end(), std::begin("Roll"), std::end("Roll") - 1);
  ASSERT_NE(roll, bytes.end());
  // The same 8 bytes of tag and length are left off here, since the new block writes its own. Its
  // outer length adds 12 to the rollovers for the two 4-letter codes and the inner length.
  const std::vector<uint8_t> rollovers(roll + 8, bytes.end());
  // The rollovers alone, without the frames' descriptor.
  const auto block = ByteBuilder()
                         .Text("IRFR")
                         .U32(12 + rollovers.size())
                         .Text("8BIM")
                         .Text("Roll")
                         .U32(rollovers.size())
                         .Append(rollovers)
                         .Bytes();
  CImageDocData read;
  ByteSource source(block);
  // The exception leaves ReadRollovers before its commit, so the web data stays empty even if the
  // records had already been read.
  EXPECT_EQ(FailureOf([&] { backDoor.ReadRollovers(source.stream, read, true, false); }),
            "BadInternalVersionFrameInfo");
  EXPECT_FALSE(read.HasAnyRollover());
}

TEST_F(ImageBackDoorTest, LayerIDsGoFromTheTopDownAsFarAsBothGo) {
  for (int i = 0; i < 3; ++i) AddPixelLayer(image, {0, 0, 4, 4});
  const auto written = WrittenBytes([&](SWriteStream& stream) { backDoor.WriteLayerIDs(stream); });
  ByteBuilder expected;
  expected.U32(3);
  for (int32_t position = 2; position >= 0; --position)
    expected.U32(image.GetLayer(position).GetID());
  EXPECT_EQ(written, expected.U32(0).Bytes());

  // Five IDs for three layers: the top layer gets 70 and the bottom one 50. The stream then stands
  // at 16, which is 4 bytes of count and three IDs of 4 bytes.
  ByteSource source(ByteBuilder().U32(5).U32(70).U32(60).U32(50).U32(40).U32(30).Bytes());
  backDoor.ReadLayerIDs(source.stream);
  EXPECT_EQ(image.GetLayer(2).GetID(), 70u);
  EXPECT_EQ(image.GetLayer(0).GetID(), 50u);
  EXPECT_EQ(source.stream.GetPosition(), 16);
}

TEST_F(ImageBackDoorTest, TheTopmostLayerOpaqueEnoughAtThePointIsFound) {
  // Added from the bottom up, so the hidden layer is the topmost and the opaque one lies lowest.
  CLayer& opaque = AddPixelLayer(image, {0, 0, 8, 8}, 0, 255);
  CLayer& nearly = AddPixelLayer(image, {0, 0, 8, 8}, 0, 254);
  CLayer& half = AddPixelLayer(image, {0, 0, 8, 8}, 0, 128);
  CLayer& hidden = AddPixelLayer(image, {0, 0, 8, 8}, 0, 255);
  hidden.SetVisible(false);
  const auto find = [&](GPoint point, uint32_t percentage) {
    return backDoor.FindLayerAt(point, percentage, -1, false, LockKind::kAll);
  };
  // A threshold of 0 is met by a coverage of 0, so the hidden layer on top wins.
  EXPECT_EQ(find({2, 2}, 0), &hidden);
  EXPECT_EQ(find({2, 2}, 50), &half);
  // 99 per cent asks for 252: the layer at 128 falls short and the one at 254 passes.
  EXPECT_EQ(find({2, 2}, 99), &nearly);
  // All of it: 254 is not enough.
  EXPECT_EQ(find({2, 2}, 100), &opaque);
  // On the canvas but outside all four layers, where coverage is 0. That meets 0 per cent, but not
  // 1 per cent, which asks for 2.
  EXPECT_EQ(find({12, 12}, 0), &hidden);
  EXPECT_EQ(find({12, 12}, 1), nullptr);
  // The canvas ends before x = 16, so no layer is even tried.
  EXPECT_EQ(find({16, 2}, 0), nullptr);
  // The layer fills 64 of the 128 pixels: 64 times 128, divided by 128, is 64.
  EXPECT_EQ(backDoor.LayerCoverage(&half, {0, 0, 8, 16}, -1), 64);
  EXPECT_EQ(backDoor.LayerCoverage(&hidden, {0, 0, 8, 8}, -1), 0);
}

}  // namespace
}  // namespace gvf
