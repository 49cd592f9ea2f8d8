/*
 * Checks that the states stored in frames and comps follow edits to the document's layers. The
 * fixture makes a comp, appends a frame and then moves the layer, so the stored states differ from
 * the document by a known distance. Stored() reads the first frame and expects the comp to agree,
 * so one expectation covers both kinds of storage.
 */
#include <gtest/gtest.h>

#include "tests/support/animations.h"

namespace gvf {
namespace {

// The first frame and a comp have the layer 3 to the left of where the document now has it.
class LayerEditsTest : public AnimationTest {
 protected:
  LayerEditsTest() {
    AppendFrame();
    layer.MoveBy({3, 0});
  }

  // The layer's state in that frame, which the comp has to agree with.
  LayerSettings Stored() {
    const LayerSettings state = animation.GetLayerStateInFrame(id, 0, kSet);
    EXPECT_EQ(animation.GetCompLayerSettings(compID, id), state);
    return state;
  }

  CLayer& background = AddBackground(image);
  CLayer& layer = AddPixelLayer(image, {2, 2, 6, 6});
  const LayerID id = layer.GetID();
  const int32_t compID = animation.NewCompState();
};

TEST_F(LayerEditsTest, FramesGainAndLoseLayersButCompsDoNot) {
  const CLayer& hidden = image.AddLayer(NewPixelLayer(image, {0, 0, 1, 1}));
  const CLayer& kept =
      image.AddLayer(NewPixelLayer(image, {0, 0, 1, 1}), kNoPosition, {.keepVisible = true});
  // The background, the fixture's layer and the two added here.
  EXPECT_EQ(animation.GetFrame(0, kSet).GetLayerCount(), 4);
  EXPECT_FALSE(StateIn(0, hidden).IsVisible());
  EXPECT_TRUE(StateIn(0, kept).IsVisible());

  // Discards the messages from adding layers, so that the next check sees only those of the
  // removal.
  TakeMessages();
  image.RemoveLayer(layer);
  EXPECT_EQ(TakeMessages(), "3");
  EXPECT_FALSE(animation.GetFrame(0, kSet).HasLayer(id));
  EXPECT_TRUE(animation.CompStateLacksLayers(compID));
  animation.RemoveMissingLayersFromCompState(compID);
  EXPECT_FALSE(animation.CompStateLacksLayers(compID));
}

TEST_F(LayerEditsTest, StoredStatesKeepTheirDistanceWhenOriginsMove) {
  layer.SetLayerMaskOffset({1, 1});
  image.AddLayerMask(id, 255, {});
  EXPECT_EQ(Stored().GetLayerMaskOffset(), layer.GetLayerMaskOffset());

  const GPoint offsets[] = {{5, -3}};
  const GPoint none[] = {{0, 0}};
  image.NotifyTransformed(offsets, none, offsets, {&layer});
  // The stored offset was (0, 0), and the origin's shift of (5, -3) is subtracted from it.
  EXPECT_EQ(Stored().GetOffset(), GPoint(-5, 3));
  EXPECT_EQ(Stored().GetVectorMaskOffset(), GPoint(-5, 3));

  image.ReplaceLayerByID(id, NewPixelLayer(image, {5, 2, 9, 6}));
  // The new layer starts at x = 5 where the old one started at 2, so a further 3 comes off: -5 - 3
  // = -8.
  EXPECT_EQ(Stored().GetOffset(), GPoint(-8, 3));
}

TEST_F(LayerEditsTest, NormalizingMovesNothingInAnyFrame) {
  GiveLayerMask(layer, FlatPlane({5, 2, 7, 6}, 255));
  layer.SetLayerMaskOffset({1, 1});
  const auto pixelsOfFrames = [&] {
    std::vector<std::vector<uint8_t>> frames;
    for (const int32_t position : {0, 1}) {
      animation.SetActiveFrame(position, kSet);
      frames.push_back(DirectComposite(image, image.GetBounds()).Bytes());
    }
    return frames;
  };
  const auto before = pixelsOfFrames();

  animation.NormalizeLayerOrigins();
  EXPECT_EQ(layer.GetOffset(), GPoint());
  // The layer's offset went from 3 to 0, so the stored 0 becomes -3 and the distance between them
  // stays 3.
  EXPECT_EQ(Stored().GetOffset(), GPoint(-3, 0));
  EXPECT_EQ(pixelsOfFrames(), before);
  EXPECT_TRUE(image.HasBackground());
}

TEST_F(LayerEditsTest, ATransformOfTheDocumentMapsTheDistances) {
  // Only a shift leaves the effects' reference point at its place on the layer.
  EditSettings(layer, [](LayerSettings& settings) { settings.SetFXRefPoint({20, 10}); });
  image.NotifyResized(16, 16, AffineMatrix::Translation({7, 7}));
  EXPECT_EQ(Stored().GetOffset(), GPoint());
  EXPECT_EQ(Stored().GetFXRefPoint(), DoublePoint(20, 7));

  // (x, y) goes to (16 - y, 1.5 x).
  layer.SetVectorMask(RectanglePath({4, 2, 8, 6}));
  image.NotifyResized(16, 24, {0, 1.5, -1, 0, 16, 0});
  // The stored state lies (-3, 0) from the layer, which this matrix turns into (0, -4.5). Added to
  // the layer's own offset of (3, 0), that comes out as (3, -5).
  EXPECT_EQ(Stored().GetOffset(), GPoint(3, -5));
  EXPECT_EQ(Stored().GetVectorMaskOffset(), GPoint(10 + 2, 6 - 6));
  // The background never moved, so there is no distance to map.
  EXPECT_EQ(StateIn(0, background), background.GetSettings());
}

}  // namespace
}  // namespace gvf
