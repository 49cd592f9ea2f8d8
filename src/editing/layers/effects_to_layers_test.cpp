#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image_limits.h"
#include "editing/image_editor.h"
#include "format/format_errors.h"
#include "foundation/progress/progress_scope.h"
#include "paths/shapes/polygon.h"
#include "pixels/routines/sample_math.h"
#include "style/effects/layer_fx.h"
#include "tests/support/document_files.h"
#include "tests/support/documents.h"
#include "tests/support/effect_layers.h"
#include "tests/support/effect_settings.h"
#include "tests/support/failures.h"
#include "tests/support/test_paths.h"

namespace gvf::Teluvar {
namespace {

class EffectsToLayersTest : public DocumentTest {
 protected:
  EffectsToLayersTest() {
    AddBackground(image, 255);
    source = &AddShapeLayer(image, Disc({30, 25}, 12));
    source->SetName(LayerName(SStringPair(UnicodeString("Disc"), "")));
    source->SetOpacity(128);
  }

  // Above the background, from the bottom: the name, and whether the layer is clipped.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t position = 1; position < image.GetLayerCount(); ++position) {
      const CLayer& layer = image.GetLayer(position);
      names.push_back(std::string(DisplayText(layer.GetName()).UTF8View()) +
                      (layer.IsClipped() ? " (clipped)" : ""));
    }
    return names;
  }

  void Convert(const CLayerFX& effects, EffectIndex which = EffectIndex::kAll) {
    source->SetEffects(effects);
    LProgressScope progress;
    editor.CreateLayersFromEffects(source->GetID(), which, progress);
  }

  CImage image{60, 50};
  ImageEditor& editor = GetImageEditor(image);
  PixelLayer* source = nullptr;
};

TEST_F(EffectsToLayersTest, PartsAreNamedAndStackedWhereTheyPaint) {
  CLayerFX effects;
  for (const EffectIndex index :
       {EffectIndex::kDropShadow, EffectIndex::kOuterGlow, EffectIndex::kInnerShadow,
        EffectIndex::kInnerGlow, EffectIndex::kSatin, EffectIndex::kColorFill}) {
    effects.SetEffectEnabled(index, true);
  }
  effects.SetInnerGlowSource(false);  // from the centre: the satin lies above the glow
  Convert(effects);
  EXPECT_EQ(Stack(),
            (std::vector<std::string>{"Disc's Drop Shadow", "Disc's Outer Glow", "Disc",
                                      "Disc's Color Fill (clipped)", "Disc's Inner Glow (clipped)",
                                      "Disc's Satin (clipped)", "Disc's Inner Shadow (clipped)"}));
  // Outer parts take the layer's opacity too; clipped ones have it through the layer.
  const CLayer& shadow = image.GetLayer(1);
  EXPECT_EQ(shadow.GetOpacity(), Mul255(128, effects.GetRep().dropShadow.opacity));
  EXPECT_EQ(shadow.GetName().GetTag(), NameTag::kEffectLayer);
  EXPECT_FALSE(source->GetEffects().HasAnyEffect());
  EXPECT_FALSE(source->GetSettings().GetBlendClipped());
}

// A name read from an older file has no text of its own: the new layers are named after its key.
TEST_F(EffectsToLayersTest, ALayerNamedOnlyByItsKeyLendsTheNewLayersThatName) {
  source->SetName(LayerName(SStringPair("Disc")));
  CLayerFX effects;
  effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
  effects.SetEffectEnabled(EffectIndex::kInnerShadow, true);
  Convert(effects);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Disc's Drop Shadow", "Disc",
                                               "Disc's Inner Shadow (clipped)"}));
}

TEST_F(EffectsToLayersTest, StrokesAndBevelsSplitByTheirStyle) {
  struct Case {
    BevelStyle bevel;
    bool withBevel;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {BevelStyle::kInnerBevel, false, {"Disc", "Disc's Centered Stroke"}},
      {BevelStyle::kPillowEmboss,
       true,
       {"Disc's Outer Stroke", "Disc's Outer Emboss Highlights", "Disc's Outer Emboss Shadows",
        "Disc", "Disc's Inner Stroke (clipped)", "Disc's Inner Emboss Highlights (clipped)",
        "Disc's Inner Emboss Shadows (clipped)"}},
      {BevelStyle::kStrokeEmboss, true, {"Disc", "Disc's Centered Stroke"}},
  };
  for (const Case& row : cases) {
    while (image.GetLayerCount() > 2) {
      image.RemoveLayer(image.GetLayer(image.GetLayerPosition(*source) == 1 ? 2 : 1));
    }
    source->SetClipped(false);
    CLayerFX effects;
    effects.SetEffectEnabled(EffectIndex::kStroke, true);
    effects.SetStrokeStyle(StrokeStyle::kCenter);
    effects.SetEffectEnabled(EffectIndex::kBevel, row.withBevel);
    effects.SetBevelStyle(row.bevel);
    Convert(effects);
    EXPECT_EQ(Stack(), row.names) << static_cast<int>(row.bevel);
    EXPECT_FALSE(source->GetEffects().HasAnyEffect());
  }
}

