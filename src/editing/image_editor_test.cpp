/*
 * These tests check layer sets, group and link walks, selection messages, image assignment and the
 * merge queries, mostly against one small document of nested groups. The fixture builds it bottom
 * to top, and the tests name layers by position: At turns positions into IDs, PositionsOf and
 * Visited turn results back. Order matters in the comparisons, so the lists also pin the order in
 * which IDs are added or layers are visited.
 */
#include "editing/image_editor.h"

#include <gmock/gmock.h>

#include "editing/layers/layer_editor.h"
#include "editing/layers/layer_visitors.h"
#include "editing/selection/layer_sets.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

using testing::ElementsAre;

class SelectionListener : public SListener {
 public:
  explicit SelectionListener(CImage& image) { image.AddListener(this); }
  void ListenToMessage(MessageID id, void*) override {
    // A comparison adds 0 or 1, and nothing resets the counters, so expected counts within a test
    // are running totals.
    layerChanges += id == LayerSelectionChangedMessage();
    pixelChanges += id == kSelectionChanged;
  }

  int layerChanges = 0;
  int pixelChanges = 0;
};

// From the bottom: 0 a layer; 1 to 6 the outer group, which holds the inner group (2 to 4, around
// the leaf) and the layer 5; 7 a layer.
class ImageEditorTest : public DocumentTest {
 protected:
  ImageEditorTest() {
    const auto addLayer = [this] { AddPixelLayer(image, {2, 2, 5, 5}); };
    addLayer();
    AddGroup(image, [&] {
      // The inner group goes in before the layer beside it, which gives 2 to 4 to the inner group
      // and 5 to that layer; the positions in the tests rest on this order.
      AddGroup(image, addLayer);
      addLayer();
    });
    addLayer();
  }

  // Positions are resolved to IDs at the time of the call, so layers must have been added before
  // they are named here.
  LayerState At(std::initializer_list<int32_t> positions) const {
    LayerState state;
    for (const int32_t position : positions) state.Add(image.GetLayerIDAt(position));
    return state;
  }

  std::vector<int32_t> PositionsOf(const LayerState& state) const {
    std::vector<int32_t> positions;
    for (const LayerID id : state.GetIDs()) positions.push_back(image.GetLayerPositionByID(id));
    return positions;
  }

  template <class Walk>
  std::vector<int32_t> Visited(Walk walk) const {
    LayerList layers;
    GetLinkedLayersEnum collect(layers);
    walk(collect);
    std::vector<int32_t> positions;
    for (const CLayer* layer : layers) positions.push_back(image.GetLayerPosition(*layer));
    return positions;
  }

  CImage image{20, 10};
  // Bound to image, which must therefore be declared first.
  ImageEditor& editor = GetImageEditor(image);
};

TEST_F(ImageEditorTest, SetsOfLayersWidenAndNarrow) {
  LayerState state = At({6, 0});
  AddGroupContents(state, image);
  // The contents of 6 are appended from the top down; 0 is no group and adds nothing.
  EXPECT_THAT(PositionsOf(state), ElementsAre(6, 0, 5, 4, 3, 2, 1));
  EXPECT_EQ(GetMaxGroupDepth(state, image), 2);
  EXPECT_TRUE(GetPositionRange(state, image).isContiguous);
  // Without the dividers 1 and 2, the positions 0, 3, 4, 5 and 6 are left, with a gap after 0.
  DropClosingDividers(state, image);
  EXPECT_FALSE(GetPositionRange(state, image).isContiguous);

  state = At({6, 4, 3, 0});
  DropLayersInSelectedGroups(state, image);
  EXPECT_THAT(PositionsOf(state), ElementsAre(6, 0));

  image.LinkLayers(image.GetLayer(0), image.GetLayer(7));
  AddLinkedLayers(state, image);
  EXPECT_THAT(PositionsOf(state), ElementsAre(6, 0, 7));
  // The lowest position decides, not the first entry of the set, which is 6.
  EXPECT_EQ(GetBottomLayerID(state, image), image.GetLayerIDAt(0));

  state.Add(12345);
  EXPECT_THROW(AddLinkedLayers(state, image), Quellmark::NullPointerException);
}

