#include "web/data/change_propagator.h"

#include <gtest/gtest.h>

#include "document/animation/animation.h"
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
