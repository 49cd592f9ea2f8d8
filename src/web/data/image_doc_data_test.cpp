#include "web/data/image_doc_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "document/animation/animation.h"
#include "document/comps/comp_list.h"
#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "platform/locale.h"
#include "streams/write_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "web/data/consistency_pass.h"
#include "web/data/doc_slice_name_helper.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/image_map_shapes.h"
#include "web/imagemaps/layer_image_map.h"
#include "web/slices/layer_slice.h"

namespace gvf {
namespace {

// Counts the messages of one broadcaster by id.
class MessageLog : public SListener {
 public:
  explicit MessageLog(SBroadcaster& source) { source.AddListener(this); }
  void ListenToMessage(MessageID id, void*) override { ++counts[id]; }
  int32_t Count(MessageID id) const { return counts.contains(id) ? counts.at(id) : 0; }
  std::map<MessageID, int32_t> counts;
};

class ImageDocDataTest : public DocumentTest {
 protected:
  // A document of 100 by 100 with the given number of user slices.
  static void AddUserSlices(CImageDocData& data, int32_t count, std::vector<int32_t>* ids) {
    SliceList list = data.GetSliceList();
    list.SetBounds({0, 0, 100, 100});
    for (int32_t i = 0; i < count; ++i) {
      const Slice slice = list.NewUserSlice(ESliceType::kImage, {i * 10, 0, i * 10 + 5, 5});
      if (ids) ids->push_back(slice.GetID());
    }
    data.SetSliceList(list, false);
  }

  // Ties `data` to `document` and gives `layer` a layer slice over `bounds`, stored in update mode.
  static Slice TieWithLayerSlice(CImageDocData& data, CImage& document, const CLayer& layer,
                                 const GRect& bounds) {
    data.SetImage(document);
    data.TieDocument(document);
    SliceList list = data.GetSliceList();
    Slice slice = list.NewUserSlice(ESliceType::kImage, bounds);
    slice.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
    list.UpdateSlice(slice);
    data.SetSliceList(list, true);
    return slice;
  }

