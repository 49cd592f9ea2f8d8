/*
 * Checks that nudges and drags move layers by the expected offsets and that the composite stays
 * right meanwhile. The fixture builds a small document with a background and two overlapping noise
 * layers, and the tests move the upper one through the image editor. A drag runs through
 * BeginLayerDrag, DragLayersBy and EndLayerDrag in that order, with the same layer list
 * throughout.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "pixels/storage/tile/image_tile.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

class LayerNudgingTest : public DocumentTest {
 protected:
  LayerNudgingTest() {
    Random random(11);
    AddBackground(image, 200);
    AddNoiseLayer(image, {3, 2, 30, 20}, random);
    top = &AddNoiseLayer(image, {5, 5, 15, 12}, random);
  }

  // The largest difference between the document's composite and one made afresh without hooks.
  int LargestDifference() const {
    StScratchImageTile tracked(image.GetBounds(), image.GetColorSpace(), true);
    image.GetCompositeTile(tracked);
    const CImage copy(image);
    StScratchImageTile fresh(copy.GetBounds(), copy.GetColorSpace(), true);
    copy.CompositeTileDirect(fresh);
    int largest = 0;
    // Planes are numbered from -1, so four are compared. One index serves both tiles because the
    // copy has the document's bounds.
    for (int plane = -1; plane < 3; ++plane) {
      for (int32_t y = 0; y < image.GetBounds().Height(); ++y) {
        for (int32_t x = 0; x < image.GetBounds().Width(); ++x) {
          const ptrdiff_t at = y * tracked.GetRowBytes() + x;
          largest =
              std::max(largest, std::abs(tracked.GetPlane(plane)[at] - fresh.GetPlane(plane)[at]));
        }
      }
    }
    return largest;
  }

  CImage image{40, 30};
  // Must stay declared after image, which its initializer uses.
  ImageEditor& editor = GetImageEditor(image);
  PixelLayer* top = nullptr;
};

TEST_F(LayerNudgingTest, DirectionsAndMasksDecideTheNudge) {
  for (const auto& [direction, offset] :
       {std::pair(1, GPoint(0, -5)), std::pair(2, GPoint(5, 0)), std::pair(3, GPoint(0, 5)),
        std::pair(7, GPoint(-5, 0))}) {
    // Taken anew for each direction, so that a nudge is judged by its own step alone.
    const GPoint before = top->GetOffset();
    editor.NudgeLayer(top->GetID(), direction, 5);
    EXPECT_EQ(top->GetOffset() - before, offset) << direction;
  }
  CLayer& other = image.GetLayer(1);
  image.LinkLayers(*top, other);
  image.AddLayerMask(top->GetID(), 255, {});
  top->SetLayerMaskLinked(false);
  // While the unlinked mask is targeted, a nudge must leave the linked layer in place. Once it is
  // not, the same call has to carry that layer along.
  top->SetLayerMaskTargeted(true);
  const GPoint otherBefore = other.GetOffset();
  editor.NudgeLayer(top->GetID(), 2, 3);
  EXPECT_EQ(other.GetOffset(), otherBefore);
  top->SetLayerMaskTargeted(false);
  editor.NudgeLayer(top->GetID(), 2, 3);
  EXPECT_EQ(other.GetOffset(), otherBefore + GPoint(3, 0));
  EXPECT_EQ(FailureOf([&] { editor.NudgeLayer(999, 1, 1); }), "BadLayerID");
}

TEST_F(LayerNudgingTest, ADragMatchesARealMoveAtEveryStep) {
  const LayerList layers{top};
  editor.BeginLayerDrag(layers, TrackingMode::kLive, 255);
  for (const GPoint step : {GPoint(3, 1), GPoint(0, 0), GPoint(-7, 4), GPoint(20, 9)}) {
    editor.DragLayersBy(layers, step);
    // A difference of 1 is tolerated while the drag runs, but none after it ends.
    EXPECT_LE(LargestDifference(), 1) << step.x << "," << step.y;
  }
  editor.EndLayerDrag(layers);
  EXPECT_EQ(LargestDifference(), 0);
}

TEST_F(LayerNudgingTest, LayersWithUnlinkedMasksAreDraggedWithoutTracking) {
  image.AddLayerMask(top->GetID(), 255, {});
  top->SetLayerMaskLinked(false);
  const LayerList layers{top};
  editor.BeginLayerDrag(layers, TrackingMode::kLive, 255);
  editor.DragLayersBy(layers, {4, 4});
  EXPECT_EQ(LargestDifference(), 0);
  editor.EndLayerDrag(layers);
  // The offset starts at (0, 0) although the layer's bounds start at (5, 5), so it equals the
  // single step.
  EXPECT_EQ(top->GetOffset(), GPoint(4, 4));
}

}  // namespace
}  // namespace gvf::Teluvar
