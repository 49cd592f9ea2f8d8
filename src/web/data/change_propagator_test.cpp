#include "web/data/change_propagator.h"

#include <gtest/gtest.h>

#include "document/animation/animation.h"
#include "editing/layers/layer_walks.h"
#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"
#include "web/slices/layer_slice.h"

namespace gvf {
namespace {

// A document of three frames in the web data, with the layer at (0, 0) and visible in each.
class ChangePropagatorTest : public DocumentTest {
 protected:
  ChangePropagatorTest() {
    for (int32_t i = 0; i < 2; ++i) {
      animation().NewFrame(kAppendFrame, 0, FrameDisposal::kAutomatic, kActiveFrameSet);
    }
    animation().SetActiveFrame(0, kActiveFrameSet);
    SnapshotAllLayers(data);
  }

  Teluvar::Animation& animation() { return data.GetAnimation(); }
  CImage& document() { return data.GetDocImage(); }
  LayerSettings StateIn(const CLayer& of, int32_t position) {
    return animation().GetLayerStateInFrame(of.GetID(), position, kActiveFrameSet);
  }

  static CImageDocData& Sized(CImageDocData& data) {
    data.SetImage(CImage(40, 40));
    return data;
  }

  CImageDocData data;
  CLayer& layer = AddPixelLayer(Sized(data).GetDocImage(), {0, 0, 8, 8});
  CLayer& linked = AddPixelLayer(data.GetDocImage(), {10, 10, 18, 18});
};

TEST_F(ChangePropagatorTest, AMoveInTheFirstFrameReachesTheOthers) {
  layer.SetOffset({5, 0});
  EXPECT_EQ(StateIn(layer, 1).GetOffset(), GPoint(5, 0));
  EXPECT_EQ(StateIn(layer, 2).GetOffset(), GPoint(5, 0));

  // From another frame only that frame changes.
  animation().SetActiveFrame(1, kActiveFrameSet);
  layer.SetOffset({9, 0});
  animation().SetActiveFrame(0, kActiveFrameSet);
  EXPECT_EQ(StateIn(layer, 1).GetOffset(), GPoint(9, 0));
  EXPECT_EQ(StateIn(layer, 2).GetOffset(), GPoint(5, 0));
}

TEST_F(ChangePropagatorTest, ARefitCoversTheLayerInEveryFrame) {
  animation().SetActiveFrame(2, kActiveFrameSet);
  layer.SetOffset({20, 4});
  animation().SetActiveFrame(0, kActiveFrameSet);

  SliceList list = data.GetSliceList();
  list.SetBounds(document().GetBounds());
  Slice slice = list.NewUserSlice(ESliceType::kImage, {0, 0, 1, 1});
  slice.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
  list.ReplaceSlice(slice);
  // Marked beside it: slices of layers that the document lacks, and IDs of no slice. They are
  // passed over without a search through the list for each.
  constexpr int32_t kOrphans = 200;
  std::vector<int32_t> orphans;
  for (int32_t k = 0; k < kOrphans; ++k) {
    Slice orphan = list.NewUserSlice(ESliceType::kImage, {k % 40, 20, k % 40 + 1, 21});
    orphan.SetAssociatedLayer(100000 + k);
    list.ReplaceSlice(orphan);
    orphans.push_back(orphan.GetID());
  }
  data.SetSliceList(list, false);
  data.GetChangedLayerIDSets().AddSlice(slice.GetID());
  for (const int32_t id : orphans) {
    data.GetChangedLayerIDSets().AddSlice(id);
    data.GetChangedLayerIDSets().AddSlice(id + 1);
  }
  const uint64_t searched = GetSliceListWork().slicesSearched;
  ChangedLayerIDSets::RefitSlices(data);
  EXPECT_LE(GetSliceListWork().slicesSearched - searched, uint64_t{10 * kOrphans});
  EXPECT_EQ(data.GetSliceList().GetSlice(slice.GetID()).GetBounds(), GRect(0, 0, 28, 12));
  EXPECT_EQ(data.GetChangedLayerIDSets().SliceCount(), 0);
}

TEST_F(ChangePropagatorTest, LinkedLayersMoveOnceWithTheirLeader) {
  layer.SetDragGroup(1);
  linked.SetDragGroup(1);
  SnapshotAllLayers(data);
  // The topmost linked layer leads and moves the other, once in each frame.
  linked.SetOffset({5, 0});
  for (const int32_t frame : {1, 2}) {
    EXPECT_EQ(StateIn(linked, frame).GetOffset(), GPoint(5, 0));
    EXPECT_EQ(StateIn(layer, frame).GetOffset(), GPoint(5, 0));
  }
  EXPECT_EQ(layer.GetOffset(), GPoint(0, 0));

  // The other moves itself alone.
  layer.SetOffset({0, 3});
  for (const int32_t frame : {1, 2}) {
    EXPECT_EQ(StateIn(linked, frame).GetOffset(), GPoint(5, 0));
    EXPECT_EQ(StateIn(layer, frame).GetOffset(), GPoint(5, 3));
  }
}

// A linked layer below the leader finds it with a walk that ends at the leader, and moves itself
// alone: moving each of a link group's layers looks at each layer of the stack a few times, not
// once for each that moves.
TEST_F(ChangePropagatorTest, LinkedLayersThatDoNotLeadMoveWithoutAWalkOfTheGroup) {
  constexpr int32_t kMore = 60;
  std::vector<CLayer*> members = {&layer, &linked};
  for (int32_t i = 0; i < kMore; ++i) members.push_back(&AddPixelLayer(document(), {0, 0, 4, 4}));
  for (CLayer* member : members) member->SetDragGroup(1);
  SnapshotAllLayers(data);
  const int64_t before = Teluvar::GetChosenWalkLooks();
  for (CLayer* member : members) {
    if (member != members.back()) member->SetOffset({0, 2});
  }
  EXPECT_LE(Teluvar::GetChosenWalkLooks() - before, 4 * std::ssize(members));
  // Each moved itself alone in the other frames; the leader stayed.
  for (CLayer* member : members) {
    const GPoint moved = member == members.back() ? GPoint() : GPoint(0, 2);
    EXPECT_EQ(StateIn(*member, 2).GetOffset(), moved);
  }
}

TEST_F(ChangePropagatorTest, FlagsHoldChangesBack) {
  layer.SetUnifyFlags(kKeepVisibilityInFrames);
  SnapshotAllLayers(data);
  layer.SetVisible(false);
  EXPECT_TRUE(StateIn(layer, 1).IsVisible());

  ChangePropagator& propagator = *GetChangePropagator(linked);
  propagator.SetPropagatesChanges(false);
  EXPECT_FALSE(propagator.PropagatesChanges());
  linked.SetVisible(false);
  EXPECT_TRUE(StateIn(linked, 1).IsVisible());
  propagator.SetPropagatesChanges(true);
  {
    StSuspendPropagation suspension;
    linked.SetOffset({20, 20});
  }
  EXPECT_EQ(StateIn(linked, 1).GetOffset(), GPoint(0, 0));
}

}  // namespace
}  // namespace gvf