  static Rollover RolloverWith(int32_t frameSet, EWhichState kind) {
    Rollover rollover;
    RolloverState state(frameSet);
    state.whichState = kind;
    rollover.AppendState(state);
    return rollover;
  }
};

TEST_F(ImageDocDataTest, CopiesShareTheRecordUntilOneChanges) {
  CImageDocData first;
  first.SetSliceSelection({3, 4});
  const int32_t serial = first.GetChangeSerial();
  CImageDocData second(first);
  EXPECT_TRUE(second.SharesRecordWith(first));
  EXPECT_EQ(second.GetChangeSerial(), serial);
  EXPECT_NE(&second.GetDocImage(), &first.GetDocImage());

  second.SetSliceSelection({5});
  EXPECT_FALSE(second.SharesRecordWith(first));
  EXPECT_EQ(first.GetSliceSelection(), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(second.GetSliceSelection(), (std::vector<int32_t>{5}));

  // Assignment copies into a record of its own.
  CImageDocData third;
  third = first;
  EXPECT_FALSE(third.SharesRecordWith(first));
  EXPECT_EQ(third.GetSliceSelection(), first.GetSliceSelection());

  EXPECT_EQ(CImageDocData::FindByDocImage(&first.GetDocImage()), &first);
  EXPECT_EQ(CImageDocData::FindByDocImage(&second.GetDocImage()), &second);
  CImage stranger;
  EXPECT_EQ(CImageDocData::FindByDocImage(&stranger), nullptr);
  const CImage* gone = nullptr;
  {
    CImageDocData temporary;
    gone = &temporary.GetDocImage();
  }
  EXPECT_EQ(CImageDocData::FindByDocImage(gone), nullptr);
}

TEST_F(ImageDocDataTest, NewRecordsTakeSuccessiveSerials) {
  CImageDocData a;
  CImageDocData b;
  EXPECT_EQ(b.GetChangeSerial(), a.GetChangeSerial() + 1);
  b.BumpChangeSerial();
  EXPECT_GT(b.GetChangeSerial(), a.GetChangeSerial() + 1);
}

TEST_F(ImageDocDataTest, MessagesFireOnlyOnChange) {
  CImageDocData data;
  data.SetImage(CImage(100, 100));
  MessageLog log(data);

  data.SetSliceSelection({});
  data.SetSliceSelection({1});
  data.SetSliceSelection({1});
  EXPECT_EQ(log.Count(SliceSelectionChangedMessage()), 1);

  OutputSettings settings = data.GetOutputSettings();
  data.SetOutputSettings(settings);
  settings.background.useImageAsBackground = !settings.background.useImageAsBackground;
  data.SetOutputSettings(settings);
  EXPECT_EQ(log.Count(OutputSettingsChangedMessage()), 1);

  // Without update, a list is stored quietly; with it, an equal list sends nothing.
  std::vector<int32_t> ids;
  AddUserSlices(data, 2, &ids);
  EXPECT_TRUE(data.GetSliceList().Contains(ids[1]));
  EXPECT_EQ(log.Count(SliceListChangedMessage()), 0);
  data.SetSliceList(data.GetSliceList(), true);
  EXPECT_EQ(log.Count(SliceListChangedMessage()), 0);
  SliceList fewer = data.GetSliceList();
  fewer.RemoveSlice(ids[0], true);
  data.SetSliceList(fewer, true);
  EXPECT_EQ(log.Count(SliceListChangedMessage()), 1);

  // A map list announces a change only when asked to.
  CImageMapList maps = data.GetImageMapList();
  CRectangularImageMap first(1);
  CRectangularImageMap second(2);
  maps.Add(first);
  data.SetImageMapList(maps, false);
  EXPECT_EQ(data.GetImageMapList().GetCount(), 1);
  maps.Add(second);
  data.SetImageMapList(maps, true);
  data.SetImageMapList(CImageMapList(maps), true);
  EXPECT_EQ(log.Count(ImageMapListChangedMessage()), 1);

  // Items announce themselves even when nothing changed.
  const Korr::CompList comps;
  data.SetDocDataItem(ActionKey("CompList"), comps);
  data.SetDocDataItem(ActionKey("CompList"), comps);
  EXPECT_EQ(log.Count(DocDataItemChangedMessage()), 2);
  EXPECT_TRUE(data.HasDocDataItem(ActionKey("CompList")));
  EXPECT_NE(&data.GetDocDataItem(ActionKey("CompList")), &comps);
  EXPECT_THROW(data.GetDocDataItem(ActionKey("Missing")), Quellmark::AssertionFailedException);
}

TEST_F(ImageDocDataTest, KeepsTheCompsOfTheDocument) {
  const std::unique_ptr<Dellmot::DocDataStore> made = Dellmot::MakeDocDataStore();
  auto& data = dynamic_cast<CImageDocData&>(*made);
  EXPECT_EQ(Korr::GetCompList(data).GetCount(), 0);

  Korr::CompList comps;
  comps.InsertComp({.name = UnicodeString("left"), .id = 7}, -1);
  comps.SetLastAppliedID(7);
  MessageLog log(data);
  Korr::SetCompList(data, comps);
  EXPECT_EQ(log.Count(DocDataItemChangedMessage()), 1);
  comps.RemoveComp(0);
  const Korr::CompList kept = Korr::GetCompList(data);
  ASSERT_EQ(kept.GetCount(), 1);
  EXPECT_EQ(kept.GetComp(0).id, 7);
  EXPECT_TRUE(kept.HasLastApplied());
}

TEST_F(ImageDocDataTest, RolloversAndTheSelectedHotSpot) {
  CImageDocData data;
  const HotSpotID slice(7);
  EXPECT_FALSE(data.HasRollover(slice));
  Rollover empty = data.GetRollover(slice);
  EXPECT_EQ(empty.GetStateCount(), 0);
  empty.AppendState(RolloverState(4));
  EXPECT_EQ(data.GetRollover(slice).GetStateCount(), 0);

  MessageLog log(data);
  const Rollover selected = RolloverWith(4, EWhichState::kSelected);
  data.SetSelectedHotSpot(slice);
  data.SetRollover(slice, selected);
  EXPECT_EQ(log.Count(RolloverChangedMessage()), 1);
  EXPECT_EQ(data.GetSelectedHotSpot(), slice);

  // An equal rollover neither detaches nor announces.
  CImageDocData copy(data);
  copy.SetRollover(slice, RolloverWith(4, EWhichState::kSelected));
  EXPECT_TRUE(copy.SharesRecordWith(data));
  copy.SetRollover(HotSpotID(), selected);
  EXPECT_TRUE(copy.SharesRecordWith(data));

  EXPECT_TRUE(data.HasAnyRollover());
  EXPECT_EQ(data.FindHotSpotUsingFrameSet(4), slice);
  EXPECT_EQ(data.FindHotSpotUsingFrameSet(5), HotSpotID());

  // Losing its selected state clears the selected hot spot.
  data.SetRollover(slice, RolloverWith(4, EWhichState::kOver));
  EXPECT_EQ(data.GetSelectedHotSpot(), HotSpotID());
  data.RemoveRollover(slice);
  data.RemoveRollover(slice);
  EXPECT_EQ(log.Count(RolloverChangedMessage()), 3);
}

TEST_F(ImageDocDataTest, NamedSelectionsArePrunedButKept) {
  CImageDocData data;
  std::vector<int32_t> ids;
  AddUserSlices(data, 1, &ids);
  data.SetNamedSliceSelection(UnicodeString("a"), {ids[0], 99, ids[0], 99});
  data.SetNamedSliceSelection(UnicodeString("b"), {98});
  data.SetNamedSliceSelection(UnicodeString("a"), {ids[0], 99, 99});
  ASSERT_EQ(data.CountNamedSliceSelections(), 2);
  data.PruneNamedSliceSelections(data.GetSliceList());
  EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{ids[0]}));
  EXPECT_TRUE(data.GetNamedSliceSelectionIDs(1).empty());
  data.RemoveNamedSliceSelection(0);
  EXPECT_EQ(data.GetNamedSliceSelectionName(0), UnicodeString("b"));
  EXPECT_THROW(data.RemoveNamedSliceSelection(1), Quellmark::AssertionFailedException);
}

// Each ID is looked up in one index of the slices, not searched for through every level: the
// pruning looks at each slice once however many IDs the selections hold, and so does the pass.
TEST_F(ImageDocDataTest, PruningNamedSelectionsLooksAtEachSliceOnce) {
  constexpr int32_t kSlices = 8;
  constexpr int32_t kAbsentIDs = 500;
  CImageDocData data;
  std::vector<int32_t> ids;
  AddUserSlices(data, kSlices, &ids);
  std::vector<int32_t> named = ids;
  for (int32_t k = 0; k < kAbsentIDs; ++k) named.push_back(1'000'000 + k);
  data.SetNamedSliceSelection(UnicodeString("many"), named);
  const auto slices = static_cast<uint64_t>(data.GetSliceList().GetSlices().size());

  uint64_t before = GetSliceListWork().slicesSearched;
  data.PruneNamedSliceSelections(data.GetSliceList());
  EXPECT_EQ(GetSliceListWork().slicesSearched - before, slices);
  EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), ids);

  // The whole pass, with its other steps, still looks at each slice a few times, not once an ID.
  data.SetNamedSliceSelection(UnicodeString("many"), named);
  before = GetSliceListWork().slicesSearched;
  data.SetSliceList(data.GetSliceList(), true);
  EXPECT_LT(GetSliceListWork().slicesSearched - before, uint64_t{kAbsentIDs});
  EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), ids);
}

