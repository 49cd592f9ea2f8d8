/*
 * Checks compositing in which a filter, rather than the layers' own visibility, chooses what is
 * seen. The fixture builds one small document, and its Composite helper runs the compositor into
 * the shared tiles, then compares the document with a copy taken beforehand. The tests read the
 * tiles' bounds and single pixels, so a second run within a test replaces what the first one left
 * to look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "document/composite/layer_compositor.h"
#include "document/image/layer_filter.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/canceller.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

struct Choice final : CLayerFilterProc {
  Choice(std::vector<const CLayer*> layers, bool flatten = false)
      : layers(std::move(layers)), flatten(flatten) {}

  bool Matches(const CLayer& layer, int32_t) const override {
    // Layers are matched by address, so a choice has to name the layers of the very image that is
    // composited; an equal layer of a copy doesn't match.
    return std::count(layers.begin(), layers.end(), &layer) > 0;
  }
  bool NeutralizesGroups() const override { return flatten; }

  std::vector<const CLayer*> layers;
  bool flatten;
};

// A layer that hangs over the left edge, in a faint and masked group, over a background.
class VisibilityOverrideTest : public DocumentTest {
 protected:
  static constexpr GRect kMember = {-10, 5, 30, 25};

  VisibilityOverrideTest() {
    AddBackground(image, 200);
    group = &AddGroup(image, [&] { member = &AddPixelLayer(image, kMember, 10); });
    // 51 of 255 is one fifth: the member's 10 over the background's 200 gives (10 * 51 + 200 *
    // 204) / 255 = 162.
    group->SetOpacity(51);
    // The mask ends at x = 20 and the member at x = 30, so a point at x = 25 tells whether the
    // mask acts.
    GiveLayerMask(*group, FlatPlane(GRect(0, 0, 20, 40), 255));
  }

  // Also checks that the document is left as it was, and that nobody hears of it.
  void Composite(const Choice& choice, const GRect& limit = {}, bool useFilter = true) {
    const CImage before = image;
    Canceller listener;
    image.AddListener(&listener);
    try {
      LayerCompositor(image.GetLayers())
          .CompositeWithVisibility(choice, tiles, limit, useFilter, progress);
    } catch (const CancelException&) {
      wasCancelled = true;
    }
    // Read before the composites below are asked for, so that only the run itself is counted.
    // These checks also follow a cancelled run.
    EXPECT_EQ(listener.heard, 0);
    for (int32_t i = 0; i < image.GetLayerCount(); ++i) {
      EXPECT_TRUE(image.GetLayer(i).GetSettings() == before.GetLayer(i).GetSettings()) << i;
    }
    EXPECT_EQ(CachedComposite(image, image.GetBounds()).Bytes(),
              DirectComposite(before, image.GetBounds()).Bytes());
  }

  Shade ResultAt(GPoint point) const {
    return {tiles.ChannelAt(0).GetPixel(point),
            tiles.ChannelAt(kTransparencyIndex).GetPixel(point)};
  }

  CImage image{50, 40};
  CLayer* group = nullptr;
  CLayer* member = nullptr;
  // Has to come after `image`, whose color space it is initialized with.
  ImageTileArray tiles{image.GetColorSpace()};
  LProgressScope progress;
  bool wasCancelled = false;
};

TEST_F(VisibilityOverrideTest, OnlyAChosenGroupActsOnItsMembers) {
  Composite({{member, group}});
  EXPECT_EQ(tiles.GetBounds(), kMember);
  EXPECT_EQ(ResultAt({10, 10}), Shade(10, 51));
  EXPECT_EQ(ResultAt({25, 10}), Shade(255, 0));

  Composite({{member, group}, /*flatten=*/true});
  EXPECT_EQ(ResultAt({25, 10}), Shade(10, 255));

  // A hidden group that isn't chosen withholds nothing: its member shows at full strength, even
  // beyond the mask.
  group->SetVisible(false);
  Composite({{member}}, GRect(20, 0, 90, 90));
  EXPECT_EQ(tiles.GetBounds(), GRect(20, 5, 30, 25));
  EXPECT_EQ(ResultAt({25, 10}), Shade(10, 255));
}

TEST_F(VisibilityOverrideTest, KeepsPixelsBeyondTheDocument) {
  const CLayer& loose = AddPixelLayer(image, GRect(40, 30, 60, 50), 70);
  Composite({{&loose, member}});
  EXPECT_EQ(ResultAt({55, 45}), Shade(70, 255));
  EXPECT_EQ(ResultAt({-5, 10}), Shade(10, 255));
}

TEST_F(VisibilityOverrideTest, ChoosesTheArea) {
  Composite({{}}, {}, /*useFilter=*/false);
  EXPECT_EQ(tiles.GetBounds(), image.GetBounds());
  EXPECT_EQ(ResultAt({10, 10}), Shade(162, 255));

  Composite({{}}, GRect(5, 5, 90, 90));
  EXPECT_EQ(tiles.GetBounds(), GRect(5, 5, 50, 40));
  EXPECT_TRUE(tiles.IsTransparentIn(tiles.GetBounds()));

  // The member ends at x = 30 and the limit starts at 35. With nothing in common, the result is a
  // single pixel at the origin, not an empty area.
  Composite({{member}}, GRect(35, 0, 40, 40));
  EXPECT_EQ(tiles.GetBounds(), GRect(0, 0, 1, 1));

  const LayerList none;
  EXPECT_THROW(LayerCompositor(none).CompositeWithVisibility(Choice({}), tiles, {}, true, progress),
               Quellmark::AssertionFailedException);
}

TEST_F(VisibilityOverrideTest, RestoresTheLayersAfterACancel) {
  Canceller canceller;
  progress.AddListener(&canceller);
  Composite({{member}});
  EXPECT_TRUE(wasCancelled);
}

}  // namespace
}  // namespace gvf::Teluvar
