/*
 * Checks edits of frames and frame sets, from single insertions to the limit on stored layer
 * states. The fixture gives its four frames distinct delays and opacities, so a list of either
 * shows which frame ended up where. Tests change the live layer, run an edit, and read the frames
 * back through StateIn, Opacities or Delays. TakeMessages also empties the record of messages, so
 * a check covers what was sent since the previous call. The last fixture starts without the four
 * frames and builds a document that sits exactly on the limit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editing/image_editor.h"
#include "foundation/progress/progress_scope.h"
#include "platform/clock.h"
#include "tests/support/animations.h"
#include "tests/support/failures.h"

namespace gvf {
namespace {

using Numbers = std::vector<int32_t>;

// Four frames, told apart by their delays 0 to 3 and by the layer's opacities 100 to 103.
class FrameEditingTest : public AnimationTest {
 protected:
  // An opacity is set after its frame is appended, so it lands in that new frame. Position 2 is
  // left active with neighbours on both sides, and the messages of the setup are dropped.
  FrameEditingTest() {
    layer.SetOpacity(100);
    for (int32_t frame = 1; frame < 4; ++frame) {
      AppendFrame(frame);
      layer.SetOpacity(100 + frame);
    }
    animation.SetActiveFrame(2, kSet);
    TakeMessages();
  }

  Numbers Opacities(const CLayer& of, int32_t set = kSet) const {
    Numbers opacities;
    for (int32_t position = 0; position < animation.GetFrameCount(set); ++position) {
      opacities.push_back(StateIn(position, of, set).GetOpacity());
    }
    return opacities;
  }

  // Reads the whole state first, so that nothing but the opacity differs when it is stored again.
  void SetOpacityIn(int32_t position, int32_t set, const CLayer& of, uint8_t opacity) {
    LayerSettings state = StateIn(position, of, set);
    state.SetOpacity(opacity);
    animation.SetLayerStateInFrame(state, of.GetID(), position, set);
  }

  // Lists the very frames of kSet under their own IDs, not copies, so both sets share them.
  int32_t SetOfFrames(const Numbers& positions) {
    const int32_t set = animation.NewFrameSet();
    FrameIDListRef list;
    for (const int32_t position : positions) {
      list.InsertFrameID(animation.GetFrame(position, kSet).GetID(), kAppendFrame);
    }
    animation.SetFrameSetList(set, list);
    return set;
  }

  CLayer& other = AddPixelLayer(image, {0, 0, 4, 4});
  CLayer& layer = AddPixelLayer(image, {0, 0, 8, 8});
};

TEST_F(FrameEditingTest, AnInsertedFrameIsShownAndTheOldOneKeepsItsEdits) {
  // An edit to position 2 that no frame holds yet.
  layer.SetOpacity(50);
  animation.DuplicateFrame(3, 0, kSet);
  EXPECT_EQ(TakeMessages(), "10");
  EXPECT_EQ(animation.GetActiveFrameIndex(kSet), 0);
  EXPECT_EQ(Delays(), (Numbers{3, 0, 1, 2, 3}));
  // The copy of frame 3 comes first and pushes the edited frame from 2 to 3, which is where the 50
  // must be found.
  EXPECT_EQ(Opacities(layer), (Numbers{103, 100, 101, 50, 103}));
  EXPECT_EQ(animation.GetFrameDelay(99, kSet), 3);
}

TEST_F(FrameEditingTest, TheActivePositionFollowsAMove) {
  const struct {
    int32_t from, to, active;
    // Frame 2 stays active in all rows, which build on one another. The first move lands at
    // position 2 and shifts the active index from 2 to 1; the second brings it back to 2. The
    // third lands at 1, short of the active frame, so there is no second message.
    const char* messages;
  } kMoves[] = {{0, 3, 1, "20"}, {3, 0, 2, "20"}, {0, 2, 2, "2"}, {2, 9, 3, "20"}};
  for (const auto& [from, to, active, messages] : kMoves) {
    animation.MoveFrame(from, to, kSet);
    EXPECT_EQ(animation.GetActiveFrameIndex(kSet), active);
    EXPECT_EQ(animation.GetActiveFrame().GetDelay(), 2);
    EXPECT_EQ(TakeMessages(), messages);
  }
  EXPECT_EQ(Delays(), (Numbers{1, 3, 0, 2}));
}

TEST_F(FrameEditingTest, ANeighbourTakesOverUntilTheSetIsEmpty) {
  const CFrameInfo first = animation.GetFrame(0, kSet);
  // Frame 3 follows frame 2. As the last in the list it hands over to frame 1, and that one to
  // frame 0. Deleting the final frame leaves the layer as it was, hence 100 twice.
  for (const int opacity : {103, 101, 100, 100}) {
    animation.DeleteFrame(animation.GetActiveFrameIndex(kSet), kSet);
    EXPECT_EQ(layer.GetOpacity(), opacity);
  }
  EXPECT_EQ(animation.CountAllFrames(), 0);
  EXPECT_EQ(FailureOf([&] { animation.GetActiveFrame(); }), "BadFrameID");

  // The document can still be edited, and be given a frame again.
  AddPixelLayer(image, {0, 0, 1, 1});
  layer.SetOpacity(1);
  // Inserting into the empty set applies the frame, which replaces the opacity of 1 set just
  // before.
  animation.InsertFrame(first, kAppendFrame, kSet);
  EXPECT_EQ(layer.GetOpacity(), 100);
}

TEST_F(FrameEditingTest, BadPositionsAndSetsChangeNothing) {
  EXPECT_EQ(FailureOf([&] { animation.DeleteFrame(4, kSet); }), "BadFrameID");
  EXPECT_EQ(FailureOf([&] { animation.MoveFrame(-1, 0, kSet); }), "BadFrameID");
  EXPECT_EQ(FailureOf([&] { animation.MoveFrame(0, 2, 77); }), "BadFrameSetID");
  // Four frames allow insertion at 0 to 4, so 5 is refused, and the frame count below shows that
  // no copy stays behind.
  EXPECT_THROW(animation.DuplicateFrame(0, 5, kSet), Quellmark::AssertionFailedException);
  // Deleting from an unknown set is ignored, whereas moving within one fails.
  animation.DeleteFrame(0, 77);
  animation.SetActiveFrame(4, kSet);
  animation.SetActiveFrame(2, kBaseFrameSet);
  animation.SetFrameDisposal(0, FrameDisposal::kAutomatic, kSet);
  animation.RemoveFrameSet(kBaseFrameSet);

  EXPECT_EQ(TakeMessages(), "");
  EXPECT_EQ(animation.CountAllFrames(), 4);
  EXPECT_EQ(Opacities(layer), (Numbers{100, 101, 102, 103}));

  animation.AssignRecord({}, {}, {}, kBaseFrameSet);
  EXPECT_EQ(FailureOf([&] { animation.GetFrameSetAt(0); }), "BadFrameSetID");
}

TEST_F(FrameEditingTest, AFrameLastsWhileAnySetListsIt) {
  // Frames 0 and 1 now belong to two sets. Deleting frame 0 from the base set must leave it usable
  // in this one.
  const int32_t set = SetOfFrames({0, 1});
  animation.DeleteFrame(0, kBaseFrameSet);
  animation.SetActiveFrameSet(set);
  EXPECT_EQ(TakeMessages(), "140");
  EXPECT_EQ(layer.GetOpacity(), 100);

  // Here kSet means the new set, as it is the active one. Its removal ends frame 0, which no other
  // set lists, but not frame 1, so three frames remain.
  animation.RemoveFrameSet(kSet);
  EXPECT_EQ(animation.GetActiveFrameSetID(), kBaseFrameSet);
  EXPECT_EQ(layer.GetOpacity(), 102);
  EXPECT_EQ(Delays(), (Numbers{1, 2, 3}));
  EXPECT_EQ(animation.CountAllFrames(), 3);
}

TEST_F(FrameEditingTest, CombiningTakesFromTheSecondSetWhatTheFirstLeavesAlone) {
  animation.SetLoopCount(5, kSet);
  // The duplicate has the same delays, so both sets start in step, and it takes over the loop
  // count of 5.
  const int32_t b = animation.DuplicateFrameSet(kSet);
  for (int32_t position = 0; position < 4; ++position) {
    SetOpacityIn(position, b, other, 10 + position);
    SetOpacityIn(position, b, layer, 7);
  }

  const int32_t inStep = animation.CombineFrameSets(kBaseFrameSet, b);
  EXPECT_EQ(Opacities(other, inStep), (Numbers{10, 11, 12, 13}));
  // At position 0 the first set matches the base frame's 100, so the 7 comes through. Its 101 to
  // 103 differ from the base frame and win.
  EXPECT_EQ(Opacities(layer, inStep), (Numbers{7, 101, 102, 103}));

  // One different delay puts the sets out of step, so the second set gives its first frame, with
  // opacity 10, throughout.
  animation.SetFrameDelay(3, 99, b);
  EXPECT_EQ(Opacities(other, animation.CombineFrameSets(kBaseFrameSet, b)), Numbers(4, 10));

  // The first set has a single frame and cannot lead, so timing and loop count come from `b`. Its
  // opacity of 101 differs from the base frame's 100 and therefore holds in all four frames.
  const int32_t ledByB = animation.CombineFrameSets(SetOfFrames({1}), b);
  EXPECT_EQ(Opacities(other, ledByB), (Numbers{10, 11, 12, 13}));
  EXPECT_EQ(Opacities(layer, ledByB), Numbers(4, 101));
  EXPECT_EQ(Delays(ledByB), (Numbers{0, 1, 2, 99}));
  EXPECT_EQ(animation.GetLoopCount(ledByB), 5);
}

TEST_F(FrameEditingTest, CopiesAndMatchesOnlyTheAspectsAskedFor) {
  layer.MoveBy({4, 0});
  // Opacity comes from frame 0, but the move just made to the active frame stays.
  animation.CopyFrameIntoActive(kSet, 0, kAspectStyle);
  EXPECT_EQ(TakeMessages(), "3");
  EXPECT_EQ(layer.GetOpacity(), 100);
  EXPECT_EQ(layer.GetOffset(), GPoint(4, 0));
  EXPECT_TRUE(animation.IsLayerMatchedAcrossFrames(layer.GetID(), kSet, kAspectVisibility));
  EXPECT_FALSE(animation.IsLayerMatchedAcrossFrames(layer.GetID(), kSet, kAspectPosition));

  Teluvar::GetImageEditor(image).SelectOnlyLayer(layer.GetID());
  animation.MatchSelectedLayerAcrossFrames(kSet, kAspectPosition);
  EXPECT_TRUE(animation.IsLayerMatchedAcrossFrames(layer.GetID(), kSet, kAspectPosition));
  // The 100 at position 2 is from the earlier copy. Matching the position changed no opacity.
  EXPECT_EQ(Opacities(layer), (Numbers{100, 101, 100, 103}));

  // Merging matches the layer in the frames of every set.
  const int32_t copy = animation.DuplicateFrameSet(kSet);
  // Makes the second set differ, so the final check shows that a merge reaches sets that are not
  // active.
  SetOpacityIn(1, copy, layer, 7);
  image.NotifyLayerMerged(layer.GetID());
  EXPECT_EQ(Opacities(layer), Numbers(4, 100));
  EXPECT_EQ(Opacities(layer, copy), Numbers(4, 100));
}

TEST_F(FrameEditingTest, PropagationSparesTheActiveFrameAsItsModeSays) {
  const int32_t idle = animation.DuplicateFrameSet(kSet);
  const FramePositions positions = {0, 2};
  const auto brighten = [&](const CFrameInfo&, LayerSettings& state) {
    // The positions are to be readable while the change runs, and the end of the test checks that
    // nothing of this stays set.
    EXPECT_EQ(StAnimationChange::GetPropagationValue(), &positions);
    state.SetOpacity(state.GetOpacity() + 10);
  };
  const auto propagate = [&](int32_t set, PropagationMode mode) {
    animation.PropagateLayersChange(brighten, positions, {&layer}, set, mode);
    return Opacities(layer, set);
  };
  // The idle set has its own active index, 0, so position 0 is skipped although the set is not on
  // show. With kSkipIfShown both positions change, since the set is not shown.
  EXPECT_EQ(propagate(idle, PropagationMode::kSkipActive), (Numbers{100, 101, 112, 103}));
  EXPECT_EQ(propagate(idle, PropagationMode::kSkipIfShown), (Numbers{110, 101, 122, 103}));
  // This set is shown with position 2 active, so just position 0 is raised.
  EXPECT_EQ(propagate(kSet, PropagationMode::kSkipIfShown), (Numbers{110, 101, 102, 103}));
  layer.SetOpacity(1);
  propagate(kSet, PropagationMode::kIncludeActive);
  // Read from the stored frame and not the live layer: the edit to 1 had to be captured before 10
  // was added.
  EXPECT_EQ(animation.GetActiveFrame().GetLayerSettings(layer.GetID()).GetOpacity(), 11);
  EXPECT_EQ(TakeMessages(), "3333");
  EXPECT_FALSE(StAnimationChange::IsActive() || StAnimationChange::IsPropagation());
}

TEST_F(FrameEditingTest, FlatteningLeavesEachSetOneFrame) {
  const int32_t set = animation.DuplicateFrameSet(kSet);
  LProgressScope progress;
  Teluvar::GetImageEditor(image).Flatten(progress, nullptr);
  EXPECT_EQ(TakeMessages(), "1");
  // Two sets of four frames shrink to one frame apiece.
  EXPECT_EQ(animation.CountAllFrames(), 2);
  EXPECT_EQ(Opacities(image.GetLayer(0), set), Numbers{255});
  EXPECT_EQ(animation.GetActiveFrameIndex(kSet), 0);
}

TEST_F(FrameEditingTest, AssignmentAnnouncesOnlyWhatDiffers) {
  // Captured first, so that the copy and the original start from the same stored states.
  animation.CaptureActiveFrame();
  CImage copy(image);
  image = copy;
  EXPECT_EQ(TakeMessages(), "");
  GetAnimation(copy).SetActiveFrame(0, kSet);
  image = copy;
  EXPECT_EQ(TakeMessages(), "0");
  GetAnimation(copy).DeleteFrame(3, kSet);
  image = copy;
  EXPECT_EQ(TakeMessages(), "143");
}

TEST_F(FrameEditingTest, NewIDsNeedNoRunningClock) {
  const platform::StFixedClock frozen;
  // With the clock standing still, IDs taken from the time alone would collide, and colliding
  // frames would replace one another. The count is the 4 from the fixture plus 100.
  for (int frame = 0; frame < 100; ++frame) AppendFrame();
  EXPECT_EQ(animation.CountAllFrames(), 104);
}

// Frames and layers whose product is exactly the most states that frames are read with: each edit
// that would make one frame more refuses before it changes or announces anything, however it
// makes frames, and one that makes none still runs.
using FrameBoundTest = AnimationTest;

TEST_F(FrameBoundTest, EditsThatMakeFramesStopAtTheStatesThatReadingKeeps) {
  // The limit is on the product of frames and layers, so it is checked with many frames and again
  // with a single one.
  static_assert(AreFramesRead(2'000, 2'000) && !AreFramesRead(2'001, 2'000));
  static_assert(AreFramesRead(1, kMaxLayerStates) && !AreFramesRead(1, kMaxLayerStates + 1));
  constexpr int32_t kLayers = 2'000;
  for (int32_t i = 0; i < kLayers; ++i) AddPixelLayer(image, {0, 0, 1, 1});
  // Copies of one frame share its states, so that the frames cost little to make.
  const int32_t set = animation.NewFrameSet();
  CFrameInfo copy = animation.GetFrame(0, kBaseFrameSet);
  // Adds 1,997 frames to the base set's one. The tween below adds 2 more, which makes 2,000 frames
  // by 2,000 layers.
  for (int32_t frames = 1; frames < 1'998; ++frames) {
    copy.SetID(animation.NewFrameID());
    animation.InsertFrame(copy, kAppendFrame, set);
  }
  const Teluvar::Animation::TweenOptions options{.position = true};
  animation.Tween(0, 1, options, 2, set);
  ASSERT_EQ(animation.CountAllFrames() * int64_t{kLayers}, kMaxLayerStates);
  TakeMessages();

  const struct {
    const char* edit;
    std::function<void()> run;
  } edits[] = {
      {"new", [&] { animation.NewFrame(kAppendFrame, 0, FrameDisposal::kAutomatic, set); }},
      {"duplicate", [&] { animation.DuplicateFrame(0, kAppendFrame, kSet); }},
      {"insert",
       [&] {
         // A frame already stored would need no room, so a new ID is required to put the limit to
         // the test.
         copy.SetID(animation.NewFrameID());
         animation.InsertFrame(copy, 0, set);
       }},
      {"duplicate set", [&] { animation.DuplicateFrameSet(set); }},
      {"combine sets", [&] { animation.CombineFrameSets(set, kBaseFrameSet); }},
      {"tween", [&] { animation.Tween(0, 1, options, 1, set); }},
      {"tween round",
       [&] { animation.Tween(animation.GetFrameCount(set) - 1, 0, options, 1, set); }},
      {"paste",
       [&] {
         const CImageFramesRef source(image, set, {0}, true);
         const CImageFramesRef destination(image, set, {0}, false);
         animation.PasteFrames(source, destination, nullptr, FramePlacement::kAfter, false, false);
       }},
  };
  // The edits are compared with this list, since one could keep the frame count and still disturb
  // the order.
  const std::vector<int32_t> listed = animation.GetFrameSet(set).GetFrameIDs();
  for (const auto& [edit, run] : edits) {
    SCOPED_TRACE(edit);
    EXPECT_EQ(FailureOf(run), "TooManyLayerStates");
    EXPECT_EQ(animation.CountAllFrames(), 2'000);
    EXPECT_EQ(animation.GetFrameSet(set).GetFrameIDs(), listed);
    EXPECT_EQ(TakeMessages(), "");
  }
  // A reset makes a frame for each set, empty ones too.
  while (animation.GetFrameSetCount() <= kLayers) animation.NewFrameSet();
  // The loop above ends at 2,001 sets, and a frame for each would exceed the limit with 2,000
  // layers.
  EXPECT_EQ(FailureOf([&] { animation.ResetFrames(); }), "TooManyLayerStates");
  EXPECT_EQ(animation.GetFrameSet(set).GetFrameIDs(), listed);
  // Frames between two that are not neighbours are rewritten, not made.
  animation.Tween(0, 3, options, 0, set);
  EXPECT_EQ(animation.CountAllFrames(), 2'000);
  EXPECT_EQ(TakeMessages(), "61");
}

}  // namespace
}  // namespace gvf
