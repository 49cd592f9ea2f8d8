/*
 * Checks the stored web data mostly by round trips: what the writers put into an ImageResourceSet
 * is read into a fresh CImageDocData and compared. The frame tests use a fixture that keeps the
 * layer states in a byte buffer beside the resource set. There a Store has to come before a Load,
 * which takes the layer states from that buffer, and both work on the same image and animation, so
 * each step starts from what the last one left. Damaged selections and the older summary are built
 * by hand.
 */
#include "web/data/web_data_resources.h"

#include <gtest/gtest.h>

#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/animations.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"
#include "web/slices/slice_list.h"
#include "web/text/string_pools.h"

namespace gvf {
namespace {

using WebDataResourcesTest = DocumentTest;

TEST_F(WebDataResourcesTest, TheRecordSurvivesItsResources) {
  CImageDocData data;
  OutputSettings settings = data.GetOutputSettings();
  settings.background.backgroundColorState = 3;
  settings.background.backgroundColor = RGBColor16::FromPacked(0x00FF8000);
  settings.background.backgroundImagePath = UnicodeString("C:\\web\\tile.gif");
  settings.background.useImageAsBackground = true;
  data.SetOutputSettings(settings);
  data.SetGeneralText(1, UnicodeString("caption"));
  data.SetGeneralText(2, UnicodeString("(c) us"));
  data.SetNamedSliceSelection(UnicodeString("buttons"), {3, 4});
  // A selection without IDs is still an entry, stored as its name and a zero. The count of 2 below
  // fails if it is dropped.
  data.SetNamedSliceSelection(UnicodeString("none"), {});
  data.SetSelectedHotSpot(HotSpotID(ImageMapID{9}));

  ImageResourceSet resources;
  WritePreviewResource(data, resources);
  WriteGeneralResource(data, resources);
  WriteNamedSelectionsResource(data, resources);
  WriteSelectedHotSpotResource(data, resources);

  CImageDocData read;
  ReadPreviewResource(resources, read);
  ReadGeneralResource(resources, read);
  ReadNamedSelectionsResource(resources, read);
  ReadSelectedHotSpotResource(resources, read);
  // Comparing the whole background needs both reads: state, colour and path come from 'mpvw',
  // useImageAsBackground from 'mgen'.
  EXPECT_EQ(read.GetOutputSettings().background, settings.background);
  EXPECT_EQ(read.GetGeneralText(1), UnicodeString("caption"));
  EXPECT_EQ(read.GetGeneralText(2), UnicodeString("(c) us"));
  ASSERT_EQ(read.CountNamedSliceSelections(), 2);
  EXPECT_EQ(read.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(read.GetSelectedHotSpot(), HotSpotID(ImageMapID{9}));

  // Without named selections nothing is stored.
  ImageResourceSet empty;
  WriteNamedSelectionsResource(CImageDocData(), empty);
  EXPECT_TRUE(empty.GetPluginResourceOrEmpty(FourCC("mssl"), 1).IsEmpty());
}

TEST_F(WebDataResourcesTest, DamagedSelectionsAreRefusedWhole) {
  const std::vector<std::vector<uint8_t>> damaged = {
      {0x7F, 0xFF, 0xFF, 0xFF},                          // far more entries than bytes
      {0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // a negative ID count
      {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1},  // IDs cut short
  };
  // Each case stops at a different check. The first fails on the outer count. The second passes
  // it, as 8 bytes remain for 1 entry, then reads an empty name and an ID count of -1. The third
  // asks for 2 IDs, which take 8 bytes, with 4 left.
  for (const std::vector<uint8_t>& bytes : damaged) {
    ImageResourceSet resources;
    resources.ReplacePluginResources(FourCC("mssl"), ImageResourceData(bytes));
    CImageDocData data;
    data.SetNamedSliceSelection(UnicodeString("kept"), {1});
    EXPECT_ANY_THROW(ReadNamedSelectionsResource(resources, data));
    // The selection set beforehand must still be the only one, which shows that nothing is handed
    // over before the last entry is read.
    ASSERT_EQ(data.CountNamedSliceSelections(), 1);
    EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{1}));
  }
}

// A document with two frame sets, rollovers, slices, image maps and their texts, stored the way the
// document stores its web data: the frames' layer states travel with the layer, the rest in the
// resource set.
class WebDataFramesTest : public AnimationTest {
 protected:
  WebDataFramesTest() {
    // The opacity is 10 when the second frame is appended and 30 afterwards, so the two frames of
    // the base set can be told apart.
    layer.SetOpacity(10);
    AppendFrame();
    layer.SetOpacity(30);
    second = animation.NewFrameSet();
    FrameIDListRef list;
    // The second set lists the same frames in reverse: its position 0 is base frame 1 and its
    // position 1 is base frame 0. Sharing them by ID means that a change to one frame shows in
    // both sets.
    list.InsertFrameID(animation.GetFrame(1, kBaseFrameSet).GetID(), kAppendFrame);
    list.InsertFrameID(animation.GetFrame(0, kBaseFrameSet).GetID(), kAppendFrame);
    animation.SetFrameSetList(second, list);

    SliceList slices = data.GetSliceList();
    slices.SetBounds({0, 0, 16, 16});
    Slice slice = slices.NewUserSlice(ESliceType::kImage, {0, 0, 4, 4});
    slice.SetURL(UnicodeString("https://example.org/a"));
    slices.ReplaceSlice(slice);
    data.SetSliceList(slices, false);
    CImageMapList maps;
    const int32_t map = maps.AddRectangle({0, 0, 2, 2});
    data.SetImageMapList(maps, false);
    // One rollover, whose state names the second frame set, goes to both the slice and the image
    // map, so a comparison of rollovers covers both kinds of owner.
    Rollover rollover;
    rollover.AppendState(RolloverState(second));
    data.SetSliceRollover(slice.GetID(), rollover);
    data.SetImageMapRollover(map, rollover);
  }