TEST_F(ImageEditorTest, WalksTakeGroupsAlong) {
  const CLayer& outer = image.GetLayer(6);
  // The children are the direct members, from the bottom. The walk without dividers goes down into
  // the inner group from the top and leaves out its own layer 4 as well as 2.
  EXPECT_THAT(Visited([&](auto& v) { ForEachInGroup(outer, v, GroupWalk::kChildren); }),
              ElementsAre(4, 5));
  EXPECT_THAT(Visited([&](auto& v) { ForEachInGroup(outer, v, GroupWalk::kWithoutDividers); }),
              ElementsAre(5, 3));
  EXPECT_THAT(Visited([&](auto& v) {
                ForEachLayerIn(image, At({0, 4}), v, false);
              }),
              ElementsAre(0, 4, 3, 2));

  for (const int position : {3, 4}) image.LinkLayers(image.GetLayer(position), image.GetLayer(0));
  const CLayer& bottom = image.GetLayer(0);
  // Layer 3 is reached both by its link and as content of the linked group 4, yet is visited once.
  EXPECT_THAT(Visited([&](auto& v) { ForEachLinked(bottom, v, false); }), ElementsAre(4, 3, 2, 0));
  EXPECT_THAT(Visited([&](auto& v) { ForEachLinked(bottom, v, true); }), ElementsAre(0));

  EXPECT_FALSE(AnySelectedLayerProtected(&image, At({0}), LockKind::kPosition));
  // Layer 0 lies outside the group 6, but is linked to 3 and 4 inside it, so the lock on the group
  // counts for it.
  image.GetLayer(6).SetProtection({.allLocked = true});
  EXPECT_TRUE(AnySelectedLayerProtected(&image, At({0}), LockKind::kPosition));
}

TEST_F(ImageEditorTest, AnnouncesRealChangesAndActivatesASingleLayer) {
  SelectionListener listener(image);
  CLayer& top = image.GetLayer(7);
  editor.SetLayerState(At({7, 1}));
  editor.SelectLayerID(top.GetID(), true);
  editor.SetLayerState(At({7}));
  // Three calls make one announcement: the divider 1 does not stay selected, and the calls after
  // it leave 7 selected as before.
  EXPECT_EQ(listener.layerChanges, 1);
  EXPECT_TRUE(GetLayerEditor(top).IsActive());
  EXPECT_EQ(top.GetBounds(), image.GetBounds());

  // Adds 0 to the selection. With two layers selected, the top one is no longer active and shrinks
  // back to its content; removing it then makes the third announcement.
  editor.SelectLayerID(image.GetLayerIDAt(0), true);
  EXPECT_EQ(top.GetBounds(), GRect(2, 2, 5, 5));
  image.RemoveAndDeleteLayer(top);
  EXPECT_THAT(PositionsOf(editor.GetLayerState()), ElementsAre(0));
  EXPECT_EQ(listener.layerChanges, 3);

  // As a file may ask.
  editor.SelectOnlyLayer(12345);
  editor.SelectLayerAt(6);
  EXPECT_EQ(editor.GetSelectedGroupDepth(), 2);
  EXPECT_TRUE(editor.CanDeleteSelectedLayers());
  editor.SelectLayerID(image.GetLayerIDAt(0), true);
  // The group 6 takes 1 to 5 along, and with 0 that is the whole document.
  EXPECT_FALSE(editor.CanDeleteSelectedLayers());
}

TEST_F(ImageEditorTest, AssignmentAnnouncesOnlyWhatDiffers) {
  CImage copy = image;
  SelectionListener listener(copy);
  copy = image;
  EXPECT_EQ(listener.layerChanges + listener.pixelChanges, 0);
  editor.SelectLayerAt(0);
  copy = image;
  EXPECT_EQ(std::pair(listener.layerChanges, listener.pixelChanges), std::pair(1, 0));
  copy = CImage(3, 3);
  EXPECT_EQ(std::pair(listener.layerChanges, listener.pixelChanges), std::pair(2, 1));
}

TEST_F(ImageEditorTest, MergesOnlyWholeClippingGroups) {
  // The new layers 8 and 9 are clipped to 7, so 7 to 9 form one clipping group. This must come
  // before the cases, which look up 8 and 9.
  for (int i = 0; i < 2; ++i) AddPixelLayer(image, {0, 0, 1, 1}).SetClipped(true);
  // A clipping group needs its base and every clipped layer. The group 4 passes alone, while 6
  // passes only together with 4, the group nested in it.
  const std::pair<LayerState, bool> kCases[] = {
      {At({7, 8, 9}), true}, {At({8, 9}), false}, {At({7, 8}), false}, {At({7, 9}), false},
      {At({4}), true},       {At({6}), false},    {At({6, 4}), true},  {At({0}), false}};
  for (const auto& [state, expected] : kCases) {
    editor.SetLayerState(state);
    EXPECT_EQ(editor.CanMergeSelected(), expected) << testing::PrintToString(PositionsOf(state));
  }
  for (int position = 0; position < image.GetLayerCount(); ++position) {
    editor.SelectLayerAt(position);
    EXPECT_EQ(editor.CanMergeDownSelected(), position >= 8) << position;
    EXPECT_EQ(editor.CanMergeClippingGroup(), position == 7) << position;
    EXPECT_EQ(editor.CanMergeGroup(), position == 4 || position == 6) << position;
  }
}

}  // namespace
}  // namespace gvf::Teluvar
