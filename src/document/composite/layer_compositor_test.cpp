#include "document/composite/layer_compositor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/progress/progress_scope.h"
#include "paths/model/path.h"
#include "pixels/storage/array/image_tile_array.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"
#include "tests/support/effect_settings.h"
#include "tests/support/random.h"
#include "tests/support/test_paths.h"

namespace gvf::Teluvar {
namespace {

constexpr GRect kCanvas(0, 0, 40, 30);
constexpr GPoint kInside(5, 5);
constexpr Shade kClear = {255, 0};

class LayerCompositorTest : public DocumentTest {
 protected:
  // Checks each channel on its own against the tile.
  Shade CompositeShade() {
    const OwnedTile tile = DirectComposite(image, kCanvas);
    for (int channel = kTransparencyIndex; channel < 3; ++channel) {
      const FlatPlane plane = FilledPlane(kCanvas, [&](MaskPlane& mask) {
        LayerCompositor(image.GetLayers()).CompositeChannel(mask, channel);
      });
      EXPECT_EQ(plane[kInside], SampleAt(tile, channel, kInside)) << "channel " << channel;
    }
    return ShadeAt(tile, kInside);
  }

  CImage image{kCanvas.right, kCanvas.bottom};
};

TEST_F(LayerCompositorTest, GivesTheKnownValues) {
  const auto addPair = [&](uint8_t beneath, uint8_t source, BlendMode mode) {
    AddPixelLayer(image, kCanvas, beneath, 128);
    CLayer& upper = AddPixelLayer(image, kCanvas, source);
    GiveLayerMask(upper, FlatPlane(kCanvas, 128));
    upper.SetBlendMode(mode);
  };
  addPair(0, 255, BlendMode::kNormal);
  EXPECT_EQ(CompositeShade(), Shade(170, 192));

  for (CLayer* layer : image.GetLayers()) layer->SetVisible(false);
  EXPECT_EQ(CompositeShade(), kClear);

  addPair(100, 200, BlendMode::kMultiply);
  EXPECT_EQ(CompositeShade(), Shade(126, 192));
}

TEST_F(LayerCompositorTest, CopiesASingleLayerWithItsOpacities) {
  EXPECT_EQ(CompositeShade(), kClear);

  CLayer& layer = AddPixelLayer(image, kCanvas, 40, 200);
  layer.SetOpacity(128);
  EXPECT_EQ(CompositeShade(), Shade(40, 100));
  EditSettings(layer, [](LayerSettings& settings) { settings.SetFillOpacity(51); });
  EXPECT_TRUE(LayerCompositor(image.GetLayers()).IsSingleSimpleLayer());
  EXPECT_EQ(CompositeShade(), Shade(40, 20));
  layer.SetVisible(false);
  EXPECT_EQ(CompositeShade(), kClear);
}

TEST_F(LayerCompositorTest, ClipsToTheBackgroundUnlessItIsHidden) {
  CLayer& background = AddBackground(image, 100);
  CLayer& clipped = AddPixelLayer(image, kCanvas, 200, 128);
  clipped.SetClipped(true);
  EXPECT_EQ(CompositeShade(), Shade(150, 255));
  background.SetVisible(false);
  EXPECT_EQ(CompositeShade(), kClear);
}

TEST_F(LayerCompositorTest, GivesATileWithoutTransparencyTheSameColors) {
  Random random;
  AddNoiseLayer(image, kCanvas, random);
  AddGroup(
      image, [&] { AddNoiseLayer(image, GRect(3, 4, 20, 20), random); }, BlendMode::kScreen);
  std::vector<uint8_t> colors = DirectComposite(image, kCanvas).Bytes();
  colors.resize(3 * kCanvas.Area());

  OwnedTile tile(kCanvas, image.GetColorSpace(), false);
  image.CompositeTileDirect(tile);
  EXPECT_EQ(tile.Bytes(), colors);
}

TEST_F(LayerCompositorTest, LayersThatRepeatAnIDKeepTheirOwnCoverage) {
  CLayer& lower = AddPixelLayer(image, GRect(0, 0, 2, 2));
  CLayer& upper = AddPixelLayer(image, kCanvas, 10);
  GiveLayerMask(upper, FlatPlane(kCanvas, 51));
  upper.SetID(lower.GetID());
  EXPECT_EQ(CompositeShade(), Shade(10, 51));
}

TEST_F(LayerCompositorTest, TakesTheLayersBelowALoneGroupLayerForItsMembers) {
  AddPixelLayer(image, kCanvas, 10);
  CLayer& group = image.AddLayer(NewDivider(image, SectionType::kOpenGroup));
  group.SetOpacity(51);
  EXPECT_EQ(CompositeShade(), Shade(10, 51));
  group.SetVisible(false);
  EXPECT_EQ(CompositeShade(), kClear);
}

TEST_F(LayerCompositorTest, DrawsEveryLayerAmongPlainDividersInAnyOrder) {
  constexpr std::array kTypes = {SectionType::kBoundingDivider, SectionType::kOpenGroup,
                                 SectionType::kOther, SectionType{77}};
  Random random;
  for (int round = 0; round < 300; ++round) {
    CImage odd(kCanvas.right, kCanvas.bottom);
    std::vector<GPoint> dots;
    for (int32_t x = 0; x < 10; ++x) {
      if (random.OneIn(3)) {
        dots.emplace_back(x, 0);
        AddPixelLayer(odd, GRect(0, 0, 1, 1) + dots.back());
      } else {
        odd.AddLayer(NewDivider(odd, random.Pick(kTypes))).SetClipped(random.OneIn(4));
      }
    }
    for (const GPoint dot : dots) ASSERT_EQ(ShadeAt(odd, dot), Shade(0, 255)) << "round " << round;

    // With layers hidden or clipped at random, nothing must appear where there is no layer.
    for (CLayer* layer : odd.GetLayers()) {
      layer->SetVisible(random.Bool());
      layer->SetClipped(random.Bool());
    }
    ASSERT_EQ(ShadeAt(DirectComposite(odd, kCanvas), kInside), kClear) << "round " << round;
  }
}

// Drawn for each tile, a mask scans its whole outline for each: the composite scans it once for
// each band of rows, effects and all, and it covers as the layer mask of its own drawing would.
TEST_F(LayerCompositorTest, DrawsAVectorMaskOnceForEachRowOfTiles) {
  constexpr GRect kWide(0, 0, 512, 512);
  const GVPathRef path = PathOf(ZigzagOutline(40, SwapRectAxes(kWide)));
  FlatPlane drawn(kWide);
  path->RenderBuffer(drawn.Bytes(), SwapRectAxes(kWide), drawn.RowBytes(), RectMapping(), true);
  const auto scansOf = [](const auto& work) {
    const int64_t before = GVPolygon::GetScanCount();
    work();
    return GVPolygon::GetScanCount() - before;
  };

  for (const bool withEffect : {false, true}) {
    CImage masked(kWide.right, kWide.bottom), reference(kWide.right, kWide.bottom);
    for (CImage* document : {&masked, &reference}) {
      Random random;
      AddNoiseLayer(*document, kWide, random);
      AddNoiseLayer(*document, kWide, random)
          .SetEffects(withEffect ? WithEffectOn(EffectIndex::kDropShadow) : CLayerFX());
    }
    masked.GetLayers().back()->SetVectorMask(path);
    GiveLayerMask(*reference.GetLayers().back(), drawn);

    // Each row of cells draws the rows of the body once and, with the shadow, those of its margin
    // once. Cells for effects are two rows of 384, drawn in strips of 96 and 128 rows; tile by tile
    // through the document's cache, they are four rows of 128.
    OwnedTile composite(kWide, masked.GetColorSpace(), true);
    EXPECT_EQ(scansOf([&] { masked.CompositeTileDirect(composite); }), withEffect ? 10 : 4);
    EXPECT_EQ(composite.Bytes(), DirectComposite(reference, kWide).Bytes()) << withEffect;

    ImageTileArray tiles(kWide, masked.GetColorSpace(), 255, 0, true);
    LProgressScope progress;
    EXPECT_EQ(scansOf([&] { masked.GetCompositeRect(kWide, tiles, progress); }),
              withEffect ? 8 : 4);
  }
}

TEST_F(LayerCompositorTest, FailsCleanlyInGroupsNestedTooDeep) {
  const auto nestedImage = [](int32_t depth) {
    CImage nested(kCanvas.right, kCanvas.bottom);
    for (int32_t i = 0; i < depth; ++i)
      nested.AddLayer(NewDivider(nested, SectionType::kBoundingDivider));
    AddPixelLayer(nested, kCanvas, 10);
    for (int32_t i = 0; i < depth; ++i)
      nested.AddLayer(NewDivider(nested, SectionType::kOpenGroup));
    return nested;
  };
  const size_t freeScratch = GetScratchMem().FreeArenaSpace();

  EXPECT_EQ(ShadeAt(nestedImage(LayerCompositor::kMaxNesting), kInside), Shade(10, 255));
  EXPECT_THROW(CachedComposite(nestedImage(LayerCompositor::kMaxNesting + 1), kCanvas),
               Quellmark::OperationFailedException);
  EXPECT_THROW(CachedComposite(nestedImage(5000), kCanvas), Quellmark::OperationFailedException);
  // The nesting is measured before anything is drawn, so groups too deep are refused also where
  // they would show nothing.
  CImage hidden = nestedImage(LayerCompositor::kMaxNesting + 1);
  hidden.GetLayer(hidden.GetLayerCount() - 1).SetVisible(false);
  EXPECT_THROW(CachedComposite(hidden, kCanvas), Quellmark::OperationFailedException);
  EXPECT_EQ(GetScratchMem().FreeArenaSpace(), freeScratch);
}

// What is measured of the nesting before the drawing bounds the depth to which the drawing goes,
// however the dividers fall: a stack measured within the limit is drawn.
TEST_F(LayerCompositorTest, MeasuresTheNestingThatItDraws) {
  constexpr int32_t kLimit = LayerCompositor::kMaxNesting;
  const struct {
    std::vector<SectionType> stack;
    int32_t deepest;
  } kCases[] = {
      {{}, 0},
      {{SectionType::kBoundingDivider, SectionType::kOpenGroup}, 1},
      {{SectionType::kOpenGroup, SectionType::kClosedGroup, SectionType::kBoundingDivider}, 1},
      {{SectionType::kBoundingDivider, SectionType::kBoundingDivider, SectionType::kOther,
        SectionType::kClosedGroup},
       2},
      {{SectionType::kBoundingDivider, SectionType::kOpenGroup, SectionType::kBoundingDivider,
        SectionType::kOpenGroup},
       1},
      // A divider that is no group layer closes a group too, and one left open holds the rest.
      {{SectionType::kBoundingDivider, SectionType::kOther, SectionType::kBoundingDivider,
        SectionType::kBoundingDivider},
       2},
  };
  for (const auto& [stack, deepest] : kCases) {
    CImage odd(kCanvas.right, kCanvas.bottom);
    for (const SectionType type : stack) odd.AddLayer(NewDivider(odd, type));
    EXPECT_EQ(LayerSurvey::DeepestNesting(odd.GetLayers()), deepest) << stack.size();
  }

  Random random;
  int32_t drawnCount = 0;
  for (int round = 0; round < 30; ++round) {
    CImage odd(kCanvas.right, kCanvas.bottom);
    AddPixelLayer(odd, kCanvas, 10);
    // About one in eight is closed at once, so that the deepest lies on either side of the limit.
    const int32_t openers = random.Int(kLimit + kLimit / 8 - 8, kLimit + kLimit / 8 + 8);
    for (int32_t level = 0; level < openers; ++level) {
      odd.AddLayer(NewDivider(odd, SectionType::kBoundingDivider));
      if (random.OneIn(8)) odd.AddLayer(NewDivider(odd, SectionType::kOpenGroup));
      if (random.OneIn(8)) AddPixelLayer(odd, kCanvas, 20);
    }
    AddPixelLayer(odd, kCanvas, 30);
    for (int32_t level = 0; level < openers; ++level) {
      odd.AddLayer(NewDivider(odd, SectionType::kOpenGroup)).SetClipped(random.OneIn(6));
    }
    const bool drawn = LayerSurvey::DeepestNesting(odd.GetLayers()) <= kLimit;
    drawnCount += drawn;
    if (drawn) {
      EXPECT_EQ(ShadeAt(DirectComposite(odd, kCanvas), kInside), Shade(30, 255))
          << "round " << round;
    } else {
      EXPECT_THROW(DirectComposite(odd, kCanvas), Quellmark::OperationFailedException);
    }
  }
  EXPECT_GT(drawnCount, 5);
  EXPECT_LT(drawnCount, 25);
}

}  // namespace
}  // namespace gvf::Teluvar