  // Everything but the layer states, which go aside into `states`.
  ImageResourceSet Store(CImageDocData& webData) {
    ImageResourceSet resources;
    WriteSliceResource(resources, webData.GetSliceList());
    WriteImageMapListResource(resources, webData.GetImageMapList());
    WriteWebTextPools(webData, resources);
    WriteFrameResources(image, webData, resources);
    // Replaces what an earlier Store left in `states`. For layer states and resources to match,
    // Load has to be given the set from the latest Store.
    states =
        WrittenBytes([&](SWriteStream& stream) { animation.WriteLayerFrameStates(stream, layer); });
    return resources;
  }

  CImageDocData Load(ImageResourceSet& resources) {
    // The order matters: the layer states are read first and wait as pending, and
    // ReadFrameResources comes last to take or drop them, when slices, image maps and texts are
    // already in webData.
    animation.ResetFrames();
    ByteSource source(states);
    animation.ReadLayerFrameStates(source.stream, *image.GetColorSpace(),
                                   LayerSettings::kCurrentForm);
    CImageDocData webData;
    SliceList slices;
    ReadSliceResource(resources, slices);
    webData.SetSliceList(slices, false);
    webData.SetImageMapList(ReadImageMapListResource(resources), false);
    ReadWebTextPools(resources, webData);
    ReadFrameResources(resources, image, webData, false);
    return webData;
  }

  // Gives the whole section as bytes, so that comparing two sets covers the order of the resources
  // as well as their contents.
  static std::vector<uint8_t> SectionOf(const ImageResourceSet& resources) {
    LProgressScope progress;
    return WrittenBytes([&](SWriteStream& stream) { resources.WriteSection(stream, progress); });
  }

  // `position` counts within the list of `set`, so the same number can mean different frames in
  // the two sets.
  int32_t OpacityIn(int32_t position, int32_t set) const {
    return StateIn(position, layer, set).GetOpacity();
  }

  // Initialised before the constructor body, which already sets the layer's opacity.
  CLayer& layer = AddPixelLayer(image, {0, 0, 4, 4});
  CImageDocData data;
  int32_t second = 0;
  std::vector<uint8_t> states;
};

TEST_F(WebDataFramesTest, TheWebDataAndItsFramesComeBackWithAnEditInAnInactiveFrame) {
  // A document as read from its file stores what it was read from.
  ImageResourceSet made = Store(data);
  CImageDocData loaded = Load(made);
  ImageResourceSet first = Store(loaded);
  CImageDocData read = Load(first);
  EXPECT_TRUE(read.RolloversEqual(data));
  EXPECT_EQ(animation.GetFrameSetCount(), 2);
  EXPECT_EQ(animation.GetFrameSet(second).GetFrameIDs().size(), 2u);
  // Both sides were stored after a load, so equal bytes mean that another trip adds, drops and
  // reorders nothing.
  EXPECT_EQ(SectionOf(Store(read)), SectionOf(first));

  // An edit in the inactive first frame, made after reading, is what is stored next time.
  ASSERT_EQ(animation.GetActiveFrameIndex(kBaseFrameSet), 1);
  LayerSettings state = StateIn(0, layer, kBaseFrameSet);
  state.SetOpacity(77);
  // Goes through the animation because frame 0 is not the active one; the layer itself shows frame
  // 1.
  animation.SetLayerStateInFrame(state, layer.GetID(), 0, kBaseFrameSet);
  ImageResourceSet edited = Store(read);
  CImageDocData again = Load(edited);
  EXPECT_EQ(OpacityIn(0, kBaseFrameSet), 77);
  EXPECT_EQ(OpacityIn(1, kBaseFrameSet), 30);
  // Position 1 of the reversed set is base frame 0, so the edit appears here too, while base frame
  // 1 keeps its 30 above.
  EXPECT_EQ(OpacityIn(1, second), 77);
  EXPECT_TRUE(again.RolloversEqual(data));
  // Nothing left waiting means that the frames read took up the layer states.
  EXPECT_TRUE(animation.GetPendingLayerStates().empty());
}

TEST_F(WebDataFramesTest, TheSummaryChoosesTheFormAndAMissingOneDropsTheWaitingStates) {
  ImageResourceSet resources = Store(data);
  // Without 'mani' nothing is read, and the states waiting for frames are dropped.
  resources.RemovePluginResource(FourCC("mani"), 1);
  // 'mfri' is still there, but its first word does not mark the older form, so the reader turns to
  // 'mani' and finds it empty.
  CImageDocData read = Load(resources);
  EXPECT_TRUE(animation.GetPendingLayerStates().empty());
  // The slices and image maps are loaded as before; only their rollovers, which travel in 'mani',
  // are gone.
  EXPECT_FALSE(read.HasAnyRollover());

  // A summary of the older form is itself the frame record: here one without frames, which keeps
  // its loop count.
  ImageResourceSet legacy;
  {
    StWritePluginImageResource summary(legacy, FourCC("mfri"));
    // The words are the version 1 that marks the older form, the loop count 4 and a frame count of
    // 0.
    for (const int32_t word : {1, 4, 0}) summary.Stream().WriteInt32(word);
    summary.Commit();
  }
  // This set has no slices, image maps or texts, and the layer states are again those of the Store
  // above.
  Load(legacy);
  EXPECT_EQ(animation.GetLoopCount(kBaseFrameSet), 4);
}

}  // namespace
}  // namespace gvf