// Every part reads the layer's vector mask over its own reach. Made together, they draw it once
// for each reach and share its rows: the same layers, at a fraction of the scans.
TEST_F(EffectsToLayersTest, PartsMadeTogetherDrawTheVectorMaskOnceForThemAll) {
  const GVPathRef mask = PathOf(ZigzagOutline(30, VRect(8, 10, 44, 52)));
  const auto scansOf = [](const auto& work) {
    const int64_t before = GVPolygon::GetScanCount();
    work();
    return GVPolygon::GetScanCount() - before;
  };
  const auto layersOf = [](const CImage& document) {
    std::map<std::string, std::vector<uint8_t>> layers;
    for (const CLayer* layer : document.GetLayers()) {
      if (layer->GetLayerType() != LayerType::kPixel) continue;
      const ImageTileArray tiles = static_cast<const PixelLayer*>(layer)->GetTiles();
      OwnedTile pixels(tiles.GetBounds(), document.GetColorSpace(), true);
      tiles.ReadTile(pixels);
      layers[std::string(DisplayText(layer->GetName()).UTF8View())] = pixels.Bytes();
    }
    return layers;
  };
  const CLayerFX every = WithEffectOn(EffectIndex::kAll);

  source->SetVectorMask(mask);
  const int64_t together = scansOf([&] { Convert(every); });

  CImage apart(60, 50);
  AddBackground(apart, 255);
  PixelLayer& alone = AddShapeLayer(apart, Disc({30, 25}, 12));
  alone.SetName(source->GetName());
  alone.SetOpacity(128);
  alone.SetVectorMask(mask);
  int64_t separately = 0;
  for (int32_t index = 0; index <= static_cast<int32_t>(EffectIndex::kPatternFill); ++index) {
    alone.SetEffects(every);
    LProgressScope progress;
    separately += scansOf([&] {
      GetImageEditor(apart).CreateLayersFromEffects(alone.GetID(), static_cast<EffectIndex>(index),
                                                    progress);
    });
  }
  EXPECT_EQ(layersOf(image), layersOf(apart));
  EXPECT_GT(together, 0);
  EXPECT_LE(together * 3, separately) << together << " against " << separately;
}

// Each part becomes a layer, of which every frame holds a state. Where the frames would then hold
// more states than they are read with, so that a file of them would open with one frame, no part
// is made; with two frames fewer, the part is made.
TEST_F(EffectsToLayersTest, PartsThatTheFramesCouldNotBeReadWithAreRefusedBeforeAnyIsMade) {
  constexpr int32_t kLayers = 2'000;
  while (image.GetLayerCount() < kLayers) AddPixelLayer(image, {0, 0, 1, 1});
  Animation& animation = GetAnimation(image);
  // Copies of one frame share its states, so that the frames cost little to make.
  CFrameInfo copy = animation.GetFrame(0, kBaseFrameSet);
  while (animation.CountAllFrames() * int64_t{kLayers} < kMaxLayerStates) {
    copy.SetID(animation.NewFrameID());
    animation.InsertFrame(copy, kAppendFrame, kBaseFrameSet);
  }
  ASSERT_EQ(animation.CountAllFrames() * int64_t{kLayers}, kMaxLayerStates);

  const CLayerFX shadow = WithEffectOn(EffectIndex::kDropShadow);
  EXPECT_EQ(FailureOf([&] { Convert(shadow); }), "TooManyLayerStates");
  EXPECT_EQ(image.GetLayerCount(), kLayers);
  EXPECT_TRUE(source->GetEffects().IsEffectOn(EffectIndex::kDropShadow));

  animation.DeleteFrame(animation.GetFrameCount(kBaseFrameSet) - 1, kBaseFrameSet);
  animation.DeleteFrame(animation.GetFrameCount(kBaseFrameSet) - 1, kBaseFrameSet);
  Convert(shadow);
  EXPECT_EQ(image.GetLayerCount(), kLayers + 1);
  EXPECT_FALSE(source->GetEffects().IsEffectOn(EffectIndex::kDropShadow));
}

// A layered file counts its layers in 16 bits: parts that would take the document past what it can
// count are refused before any is made, as the write refuses such a document before its rows.
TEST_F(EffectsToLayersTest, PartsBeyondTheLayersThatAFileHoldsAreRefusedBeforeAnyIsMade) {
  while (image.GetLayerCount() < kMaxFileLayers) AddPixelLayer(image, {0, 0, 1, 1});
  const CLayerFX shadow = WithEffectOn(EffectIndex::kDropShadow);
  EXPECT_EQ(FailureOf([&] { Convert(shadow); }), "TooManyLayers");
  EXPECT_EQ(image.GetLayerCount(), kMaxFileLayers);
  EXPECT_TRUE(source->GetEffects().IsEffectOn(EffectIndex::kDropShadow));

  AddPixelLayer(image, {0, 0, 1, 1});
  // In words that reach the user, as the other refusals of what a file cannot hold.
  EXPECT_EQ(FailureOf([&] { WrittenDocument(image); }), "TooManyLayers");
  EXPECT_THROW(WrittenDocument(image), FileTooLargeException);
}

}  // namespace
}  // namespace gvf::Teluvar
