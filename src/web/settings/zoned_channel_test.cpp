/*
 * Checks how a zoned setting becomes a mask, from a stored channel, from the document's visible
 * content, or from both. A small scene of background, vector shape and covering pixel layer is
 * built first, and a content maker turns its visible parts into a channel that ZonedInfo then
 * combines into the caller's result. The maker can be replaced through shared state, so the
 * fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "document/fills/content_generator.h"
#include "document/fills/generated_layer.h"
#include "editing/selection/selection_channel.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "web/settings/content_channel_maker.h"
#include "web/settings/zoned_info.h"

namespace gvf {
namespace {

using Teluvar::CombineMode;

// Rectangles are left, top, right, bottom. Shape and cover overlap from x = 15 to 25, so a cut
// shape is {5, 5, 15, 20}.
constexpr GRect kCanvas{0, 0, 40, 30};
constexpr GRect kShape{5, 5, 25, 20};
constexpr GRect kCover{15, 0, 40, 30};

CLayer& AddVectorFill(CImage& image, const GRect& shape) {
  CLayer& fill = image.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), DefaultLayerName(1), true, 255, BlendMode::kNormal,
      image.NewLayerID(),
      Quellmark::MakeRef<Teluvar::SolidColorGenerator>(SharedColor(200, 10, 10))));
  // The vector mask gives the fill its outline. The returned layer belongs to the image, so the
  // reference must not outlive it.
  fill.SetVectorMask(RectanglePath(shape));
  return fill;
}

// A background, a vector shape, and a pixel layer over its right part.
std::unique_ptr<CImage> ShapeUnderCover(uint8_t coverOpacity, BlendMode coverMode) {
  auto image = std::make_unique<CImage>(kCanvas.Width(), kCanvas.Height());
  AddBackground(*image, 255);
  AddVectorFill(*image, kShape);
  // Added last, so it lies above the shape. The tests rely on this order: index 0 is the
  // background, 1 the shape and 2 the cover.
  CLayer& cover = AddPixelLayer(*image, kCover, 90);
  cover.SetOpacity(coverOpacity);
  cover.SetBlendMode(coverMode);
  return image;
}

class ZonedContent : public DocumentTest {
 protected:
  void TearDown() override { SetContentChannelMaker({}); }
};

TEST_F(ZonedContent, OpaqueNormalLayersCutTheContentOut) {
  struct Case {
    uint8_t opacity;
    BlendMode mode;
    bool cuts;
  };
  // The limit lies between the opacities 228 and 229 out of 255: from 229 up, a normal layer hides
  // what is below it. A multiply layer does not cut even at full opacity.
  for (const Case& c :
       {Case{255, BlendMode::kNormal, true}, Case{229, BlendMode::kNormal, true},
        Case{228, BlendMode::kNormal, false}, Case{255, BlendMode::kMultiply, false}}) {
    SCOPED_TRACE(testing::Message() << int{c.opacity} << " " << static_cast<int>(c.mode));
    const auto image = ShapeUnderCover(c.opacity, c.mode);
    bool made = false;
    const TiledChannel channel =
        CStandardMakeCBOChannelFromDocContent().MakeChannel(*image, false, true, made);
    EXPECT_TRUE(made);
    const GRect shown =
        c.cuts ? GRect{kShape.left, kShape.top, kCover.left, kShape.bottom} : kShape;
    EXPECT_EQ(channel.GetNonZeroBounds(), shown);
    EXPECT_TRUE(channel.IsAllOpaqueIn(shown));
    // The document itself is as it was.
    EXPECT_EQ(image->GetLayer(2).GetBlendMode(), c.mode);
    EXPECT_EQ(image->GetLayer(2).GetOpacity(), c.opacity);
    EXPECT_TRUE(image->GetLayer(0).IsVisible());
  }
}

TEST_F(ZonedContent, ContentShowsWithoutItsEffects) {
  const auto image = ShapeUnderCover(255, BlendMode::kNormal);
  CLayerFX effects;
  // If the shadow counted as content, the bounds would reach beyond the shape. The effects are
  // ignored for the mask only and must still be on the layer afterwards.
  effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
  image->GetLayer(1).SetEffects(effects);
  bool made = false;
  const TiledChannel channel =
      CStandardMakeCBOChannelFromDocContent().MakeChannel(*image, false, true, made);
  EXPECT_EQ(channel.GetNonZeroBounds(), GRect(kShape.left, kShape.top, kCover.left, kShape.bottom));
  EXPECT_TRUE(image->GetLayer(1).GetEffects().HasAnyEffect());
}

TEST_F(ZonedContent, NoContentMakesNothing) {
  CImage image(kCanvas.Width(), kCanvas.Height());
  AddBackground(image, 255);
  AddPixelLayer(image, kCover, 90);
  // A shape that is hidden is no content.
  AddVectorFill(image, kShape).SetVisible(false);
  for (const bool vectors : {false, true}) {
    // Starts as true, so the check fails unless the maker itself writes false.
    bool made = true;
    const TiledChannel channel =
        CStandardMakeCBOChannelFromDocContent().MakeChannel(image, !vectors, vectors, made);
    EXPECT_FALSE(made);
    EXPECT_TRUE(channel.IsEmpty());
  }
  // Without a flag, not even the shape is looked at.
  const auto shaped = ShapeUnderCover(255, BlendMode::kNormal);
  bool made = true;
  EXPECT_TRUE(
      CStandardMakeCBOChannelFromDocContent().MakeChannel(*shaped, false, false, made).IsEmpty());
  EXPECT_FALSE(made);
}

// The cover has an opacity of 128 here, too low to cut, so the whole shape counts as content.
TEST_F(ZonedContent, EntriesBuildTheirMaskFromChannelAndContent) {
  auto image = ShapeUnderCover(128, BlendMode::kNormal);
  ChannelInfo info;
  info.id = image->NewChannelID();
  TiledChannel stored(kCanvas, 0);
  stored.FillRect({0, 25, 40, 30}, 60);
  image->AddChannel(stored, info);
  const auto id = static_cast<int32_t>(info.id);

  // Inactive: the result is left alone, even for a subtraction.
  TiledChannel untouched({0, 0, 3, 3}, 9);
  ZonedInfo().MakeChannel(untouched, *image, CombineMode::kSubtract, 0);
  EXPECT_EQ(untouched, TiledChannel({0, 0, 3, 3}, 9));

  TiledChannel result;
  ZonedInfo(id, 0, false, false).MakeChannel(result, *image, CombineMode::kAdd, 0);
  EXPECT_EQ(result.GetBounds(), kCanvas);
  EXPECT_EQ(result.GetPixel({3, 27}), 60);
  EXPECT_EQ(result.GetPixel({3, 3}), 0);

  ZonedInfo(id, 0, false, true).MakeChannel(result, *image, CombineMode::kAdd, 2);
  EXPECT_EQ(result.GetPixel({10, 10}), 255);
  // A spread of 2 moves the left edge from 5 to 3, so x = 3 is inside and x = 2 is not.
  EXPECT_EQ(result.GetPixel({kShape.left - 2, kShape.top - 2}), 255);  // Spread by 2.
  EXPECT_EQ(result.GetPixel({kShape.left - 3, 10}), 0);
  EXPECT_EQ(result.GetPixel({3, 27}), 60);

  ZonedInfo(kNoZonedChannel, 0, false, true).MakeChannel(result, *image, CombineMode::kSubtract, 0);
  EXPECT_EQ(result.GetPixel({10, 10}), 0);
  // The subtraction uses no spread and removes only the shape from x = 5 on, which leaves the rim
  // added by the earlier spread.
  EXPECT_EQ(result.GetPixel({3, 3}), 255);

  // A channel that the document lacks fails, and the result is as it was.
  const TiledChannel before = result;
  EXPECT_EQ(FailureOf([&] {
              ZonedInfo(id + 1, 0, false, false).MakeChannel(result, *image, CombineMode::kAdd, 0);
            }),
            "BadChannelID");
  EXPECT_EQ(result, before);
}

// Marks the whole document as content.
class FullMaker final : public CMakeCBOChannelFromDocContent {
 public:
  TiledChannel MakeChannel(const CImage& image, bool, bool, bool& made) override {
    made = true;
    return TiledChannel(image.GetBounds(), 255);
  }
};

TEST_F(ZonedContent, AHostMayInstallItsOwnMaker) {
  const auto image = ShapeUnderCover(255, BlendMode::kNormal);
  TiledChannel result;
  SetContentChannelMaker(Quellmark::auto_ref<CMakeCBOChannelFromDocContent>(new FullMaker));
  ZonedInfo(kNoZonedChannel, 0, true, false).MakeChannel(result, *image, CombineMode::kAdd, 0);
  EXPECT_TRUE(result.IsAllOpaqueIn(kCanvas));

  // An empty reference brings the standard maker back, which again ends the shape at x = 15, where
  // the cover begins.
  SetContentChannelMaker({});
  ZonedInfo(kNoZonedChannel, 0, false, true).MakeChannel(result, *image, CombineMode::kAdd, 0);
  EXPECT_EQ(result.GetNonZeroBounds(), GRect(kShape.left, kShape.top, kCover.left, kShape.bottom));
}

}  // namespace
}  // namespace gvf
