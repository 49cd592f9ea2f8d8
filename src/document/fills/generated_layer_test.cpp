/*
 * Tests fill layers from stored block to pixels. Many cases build a descriptor, write it as block
 * data and let the layer factory read it back, so that storing and rendering are both exercised.
 * SampleAt then checks one pixel through both render paths, the tile and the single channel. The
 * document is 100 by 20 pixels, and several expected values follow from that width or from a
 * pattern four pixels wide.
 */
#include "document/fills/generated_layer.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "foundation/progress/progress_scope.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/units.h"
#include "style/patterns/pattern_storage.h"
#include "tests/support/color_spaces.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "tests/support/layer_blocks.h"

namespace gvf::Teluvar {
namespace {

std::vector<uint8_t> Stored(const TActionValue& descriptor) {
  return WrittenBytes([&](SWriteStream& out) { WriteActionDescriptorValue(out, descriptor); });
}

Gradient BlackToWhite() { return Gradient(SharedColor(0, 0, 0), SharedColor(255, 255, 255)); }

// One row of the reds 0, 10, 20, 30.
GVPatternRef RedSteps() {
  const TestTile steps(RGBColorSpace::Instance(), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  pattern->SetTiles(ImageTileArray(steps));
  return pattern;
}

class GeneratedLayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<GeneratedLayer> Read(uint32_t key, const TActionValue& descriptor,
                                       uint8_t maskDefaultColor = 255) {
    auto layer = LayerFromBlock(image, key, Stored(descriptor), maskDefaultColor);
    // The cast to a reference throws if the block gave another class of layer, rather than
    // yielding null.
    return std::unique_ptr<GeneratedLayer>(&dynamic_cast<GeneratedLayer&>(*layer.release()));
  }

  std::unique_ptr<GeneratedLayer> Read(const LayerContentGenerator& generator,
                                       uint8_t maskDefaultColor = 255) {
    // Only the descriptor passes to the new layer, so a pattern arrives by reference, without its
    // pixels.
    return Read(generator.GetKey(), generator.GetDescriptor(), maskDefaultColor);
  }

  // A channel at (x, 0), which must be the same in a tile and on its own.
  static int SampleAt(const CLayer& layer, int32_t x, int channel = 0) {
    const GRect pixel(x, 0, x + 1, 1);
    TestTile tile(layer.GetColorSpace(), pixel, true);
    layer.GetTile(tile);
    StScratchMaskPlane plane(pixel);
    layer.ReadChannel(plane, channel);
    // Reading the channel alone must agree with the tile within 1, which leaves room for rounding
    // on the two paths.
    EXPECT_NEAR(*plane.GetBase(), tile.At(channel, 0), 1);
    return tile.At(channel, 0);
  }

  // Declared before the image, so it is constructed first and destroyed last.
  const StCoreLibrary core;
  CImage image{100, 20};
};

TEST_F(GeneratedLayerTest, DescriptorsComeBackAsReadWithTheirUnknownItems) {
  TActionDescriptor descriptor;
  // The one item is unknown to all three generators, so only the descriptor that they keep can
  // bring it back.
  descriptor.PutInteger("somethingNew", 7);
  for (const uint32_t key : {FourCC("SoCo"), FourCC("GdFl"), FourCC("PtFl")}) {
    const auto clone = Read(key, TActionValue(descriptor))->Clone();
    EXPECT_EQ(clone->GetKind(), LayerKind::kFill);
    EXPECT_EQ(clone->GetTaggedBlockKey(), key);
    EXPECT_EQ(BlockDataOf(*clone), Stored(TActionValue(descriptor)));
  }
}

TEST_F(GeneratedLayerTest, UnknownKeysAndMissingGeneratorsAreRefused) {
  // A readable descriptor is needed, because Create reads it before it looks at the key.
  ByteSource source(Stored(TActionValue(TActionDescriptor())));
  const LayerRecordView record = {.key = FourCC("NoFl")};
  EXPECT_EQ(FailureKeyOf([&] { GeneratedLayerFactory().Create(image, record, source.stream, 1); }),
            "$$$/Err/GeneratedLayer/UnknownGeneratedLayer=Unknown generated layer type.");
  EXPECT_FALSE(FindLayerTypeForBlock(FourCC("KoRr"), FourCC("SoCo")));
  EXPECT_THROW(GeneratedLayer(&image, nullptr, {}, {}, true, 255, BlendMode::kNormal, 1, nullptr),
               Quellmark::NullPointerException);
}

TEST_F(GeneratedLayerTest, ANewSolidColorIsReportedAndStoredButSparesClones) {
  struct Recorder : SListener {
    void ListenToMessage(MessageID id, void* data) override {
      if (id == kImageInvalidated) last = *static_cast<ImageInvalidation*>(data);
    }
    ImageInvalidation last;
  } recorder;
  auto& layer = static_cast<GeneratedLayer&>(
      image.AddLayer(Read(FourCC("SoCo"), TActionValue(TActionDescriptor()))));
  const auto clone = layer.Clone();
  image.AddListener(&recorder);

  layer.SetSolidColor(SharedColor(10, 20, 30));
  EXPECT_EQ(recorder.last.kind, ChangeKind::kWholeLayer);
  EXPECT_EQ(recorder.last.rect, image.GetBounds());
  // The clone is still black, with blue at 0, because the layer received a new generator; the
  // reread layer below shows that the new colour was stored.
  EXPECT_EQ(SampleAt(*clone, 5, 2), 0);

  const auto reread = LayerFromBlock(image, FourCC("SoCo"), BlockDataOf(layer));
  EXPECT_EQ(SampleAt(*reread, 5, 2), 30);
  EXPECT_EQ(SampleAt(*reread, 5, kTransparencyIndex), 255);
}

TEST_F(GeneratedLayerTest, GradientSettingsAreStoredOnlyAwayFromTheirDefaults) {
  const GradientGeneratorSettings plain = {.gradient = BlackToWhite()};
  const GradientGeneratorSettings changed = {
      BlackToWhite(), GradientStyle::kDiamond, -30, {12.5, -7}, 150 << 16, true, true, false};
  GradientGenerator reader;
  // One reader takes the changed settings first, so the plain ones come out equal only if missing
  // items are reset to their defaults.
  for (const GradientGeneratorSettings& settings : {changed, plain}) {
    reader.SetDescriptor(GradientGenerator(settings).GetDescriptor());
    EXPECT_TRUE(reader.GetSettings() == settings);
  }
  EXPECT_EQ(reader.GetDescriptor().GetDescriptor().GetCount(), 2u);

  const TActionDescriptor stored = GradientGenerator(changed).GetDescriptor().GetDescriptor();
  EXPECT_EQ(stored.GetValue("_Scl_"), TActionValue(150.0, kPercentUnit));
  EXPECT_EQ(stored.GetValue("_Angl"), TActionValue(-30.0, kAngleUnit));
  // The offset leads with its vertical part, so -7 is the horizontal one.
  EXPECT_EQ(stored.GetDescriptor("_Ofst").GetValue("_Hrzn"), TActionValue(-7.0, kPercentUnit));
}

TEST_F(GeneratedLayerTest, UnusableScalesAreMended) {
  // 1e-9 percent rounds to 0 in Fixed and so counts as no scale, while 1e30 is held at the largest
  // Fixed.
  const std::pair<double, Fixed> cases[] = {
      {0, 100 << 16}, {-50, 100 << 16}, {1e-9, 100 << 16}, {1e30, INT32_MAX}};
  for (const auto& [percent, scale] : cases) {
    TActionDescriptor descriptor;
    descriptor.PutValue(TActionValue(percent, kPercentUnit), "_Scl_");
    PatternGenerator generator;
    generator.SetDescriptor(TActionValue(descriptor));
    EXPECT_EQ(generator.GetSettings().scale, scale);
  }
}

TEST_F(GeneratedLayerTest, AnAlignedGradientSpansTheMaskAndAnyOtherTheDocument) {
  for (const bool align : {true, false}) {
    const auto layer = Read(GradientGenerator({.gradient = BlackToWhite(), .align = align}), 0);
    // The mask covers the left 50 columns and the default 0 hides the rest, so the shape is 50
    // wide: x = 50 lies at the end of the aligned gradient, but halfway along the document's 100.
    layer->SetLayerMaskChannel(TiledChannel(GRect(0, 0, 50, 20), 255), {});
    EXPECT_EQ(layer->IsAlignedWithLayer(), align);
    EXPECT_NEAR(SampleAt(*layer, 0), 0, 3);
    EXPECT_NEAR(SampleAt(*layer, 50), align ? 255 : 128, 3);
  }
}

TEST_F(GeneratedLayerTest, AGradientFillWithoutItsGradientIsBlack) {
  const auto layer = Read(GradientGenerator::kKey, TActionValue(TActionDescriptor()));
  EXPECT_EQ(SampleAt(*layer, 50), 0);
  EXPECT_EQ(SampleAt(*layer, 50, kTransparencyIndex), 255);
}

TEST_F(GeneratedLayerTest, APatternIsClearUntilTheDocumentHasIt) {
  const GVPatternRef pattern = RedSteps();
  const auto layer = Read(PatternGenerator(pattern));
  EXPECT_EQ(SampleAt(*layer, 1, kTransparencyIndex), 0);
  EXPECT_FALSE(layer->IsOpaque());

  image.GetPatternList().AddIfAbsent(pattern);
  // 6 mod 4 is 2, the step with red 20. This sample also resolves the pattern, which the IsOpaque
  // check after it depends on.
  EXPECT_EQ(SampleAt(*layer, 6), 20);
  EXPECT_TRUE(layer->IsOpaque());
}

// Every channel, as a document's writer asks for them one by one.
TEST_F(GeneratedLayerTest, APatternOfAnotherModeGivesEachChannelAsItsTilesPaintIt) {
  const TestTile steps(GrayColorSpace::Instance(),
                       std::vector<PixelBytes>{{0}, {60}, {120}, {180}});
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  pattern->SetTiles(ImageTileArray(steps));
  image.GetPatternList().AddIfAbsent(pattern);
  const auto layer = Read(PatternGenerator(pattern));
  // The gray at 6 mod 4 is 120, and a neutral gray gives the same value in red, green and blue.
  for (const int channel : {0, 1, 2}) EXPECT_EQ(SampleAt(*layer, 6, channel), 120) << channel;
  EXPECT_EQ(SampleAt(*layer, 6, kTransparencyIndex), 255);
}

TEST_F(GeneratedLayerTest, AnAlignedPatternMovesWithItsLayer) {
  const GVPatternRef pattern = RedSteps();
  image.GetPatternList().AddIfAbsent(pattern);
  for (const bool align : {true, false}) {
    const auto layer = Read(PatternGenerator(pattern, {.phase = {0, 1}, .align = align}));
    layer->MoveBy({2, 0});
    // Unaligned, x = 4 less the phase of 1 is step 3, red 30; aligned, the move by 2 is taken off
    // as well, leaving step 1, red 10.
    EXPECT_EQ(SampleAt(*layer, 4), align ? 10 : 30);
  }
}

TEST_F(GeneratedLayerTest, AGeneratorWithoutAPatternStillNamesOne) {
  // The default pattern has no pixels, so WriteFields names a white one in its place.
  const TActionValue reference =
      PatternGenerator().GetDescriptor().GetDescriptor().GetValue("_Ptrn");
  EXPECT_NE(ReadPatternReference(reference)->GetID(), kNullGuid);
}

TEST_F(GeneratedLayerTest, TheVectorMaskLimitsTheFullBoundsAndCannotMakeARasterHuge) {
  const auto layer = Read(SolidColorGenerator());
  layer->SetVectorMask(RectanglePath({10, 5, 40000, 15}));
  EXPECT_EQ(layer->GetBoundsForSettingsAll(layer->GetSettings(), 0), GRect(10, 5, 100, 15));

  ImageTileArray tiles(image.GetColorSpace());
  LProgressScope progress;
  // Rasterizing has to be refused with this error rather than go ahead with the 39990 columns of
  // the path.
  EXPECT_EQ(FailureOf([&] { layer->Rasterize(tiles, progress); }), "ImageTooLarge");
}

TEST_F(GeneratedLayerTest, OnlyTheMaskTakesPixels) {
  const auto layer = Read(SolidColorGenerator(SharedColor(10, 20, 30)));
  layer->CreateLayerMask(255, image.GetBounds());
  StScratchMaskPlane plane(GRect(0, 0, 4, 4));
  const auto maskAfterPutting = [&](int channel) {
    // ReadLayerMask overwrites the plane afterwards, so what is returned is the layer's mask and
    // not the 99 just put; refilling lets each call put the same value.
    plane.SetConstant(99);
    layer->PutChannelTile(plane, channel, ImageMode::kRGB);
    layer->ReadLayerMask(plane);
    return *plane.GetBase();
  };
  EXPECT_EQ(maskAfterPutting(0), 255);
  EXPECT_EQ(maskAfterPutting(kLayerMaskIndex), 99);
  EXPECT_EQ(SampleAt(*layer, 0), 10);
}

}  // namespace
}  // namespace gvf::Teluvar