TEST_F(ImageDocDataTest, NamedSelectionsSetTogetherKeepTheFirstPlaceAndTheLastIDsOfAName) {
  CImageDocData data;
  data.SetNamedSliceSelection(UnicodeString("a"), {1});
  data.SetNamedSliceSelection(UnicodeString("b"), {2});
  data.SetNamedSliceSelections({{UnicodeString("c"), {3}},
                                {UnicodeString("a"), {4}},
                                {UnicodeString("c"), {5, 6}},
                                {UnicodeString("b"), {}},
                                {UnicodeString("d"), {7}},
                                {UnicodeString("a"), {8}}});
  std::vector<std::pair<std::string, std::vector<int32_t>>> held;
  for (int32_t index = 0; index < data.CountNamedSliceSelections(); ++index) {
    held.emplace_back(data.GetNamedSliceSelectionName(index).UTF8(),
                      data.GetNamedSliceSelectionIDs(index));
  }
  const decltype(held) expected = {{"a", {8}}, {"b", {}}, {"c", {5, 6}}, {"d", {7}}};
  EXPECT_EQ(held, expected);
}

TEST_F(ImageDocDataTest, TheSelectionKeepsOnlySlicesThatExist) {
  CImageDocData data;
  std::vector<int32_t> ids;
  AddUserSlices(data, 2, &ids);
  MessageLog log(data);
  data.SetSliceSelection({ids[0], 1234, ids[1], 5678});
  SliceList list = data.GetSliceList();
  list.RemoveSlice(ids[1], true);
  data.SetSliceList(list, true);
  EXPECT_EQ(data.GetSliceSelection(), (std::vector<int32_t>{ids[0]}));
  EXPECT_EQ(log.Count(SliceSelectionChangedMessage()), 2);

  // The default slice stays selected only while it is the only slice.
  CImageDocData plain;
  plain.SetSliceSelection({0});
  plain.SetSliceList(plain.GetSliceList(), true);
  EXPECT_EQ(plain.GetSliceSelection(), (std::vector<int32_t>{0}));
}

