/*
 * Tests that edits stay with the frame they were made in, as frames are switched, captured and
 * rendered. The fixture has an opaque base and a small layer above it, in an animation that starts
 * with one frame. Edits go to the document, which stands for the active frame, and the tests then
 * look at the stored frames or switch to them. Expected pixels come from DirectComposite, to be
 * compared with what the caches give.
 */
#include <gtest/gtest.h>

#include "foundation/progress/progress_scope.h"
#include "tests/support/animations.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

class ActiveFrameTest : public AnimationTest {
 protected:
  std::vector<LayerSettings> AllSettings() const {
    std::vector<LayerSettings> settings;
    for (const CLayer* each : image.GetLayers()) settings.push_back(each->GetSettings());
    return settings;
  }

  // Goes through the animation, so the frame need not be the active one.
  std::vector<uint8_t> FrameComposite(int32_t position) {
    Teluvar::ImageTileArray tiles(image.GetColorSpace());
    animation.GetFrameComposite(position, tiles, progress, kSet);
    OwnedTile tile(image.GetBounds(), image.GetColorSpace(), true);
    tiles.ReadTile(tile);
    return tile.Bytes();
  }

  std::vector<uint8_t> Pixels() const { return DirectComposite(image, image.GetBounds()).Bytes(); }

  CLayer& base = AddPixelLayer(image, {0, 0, 16, 16}, 200);
  Teluvar::PixelLayer& layer = AddPixelLayer(image, {2, 2, 6, 6}, 10);
  LProgressScope progress;
};

// Makes random edits in four frames and remembers what each should look like. An edit is not
// captured by the test itself, so it survives only if the next switch captures the frame being
// left.
TEST_F(ActiveFrameTest, EveryFrameComesBackAsItWasLeft) {
  struct Look {
    std::vector<LayerSettings> settings;
    int32_t angle;
    std::vector<uint8_t> pixels;
  };
  // Gives the edit that moves the mask something to move.
  GiveLayerMask(layer, FlatPlane({2, 2, 5, 5}, 255));
  for (int frame = 1; frame < 4; ++frame) AppendFrame();
  // Appending copies the document's state, so all four frames start out alike.
  std::vector<Look> looks(4, {AllSettings(), 120, Pixels()});

  // A fixed seed, so that a failing step comes back on each run.
  Random random(1);
  for (int step = 0; step < 200; ++step) {
    const int32_t position = random.Byte() % 4;
    animation.SetActiveFrame(position, kSet);
    ASSERT_EQ(AllSettings(), looks[position].settings) << "step " << step;
    ASSERT_EQ(image.GetGlobalAngle(), looks[position].angle) << "step " << step;
    // Often left out, so that the frames' composites are in all states of repair.
    if (random.Bool()) {
      ASSERT_EQ(CachedComposite(image, image.GetBounds()).Bytes(), looks[position].pixels);
    }

    const GPoint place(random.Byte() % 8, random.Byte() % 8);
    const std::function<void()> edits[] = {
        [] {},
        [&] { base.SetVisible(!base.IsVisible()); },
        [&] { layer.SetOffset(place); },
        [&] { layer.SetLayerMaskOffset(place); },
        [&] { layer.SetOpacity(random.Byte()); },
        [&] {
          layer.SetEffects(random.Bool() ? WithEffectOn(EffectIndex::kDropShadow) : CLayerFX());
        },
        [&] { image.SetGlobalAngle(random.Byte()); }};
    edits[random.Byte() % std::size(edits)]();
    // Just the active frame's look is replaced; the other three must not notice the edit.
    looks[position] = {AllSettings(), image.GetGlobalAngle(), Pixels()};
  }
}

// Frame 0 keeps the layer shown, at offset 0 and with opacity 255, while the document has it
// hidden, at 3 and with opacity 9. Each flag must bring over its own aspect and no other of these
// three.
TEST_F(ActiveFrameTest, UnifiedAspectsComeFromTheDocument) {
  AppendFrame();
  layer.SetVisible(false);
  layer.MoveBy({3, 0});
  layer.SetOpacity(9);
  for (const uint32_t flags : {0, 1, 2, 4, 8, 15}) {
    layer.SetUnifyFlags(flags);
    const LayerSettings state = StateIn(0, layer);
    EXPECT_EQ(state.GetOffset().x, flags & 1 ? 3 : 0) << flags;
    EXPECT_EQ(state.GetOpacity(), flags & 2 ? 9 : 255) << flags;
    EXPECT_EQ(state.IsVisible(), !(flags & 4)) << flags;
  }
  const LayerSettings unified = layer.GetSettings();
  // The flags are still 15 from the last round, so frame 0 has nothing of its own to apply to this
  // layer.
  animation.SetActiveFrame(0, kSet);
  EXPECT_EQ(layer.GetSettings(), unified);
}

TEST_F(ActiveFrameTest, AFrameHidesALayerThatItDoesNotKnowUnlessThatIsUnified) {
  const CFrameInfo empty;
  const auto isShown = [&](LayerID id) {
    return animation.ResolveLayerState(empty, id, UnifyMode::kFrame).IsVisible();
  };
  layer.SetUnifyFlags(kUnifyVisibility);
  EXPECT_TRUE(isShown(layer.GetID()));
  EXPECT_FALSE(isShown(base.GetID()));
  // An ID that no layer has, which is the third case of ResolveLayerState.
  EXPECT_FALSE(isShown(image.NewLayerID()));
}

