/*
 * Checks how tweening blends layer state between two frames. Tests start from the fixture's two
 * frames, call Tween with the attribute to blend and the number of frames to add, and read the
 * stored states back by position. The fixture drains its messages first, so later ones come from
 * the test.
 */
#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "tests/support/animations.h"

namespace gvf {
namespace {

using Numbers = std::vector<int32_t>;
using Options = Teluvar::Animation::TweenOptions;

// Two frames: the layer at (0, 0) in the first, at (10, 0) in the second.
class TweenTest : public AnimationTest {
 protected:
  TweenTest() {
    AppendFrame(7);
    // The appended frame is the active one here, so the offset of 10 lands in it and not in the
    // first.
    layer.SetOffset({10, 0});
    animation.SetActiveFrame(0, kSet);
    TakeMessages();
  }

  Numbers OffsetsX() const {
    Numbers xs;
    for (int32_t position = 0; position < animation.GetFrameCount(kSet); ++position) {
      xs.push_back(StateIn(position, layer).GetOffset().x);
    }
    return xs;
  }

  CLayer& layer = AddPixelLayer(image, {0, 0, 8, 8});
};

TEST_F(TweenTest, NeighboursGainFramesThatGlide) {
  const int32_t oldSecond = animation.GetFrame(1, kSet).GetID();
  animation.Tween(0, 1, Options{.position = true}, 3, kSet);
  EXPECT_EQ(TakeMessages(), "61");
  // Quarter steps of 10 are 2.5, 5 and 7.5, and the halves round up to 3 and 8.
  EXPECT_EQ(OffsetsX(), (Numbers{0, 3, 5, 8, 10}));
  EXPECT_EQ(animation.GetFrame(4, kSet).GetID(), oldSecond);
  EXPECT_EQ(animation.GetFrameDelay(2, kSet), animation.GetFrameDelay(0, kSet));
  EXPECT_EQ(animation.GetActiveFrameIndex(kSet), 0);
}

TEST_F(TweenTest, FromTheLastFrameItWrapsRound) {
  animation.Tween(1, 0, Options{.position = true}, 1, kSet);
  // The new frame goes behind the last one, halfway from 10 back to 0.
  EXPECT_EQ(OffsetsX(), (Numbers{0, 10, 5}));
}

TEST_F(TweenTest, FramesBetweenAreRewrittenAndTheShownOneFollows) {
  animation.Tween(1, 0, Options{.position = true}, 2, kSet);  // 0, 10, 7, 3
  animation.SetActiveFrame(2, kSet);
  TakeMessages();
  // Adding 0 frames only rewrites positions 1 and 2, in thirds of the way from 0 to 3.
  animation.Tween(0, 3, Options{.position = true}, 0, kSet);
  EXPECT_EQ(OffsetsX(), (Numbers{0, 1, 2, 3}));
  // The document shows the rewritten frame, and a capture keeps it.
  EXPECT_EQ(layer.GetOffset().x, 2);
  animation.SetActiveFrame(0, kSet);
  EXPECT_EQ(StateIn(2, layer).GetOffset().x, 2);
}

TEST_F(TweenTest, OpacityFadesInFromHidden) {
  layer.SetVisible(false);
  animation.SetActiveFrame(1, kSet);
  layer.SetVisible(true);
  layer.SetOpacity(255);
  animation.SetActiveFrame(0, kSet);
  animation.Tween(0, 1, Options{.opacity = true}, 1, kSet);
  const LayerSettings middle = StateIn(1, layer);
  EXPECT_TRUE(middle.IsVisible());
  // Hidden counts as opacity 0, and halfway to 255 is 127.5, rounded to 128.
  EXPECT_EQ(middle.GetOpacity(), 128);
}

TEST_F(TweenTest, TheLightTurnsTheShorterWay) {
  image.SetGlobalAngle(170);
  animation.CaptureActiveFrame();
  animation.SetActiveFrame(1, kSet);
  image.SetGlobalAngle(-170);
  animation.SetActiveFrame(0, kSet);
  animation.Tween(0, 1, Options{.effects = true}, 1, kSet);
  // From 170 through 180 to -170 is 20 degrees, the other way 340. The middle may be written 180
  // or -180.
  EXPECT_EQ(std::abs(animation.GetFrameGlobalAngle(1, kSet)), 180);
}

TEST_F(TweenTest, BadPositionsChangeNothing) {
  const Options options{.position = true};
  EXPECT_TRUE(animation.CanTween(0, 1, options, 0, kSet));
  EXPECT_FALSE(animation.CanTween(0, 1, Options{}, 1, kSet));
  EXPECT_FALSE(animation.CanTween(0, 1, options, -1, kSet));
  for (const auto& [from, to] : {std::pair{-1, 1}, {2, 1}, {0, 0}, {0, 5}}) {
    EXPECT_THROW(animation.Tween(from, to, options, 1, kSet), Quellmark::AssertionFailedException)
        << from << ' ' << to;
  }
  // A negative count is refused without a throw, unlike the bad positions above.
  animation.Tween(0, 1, options, -1, kSet);
  EXPECT_EQ(animation.GetFrameCount(kSet), 2);
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
}  // namespace gvf