// Each group holds the next, `depth` of them; the innermost holds one small layer.
void AddNestedGroups(CImage& image, int32_t depth) {
  if (depth == 0) {
    AddPixelLayer(image, {0, 0, 4, 4}, 0);
    return;
  }
  AddGroup(image, [&] { AddNestedGroups(image, depth - 1); });
}

TEST_F(ImageDocDataTest, LayersAskTheGroupsAroundThemForASliceOnce) {
  CImageDocData data;
  data.SetImage(CImage(100, 100));
  CImage& document = data.GetDocImage();
  constexpr int32_t kDepth = 200;
  AddNestedGroups(document, kDepth);
  const int32_t count = document.GetLayerCount();
  CLayer& innermost = document.GetLayer(kDepth);
  CLayer& outermost = document.GetLayer(count - 1);
  ASSERT_EQ(document.CountEnclosingGroups(innermost), kDepth);

  // Every layer asks, from the top down and from the bottom up: each group is climbed once, where
  // each layer climbing all its groups would take some 40,000 steps.
  const uint64_t before = CLayerSlice::CountClimbSteps();
  for (int32_t position = count - 1; position >= 0; --position) {
    EXPECT_FALSE(CLayerSlice::Get(document.GetLayer(position)).HasOwnOrGroupSlice());
  }
  for (int32_t position = 0; position < count; ++position) {
    EXPECT_FALSE(CLayerSlice::Get(document.GetLayer(position)).HasOwnOrGroupSlice());
  }
  EXPECT_LE(CLayerSlice::CountClimbSteps() - before, static_cast<uint64_t>(4 * count));

  // What is kept follows the slices and the groups.
  CLayerSlice::Get(outermost).SetSliceID(7);
  EXPECT_TRUE(CLayerSlice::Get(innermost).HasOwnOrGroupSlice());
  document.MoveLayer(innermost, count);
  EXPECT_FALSE(CLayerSlice::Get(innermost).HasOwnOrGroupSlice());
  EXPECT_TRUE(CLayerSlice::Get(document.GetLayer(1)).HasOwnOrGroupSlice());
  CLayerSlice::Get(outermost).ClearSlice();
  EXPECT_FALSE(CLayerSlice::Get(document.GetLayer(1)).HasOwnOrGroupSlice());
}