TEST_F(ActiveFrameTest, AddingALayerCapturesAllEditsSoFarAndNoLaterOnes) {
  layer.SetOpacity(1);
  const LayerID removed = base.GetID();
  image.RemoveLayer(base);
  const CLayer& added = AddPixelLayer(image, {0, 0, 1, 1});
  // Made with the active frame's own ID, so that the whole frames can be compared and not just
  // their states.
  const CFrameInfo expected =
      animation.MakeFrame(0, FrameDisposal::kAutomatic, animation.GetActiveFrameID());
  layer.SetOpacity(2);

  // GetActiveFrame does not capture, so the later opacity of 2 must be missing here.
  // GetActiveFrameOfSet, below, captures first and has it.
  const CFrameInfo stored = animation.GetActiveFrame();
  EXPECT_EQ(stored, expected);
  EXPECT_TRUE(stored.HasLayer(added.GetID()) && !stored.HasLayer(removed));

  const CFrameInfo captured = animation.GetActiveFrameOfSet(kSet);
  EXPECT_EQ(captured.GetLayerSettings(layer.GetID()).GetOpacity(), 2);
  // With no edit between the two calls, the second capture reuses the snapshot and its states.
  EXPECT_TRUE(animation.GetActiveFrameOfSet(kSet).SharesLayerStatesWith(captured));
}

// Were the states copied or captured whole for each layer, a file with many would take quadratic
// time to read and to apply a comp to.
TEST_F(ActiveFrameTest, WorkOnOneLayerLeavesTheStatesOfTheOthersInPlace) {
  // The address of the base layer's state, which changes if the states are copied. It is compared
  // and never followed.
  const auto placeOfState = [&] {
    return animation.GetActiveFrame().FindLayerSettings(base.GetID());
  };
  const int32_t compID = animation.NewCompState();
  const LayerSettings* const place = placeOfState();
  AddPixelLayer(image, {0, 0, 1, 1});
  EXPECT_EQ(placeOfState(), place);
  layer.SetOpacity(1);
  animation.ApplyCompToLayer(layer.GetID(), kSet, 0, compID, kEveryAspect, false);
  EXPECT_EQ(placeOfState(), place);
}

TEST_F(ActiveFrameTest, OtherFramesAreRenderedAsideAndKeptUntilSharedPixelsChange) {
  const std::vector<uint8_t> first = Pixels();
  AppendFrame();
  layer.MoveBy({8, 8});
  const std::vector<uint8_t> second = Pixels();

  EXPECT_EQ(FrameComposite(0), first);
  // There are two frames, so position 9 is pinned to the last, which is the active one.
  EXPECT_EQ(FrameComposite(9), second);
  EXPECT_EQ(Pixels(), second);
  layer.SetOpacity(30);
  // A delay does not show in the pixels, so frame 0's composite must stay valid.
  animation.SetFrameDelay(0, 5, kSet);
  EXPECT_TRUE(animation.IsFrameCompositeUpToDate(0, kSet));
  EXPECT_FALSE(animation.IsFrameCompositeUpToDate(1, kSet));
  EXPECT_EQ(FrameComposite(0), first);

  // Pixels belong to the layer and not to a frame, so this edit made in frame 1 also spoils frame
  // 0's composite.
  layer.PutTile(OwnedTile({10, 10, 11, 11}, image.GetColorSpace(), true));
  EXPECT_FALSE(animation.IsFrameCompositeUpToDate(0, kSet));

  OwnedTile thumbnail({0, 0, 4, 4}, image.GetColorSpace(), true);
  // A negative position gives the first frame. There the layer covers 2 to 6, which reaches into
  // thumbnail pixel 1, standing for 4 to 8; in frame 1 it starts at 10 and that pixel would be
  // 200.
  animation.RenderFrameWhole(-3, thumbnail, progress, kSet);
  EXPECT_EQ(ShadeAt(thumbnail, {1, 1}), (Shade{10, 255}));
  EXPECT_EQ(ShadeAt(thumbnail, {2, 2}), (Shade{200, 255}));
  // No set has the ID 77, and the thumbnail must be cleared of the earlier rendering.
  animation.RenderFrameWhole(0, thumbnail, progress, 77);
  EXPECT_EQ(ShadeAt(thumbnail, {1, 1}).transparency, 0);
}

TEST_F(ActiveFrameTest, BoundsFollowTheStateInTheFrame) {
  CLayer* member = nullptr;
  const CLayer& group = AddGroup(image, [&] {
    AddPixelLayer(image, {2, 2, 3, 5});
    AddGroup(image, [&] { member = &AddPixelLayer(image, {1, 1, 3, 3}); });
  });
  // Hidden before the frame is appended, and so hidden in both frames.
  base.SetVisible(false);
  AppendFrame();
  member->MoveBy({5, 0});

  const GRect rect = {6, 1, 7, 2};
  EXPECT_EQ(animation.GetLayerBoundsInFrame(1, member->GetID(), rect, kSet), rect);
  // The rectangle is given as the document has it now. The member lies 5 further left in frame 0,
  // so 6 to 7 becomes 1 to 2.
  EXPECT_EQ(animation.GetLayerBoundsInFrame(0, member->GetID(), rect, kSet), GRect(1, 1, 2, 2));
  // Position 2 does not exist and gives the whole image.
  EXPECT_EQ(animation.GetLayerBoundsInFrame(2, member->GetID(), rect, kSet), image.GetBounds());
  EXPECT_TRUE(animation.GetLayerBoundsInFrame(0, base.GetID(), rect, kSet).IsEmpty());
  // The union of {2, 2, 3, 5} and the nested {1, 1, 3, 3}. With the member where it is now it
  // would be {2, 1, 8, 5}.
  EXPECT_EQ(animation.GetLayerContentBoundsInFrame(group, kBoundsContent, 0, kSet),
            GRect(1, 1, 3, 5));
}

}  // namespace
}  // namespace gvf
