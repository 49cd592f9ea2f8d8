/*
 * Checks PasteFrames in its four placements within one document, and once from one document into
 * another. The fixture gives five frames a delay and an opacity each, so Delays() and StateIn()
 * tell which source frame landed at which position. Paste() returns the positions that were
 * filled, ascending because they come from a set. Each paste can shift positions, so later calls
 * in a test count from the result of the earlier ones.
 */
#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "tests/support/animations.h"

namespace gvf {
namespace {

using Numbers = std::vector<int32_t>;

// Five frames of one document, told apart by their delays 0 to 4 and the layer's opacities.
class FramePasteTest : public AnimationTest {
 protected:
  FramePasteTest() {
    layer.SetOpacity(100);
    for (int32_t frame = 1; frame < 5; ++frame) {
      AppendFrame(frame);
      layer.SetOpacity(100 + frame);
    }
    animation.SetActiveFrame(0, kSet);
  }

  Numbers Paste(std::set<int32_t> from, std::set<int32_t> to, FramePlacement placement) {
    // The source holds a private copy, so the frames being read stay as they were while the paste
    // changes the same document. The destination has none, so the paste reaches `image` itself.
    const CImageFramesRef source(image, kSet, std::move(from), true);
    const CImageFramesRef destination(image, kSet, std::move(to), false);
    std::set<int32_t> pasted;
    animation.PasteFrames(source, destination, &pasted, placement, false, false);
    return {pasted.begin(), pasted.end()};
  }

  // A paste replaces the document's layers with copies, so they are found again by ID.
  const CLayer& Layer() const { return image.GetLayerByID(layerID); }

  // Must stay declared before layerID, which is initialised from it.
  CLayer& layer = AddPixelLayer(image, {0, 0, 8, 8});
  const LayerID layerID = layer.GetID();
};

TEST_F(FramePasteTest, ThePlacementsPutFramesWhereTheySay) {
  const int32_t oldThird = animation.GetFrame(3, kSet).GetID();
  EXPECT_EQ(Paste({0, 1}, {3}, FramePlacement::kBefore), (Numbers{3, 4}));
  EXPECT_EQ(Delays(), (Numbers{0, 1, 2, 0, 1, 3, 4}));
  EXPECT_EQ(animation.GetFrame(5, kSet).GetID(), oldThird);
  EXPECT_EQ(StateIn(4, Layer()).GetOpacity(), 101);

  EXPECT_EQ(Paste({0, 1, 2}, {1, 2}, FramePlacement::kAfter), (Numbers{3, 4, 5}));
  // Three sources meet two destinations: two land on 0 and 2, and the third becomes a new frame at
  // 3. Source position 4 has delay 1 by now, so the 0 expected below is the receiving frame's own.
  EXPECT_EQ(Paste({4, 5, 6}, {0, 2}, FramePlacement::kOnto), (Numbers{0, 2, 3}));
  // Onto keeps the receiving frames' delays.
  EXPECT_EQ(animation.GetFrameDelay(0, kSet), 0);
}

TEST_F(FramePasteTest, ReplacingDropsTheFramesLeftOver) {
  const int32_t keptID = animation.GetFrame(1, kSet).GetID();
  EXPECT_EQ(Paste({4}, {1, 2, 3}, FramePlacement::kReplace), (Numbers{1}));
  // Position 1 takes the pasted delay 4, positions 2 and 3 go, and the old last frame, also of
  // delay 4, moves up to position 2.
  EXPECT_EQ(Delays(), (Numbers{0, 4, 4}));
  EXPECT_EQ(animation.GetFrame(1, kSet).GetID(), keptID);
  EXPECT_EQ(StateIn(1, Layer()).GetOpacity(), 104);
  EXPECT_EQ(animation.CountAllFrames(), 3);
}

TEST_F(FramePasteTest, NewLayersAreMadeOnceAndHidden) {
  CImage other(16, 16);
  const int32_t before = image.GetLayerCount();
  const CImageFramesRef source(image, kSet, {1, 2}, false);
  const CImageFramesRef destination(other, kSet, {0}, false);
  animation.PasteFrames(source, destination, nullptr, FramePlacement::kAfter, false, true);
  EXPECT_EQ(other.GetLayerCount(), before);
  EXPECT_EQ(GetAnimation(other).GetFrameCount(kSet), 3);
  const CLayer& made = other.GetLayer(other.GetLayerCount() - 1);
  EXPECT_EQ(GetAnimation(other).GetLayerStateInFrame(made.GetID(), 2, kSet).GetOpacity(), 102);
  // Frame 0 was there before the paste brought the layer, so it must not start to show it.
  EXPECT_FALSE(GetAnimation(other).IsLayerVisibleInFrame(made.GetID(), 0, kSet));

  const CImageFramesRef nowhere(other, kSet, {}, false);
  EXPECT_THROW(animation.PasteFrames(source, nowhere, nullptr, FramePlacement::kOnto, false, false),
               Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