TEST_F(ImageDocDataTest, LayerSlicesFollowTheirLayers) {
  CImageDocData data;
  data.SetImage(CImage(100, 100));
  CImage& document = data.GetDocImage();
  CLayer& layer = AddPixelLayer(document, {10, 10, 30, 30}, 0);
  CLayer& user = AddPixelLayer(document, {0, 0, 5, 5}, 0);

  SliceList list = data.GetSliceList();
  list.SetBounds(document.GetBounds());
  Slice first = list.NewUserSlice(ESliceType::kImage, {10, 10, 30, 30});
  first.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
  list.ReplaceSlice(first);
  Slice second = list.NewUserSlice(ESliceType::kImage, {0, 0, 20, 20});
  second.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
  list.ReplaceSlice(second);
  const Slice userSlice = list.NewUserSlice(ESliceType::kImage, {50, 50, 60, 60});
  CLayerSlice::Get(user).SetSliceID(userSlice.GetID());
  data.SetSliceRollover(first.GetID(), RolloverWith(kBaseFrameSet, EWhichState::kOver));
  data.SetSliceList(list, true);

  // Of two slices on one layer the first stays; a layer naming a user slice lets go.
  EXPECT_TRUE(data.GetSliceList().Contains(first.GetID()));
  EXPECT_FALSE(data.GetSliceList().Contains(second.GetID()));
  EXPECT_EQ(CLayerSlice::Get(layer).GetSliceID(), first.GetID());
  EXPECT_FALSE(CLayerSlice::Get(user).HasSlice());

  // A change marks the slice; a pixel report without change does not.
  data.GetChangedLayerIDSets().slices.clear();
  CLayerSlice::Get(layer).PixelsChanged(false);
  EXPECT_TRUE(data.GetChangedLayerIDSets().slices.empty());
  CLayerSlice::Get(layer).PixelsChanged(true);
  EXPECT_EQ(data.GetChangedLayerIDSets().slices, (std::set<int32_t>{first.GetID()}));

  // A refit covers the layer; removing the layer takes its slice and rollover.
  SliceList refit = data.GetSliceList();
  RefitLayerSlice(data, refit, first.GetID());
  EXPECT_EQ(refit.GetSlice(first.GetID()).GetBounds(), GRect(10, 10, 30, 30));
  // Removing the layer takes its slice and rollover, the rollover's frame set, and the slice's
  // place in the selections and the settings.
  const int32_t frameSet = data.GetAnimation().NewFrameSet();
  data.SetSliceRollover(first.GetID(), RolloverWith(frameSet, EWhichState::kOver));
  data.SetSliceSelection({first.GetID(), userSlice.GetID()});
  data.SetNamedSliceSelection(UnicodeString("both"), {first.GetID(), userSlice.GetID()});
  const int32_t group = data.GetSliceList().GetSlice(first.GetID()).GetGroupID();
  ASSERT_NE(group, 0);
  ASSERT_TRUE(data.GetOptimizationSettings().HasTargetSettings(group));
  MessageLog log(data);
  document.RemoveLayer(layer);
  EXPECT_FALSE(data.GetSliceList().Contains(first.GetID()));
  EXPECT_FALSE(data.HasSliceRollover(first.GetID()));
  EXPECT_FALSE(data.GetAnimation().HasFrameSet(frameSet));
  EXPECT_EQ(data.GetSliceSelection(), (std::vector<int32_t>{userSlice.GetID()}));
  EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{userSlice.GetID()}));
  EXPECT_FALSE(data.GetOptimizationSettings().HasTargetSettings(group));
  EXPECT_EQ(log.Count(SliceListChangedMessage()), 1);
}

// The editor works on a document of its own, to which the web data is tied, and the web data
// takes it with SetImage. Each edit of the layer or the canvas reaches the slice and the
// layer-based image map through the layer's report; the refit puts the slice at the layer's
// bounds, clipped to the canvas, and the automatic slices fill the rest, and fits the map to the
// layer's pixels again (a rectangle holds its right and bottom edges). A layer cut away leaves its
// slice empty and its map without pieces. A plain map keeps its place.
TEST_F(ImageDocDataTest, LayerSlicesAndImageMapsFollowEditsOfTheTiedDocument) {
  using Teluvar::ImageEditor;
  using Teluvar::kCropDelete;
  using Teluvar::kCropMove;
  LProgressScope progress;
  GPoint offset;
  const struct {
    const char* name;
    std::function<void(ImageEditor&)> edit;
    GRect bounds;
    std::vector<GRect> pieces;
  } kCases[] = {
      // The layer is selected, so that the editor grows it to cover the document.
      {"nudge",
       [](ImageEditor& e) {
         e.SelectLayerAt(1);
         e.NudgeLayers(e.GetLayerState(), 3, 10);
       },
       {20, 40, 40, 60},
       {{20, 40, 39, 59}}},
      {"canvas",
       [&](ImageEditor& e) {
         e.ResizeCanvas(120, 110, {10, 5}, SharedColor(), progress);
       },
       {30, 35, 50, 55},
       {{30, 35, 49, 54}}},
      {"crop",
       [&](ImageEditor& e) {
         e.Crop({10, 10, 90, 90}, kCropDelete, offset, progress);
       },
       {10, 20, 30, 40},
       {{10, 20, 29, 39}}},
      {"crop moving",
       [&](ImageEditor& e) {
         e.Crop({30, 0, 100, 100}, kCropMove, offset, progress);
       },
       {0, 30, 10, 50},
       {{-10, 30, 9, 49}}},
      {"crop away",
       [&](ImageEditor& e) {
         e.Crop({50, 0, 100, 100}, kCropDelete, offset, progress);
       },
       {},
       {}},
      {"flip",
       [&](ImageEditor& e) { e.FlipCanvasVertical(progress); },
       {20, 50, 40, 70},
       {{20, 50, 39, 69}}},
      {"resize",
       [&](ImageEditor& e) { e.ResizeImage(50, 50, 0, progress); },
       {10, 15, 20, 25},
       {{10, 15, 19, 24}}},
  };
  for (const auto& [name, edit, bounds, pieces] : kCases) {
    SCOPED_TRACE(name);
    CImageDocData data;
    CImage document(100, 100);
    AddBackground(document);
    const CLayer& layer = AddPixelLayer(document, {20, 30, 40, 50}, 9);
    const Slice slice = TieWithLayerSlice(data, document, layer, {20, 30, 40, 50});
    CImageMapList maps;
    CImageMap plain(GRect{5, 5, 15, 15});
    const int32_t plainID = maps.Add(plain);
    CRectangularImageMap fitted(static_cast<int32_t>(layer.GetID()));
    const int32_t mapID = maps.Add(fitted);
    data.SetImageMapList(maps, false);
    GetLayerImageMap(layer)->SetImageMapID(mapID);
    data.GetChangedLayerIDSets().ClearSlices();

    edit(Teluvar::GetImageEditor(document));
    EXPECT_EQ(data.GetChangedLayerIDSets().slices, (std::set<int32_t>{slice.GetID()}));
    EXPECT_EQ(data.GetChangedLayerIDSets().imageMaps, (std::set<int32_t>{mapID}));
    data.SetImage(document);
    EXPECT_EQ(data.GetChangedLayerIDSets().SliceCount(), 0);
    EXPECT_EQ(data.GetChangedLayerIDSets().ImageMapCount(), 0);
    const CImageMapList& after = data.GetImageMapList();
    ASSERT_TRUE(after.HasMap(mapID));
    EXPECT_EQ(
        dynamic_cast<const CImageMapRectShapes&>(after.GetMap(mapID)->GetShapes()).GetPieces(),
        pieces);
    GRect plainBounds;
    after.GetMap(plainID)->GetBounds(plainBounds);
    EXPECT_EQ(plainBounds, GRect(5, 5, 15, 15));
    ASSERT_TRUE(data.GetSliceList().Contains(slice.GetID()));
    EXPECT_EQ(data.GetSliceList().GetSlice(slice.GetID()).GetBounds(), bounds);
    if (bounds.IsEmpty()) continue;
    int64_t area = 0;
    for (const Slice& each : data.GetSliceList()) {
      if (!each.IsDefaultSlice()) area += each.GetBounds().Area();
    }
    EXPECT_EQ(area, document.GetBounds().Area());
  }
}

// A canvas that grows or shrinks at its top left moves no layer, so no layer reports a change; the
// slices it cuts still follow, and a layer left wholly outside keeps its slice, empty, until the
// canvas takes it in again.
TEST_F(ImageDocDataTest, LayerSlicesFollowACanvasThatMovesNoLayer) {
  LProgressScope progress;
  CImageDocData data;
  CImage document(100, 100);
  const CLayer& layer = AddPixelLayer(document, {20, 30, 40, 50}, 9);
  const Slice slice = TieWithLayerSlice(data, document, layer, {20, 30, 40, 50});
  data.SetImage(document);

  Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(document);
  const struct {
    int32_t width;
    int32_t height;
    GRect bounds;
  } kCanvases[] = {
      {20, 100, {}},
      {35, 100, {20, 30, 35, 50}},
      {100, 45, {20, 30, 40, 45}},
      {100, 100, {20, 30, 40, 50}},
  };
  for (const auto& [width, height, bounds] : kCanvases) {
    SCOPED_TRACE(testing::Message() << width << " by " << height);
    editor.ResizeCanvas(width, height, {}, SharedColor(), progress);
    data.SetImage(document);
    ASSERT_TRUE(data.GetSliceList().Contains(slice.GetID()));
    EXPECT_EQ(data.GetSliceList().GetSlice(slice.GetID()).GetBounds(), bounds);
  }
}

// The tie ends when its document goes, and a copy of the web data has none.
TEST_F(ImageDocDataTest, ATieLastsAsLongAsItsDocument) {
  CImageDocData data;
  {
    CImage document(10, 10);
    data.TieDocument(document);
    EXPECT_EQ(CImageDocData::FindByDocument(&document), &data);
    EXPECT_EQ(CImageDocData::FindByDocument(&data.GetDocImage()), &data);
    const CImageDocData copy(data);
    EXPECT_EQ(copy.GetTiedDocument(), nullptr);
    EXPECT_EQ(CImageDocData::FindByDocument(&document), &data);
  }
  EXPECT_EQ(data.GetTiedDocument(), nullptr);

  // Web data that goes first leaves the document's layers reporting to nothing.
  CImage document(10, 10);
  CLayer& layer = AddPixelLayer(document, {1, 1, 3, 3}, 9);
  {
    CImageDocData gone;
    gone.TieDocument(document);
    CImageDocData assigned;
    assigned = gone;
    EXPECT_EQ(assigned.GetTiedDocument(), nullptr);
  }
  EXPECT_EQ(CImageDocData::FindByDocument(&document), nullptr);
  layer.MoveBy({2, 0});
}

TEST_F(ImageDocDataTest, LayerBasedSlicesAreNamedAfterTheirLayers) {
  CImageDocData data;
  data.SetImage(CImage(100, 100));
  CLayer& layer = AddPixelLayer(data.GetDocImage(), {0, 0, 10, 10});
  layer.SetName(LayerName(SStringPair(UnicodeString("logo"), {})));
  SliceList list = data.GetSliceList();
  Slice slice = list.NewUserSlice(ESliceType::kImage, {0, 0, 10, 10});
  slice.SetBaseName(UnicodeString("shop"));
  Slice user = slice;
  slice.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));

  Dellmot::ImageDocDataSliceNameHelper namer(data);
  EXPECT_EQ(std::string(namer.GetSliceName(slice).UTF8View()), "shop_logo");
  user.SetOrigin(ESliceOrigin::kUserGenerated);
  const std::string userName(namer.GetSliceName(user).UTF8View());
  EXPECT_EQ(userName.find("logo"), std::string::npos) << userName;
  EXPECT_FALSE(namer.HasLayerName(12345));
  EXPECT_TRUE(namer.GetLayerName(12345).IsEmpty());
}

TEST(DefaultResolutionInfo, UnitsFollowTheLocale) {
  for (const bool metric : {false, true}) {
    platform::LocaleSettings settings;
    settings.metric = metric;
    platform::StSystemLocale locale(settings);
    const uint8_t unit = metric ? 2 : 1;
    const std::vector<uint8_t> expected = {0, 0x48, 0, 0, 0, 1, 0, unit,
                                           0, 0x48, 0, 0, 0, 1, 0, unit};
    EXPECT_EQ(WrittenBytes([](SWriteStream& stream) { WriteDefaultResolutionInfo(stream); }),
              expected)
        << metric;
  }
}

}  // namespace
}  // namespace gvf
