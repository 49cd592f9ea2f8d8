// The effects as the compositor draws them, and as parts and coverage.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "document/composite/layer_compositor.h"
#include "effects/effect_coverage.h"
#include "effects/effect_parts.h"
#include "effects/stroke_paint.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "tests/support/effect_layers.h"

namespace gvf {
namespace {

using enum EffectIndex;
using Teluvar::ImageTileArray;

// Starts from the default settings, so a test sees the defaults of everything it does not set
// itself.
CLayerFX WithEffectsOn(std::initializer_list<EffectIndex> indexes) {
  CLayerFX effects;
  for (const EffectIndex index : indexes) effects.SetEffectEnabled(index, true);
  return effects;
}

// The default piece is larger than any image here and draws it at once; a smaller one composites
// piece by piece into the same pixels, which is how the tests look for seams.
OwnedTile Composite(const CImage& image, GPoint tileSize = {1000, 1000}) {
  OwnedTile whole(image.GetBounds(), image.GetColorSpace(), true);
  for (const GRect& rect : RectTileIterator(image.GetBounds(), tileSize.x, tileSize.y)) {
    Teluvar::ImageTile tile(whole, rect);
    Teluvar::LayerCompositor(image.GetLayers()).CompositeTile(tile);
  }
  return whole;
}

// On white, in a document of 100 by 100.
OwnedTile CompositeOfDisc(const CLayerFX& effects, uint8_t fillOpacity = 255) {
  // The disc reaches from 20 to 80 on both axes, which the sampled points of the tests rely on. A
  // fill opacity of 0 clears the layer's own pixels but not its shadow.
  CImage image(100, 100);
  AddBackground(image);
  EditSettings(AddShapeLayer(image, Disc({50, 50}, 30), effects),
               [&](LayerSettings& settings) { settings.SetFillOpacity(fillOpacity); });
  return Composite(image);
}

int LargestDifference(const OwnedTile& a, const OwnedTile& b) {
  int largest = 0;
  // Goes by the length of the first, so both tiles must have the same bounds and colour space.
  for (size_t i = 0; i < a.Bytes().size(); ++i) {
    largest = std::max(largest, std::abs(a.Bytes()[i] - b.Bytes()[i]));
  }
  return largest;
}

class LayerEffects : public DocumentTest {
 protected:
  LProgressScope progress;
};

CLayerFX RichEffects() {
  CLayerFX effects = WithEffectsOn({kDropShadow, kOuterGlow, kBevel, kSatin});
  effects.SetDropShadowBlur(21);
  effects.SetOuterGlowBlur(13);
  effects.SetOuterGlowNoise(90);
  // Pillow emboss works on both sides of the edge, so the inside and the outside half are both
  // drawn.
  effects.SetBevelStyle(BevelStyle::kPillowEmboss);
  effects.SetBevelBlur(12);
  effects.SetBevelUseTexture(true);
  effects.SetBevelPattern(CheckerPattern());
  effects.SetBevelScale(170);
  return effects;
}

// The same with every smoothing, the distance maps and a stroke.
CLayerFX RicherEffects() {
  CLayerFX effects = RichEffects();
  for (const EffectIndex index : {kStroke, kInnerShadow, kInnerGlow}) {
    effects.SetEffectEnabled(index, true);
  }
  LayerFXRep& rep = effects.MakeUnique();
  rep.dropShadow.antiAlias = rep.outerGlow.antiAlias = rep.satin.antiAlias = true;
  rep.bevel.useShape = rep.bevel.antiAlias = rep.bevel.antialiasGloss = true;
  rep.dropShadow.chokeMatte = rep.innerGlow.chokeMatte = LongToFixed(40);
  rep.dropShadow.transferSpec = rep.bevel.mappingShape = Contour(3);
  rep.outerGlow.glowTechnique = rep.bevel.bevelTechnique = MatteTechnique::kPrecise;
  rep.outerGlow.gradient = TwoColorGradient(200);
  rep.outerGlow.shadingNoise = 60;
  // An odd size, which the centred stroke below cannot split into equal whole pixels.
  rep.bevel.softness = rep.stroke.size = LongToFixed(5);
  rep.stroke.style = StrokeStyle::kCenter;
  rep.stroke.paintType = StrokePaintType::kGradient;
  return effects;
}

TEST_F(LayerEffects, LeaveNoSeamsAndStayWithinTheirBounds) {
  for (const CLayerFX& effects : {RichEffects(), RicherEffects()}) {
    CImage image(800, 600);
    AddBackground(image, 200);
    const CLayer& layer = AddShapeLayer(image, Blobs({50, 50, 750, 550}, 45), effects);
    // Neither 97 nor 131 divides the image evenly, so the pieces cut through the shapes and blurs
    // at varying places. Even a difference of 1 means that a pixel depends on the piece it was
    // drawn in.
    EXPECT_EQ(LargestDifference(Composite(image), Composite(image, {97, 131})), 0);

    // The compositor keeps to the bounds by itself, so the coverage shows the true reach.
    GRect bounds = layer.GetBounds();
    effects.AddOuterEffectBounds(bounds, image.GetGlobalAngle());
    TiledChannel coverage(image.GetBounds(), 0);
    AddEffectsCoverage(layer, coverage, 0, progress);
    EXPECT_TRUE(bounds.Contains(coverage.GetNonZeroBounds()));
    // Keeps the check above from passing on coverage that is empty or too small: the effects have
    // to reach at least 5 pixels past the content.
    EXPECT_TRUE(coverage.GetNonZeroBounds().Contains(layer.GetContentBounds().GrownBy(5)));
    EXPECT_EQ(progress.GetProgress(), 1);
    // Both rounds use the fixture's scope, which would otherwise still stand at 1.
    progress.SetProgress(0);
  }
}

TEST_F(LayerEffects, FollowTheMasksBeyondPixelsThatDoNotShapeTheLayer) {
  for (const bool byPath : {false, true}) {
    CImage image(100, 100);
    AddBackground(image);
    CLayer& layer =
        AddShapeLayer(image, Disc({50, 50}, 10), WithEffectsOn({kDropShadow, kColorFill}));
    // From here on the pixels no longer shape the layer, so the fill covers whatever the masks let
    // through, not just the disc.
    EditSettings(layer,
                 [](LayerSettings& settings) { settings.SetTransparencyShapesLayer(false); });
    if (byPath) {
      layer.SetVectorMask(RectanglePath({5, 5, 90, 90}));
    } else {
      // Zero to the left of x = 5 and 255 elsewhere, the same left edge that the path gives.
      GiveLayerMask(layer, FlatPlane({-50, 0, 5, 100}, 0), 255);
    }

    const OwnedTile whole = Composite(image);
    EXPECT_EQ(LargestDifference(whole, Composite(image, {19, 13})), 0) << byPath;
    // Far from the disc, which begins at 40, yet painted by the fill; {1, 10} lies beyond the
    // mask's edge and stays white.
    EXPECT_EQ(SampleAt(whole, 1, {10, 10}), 0) << byPath;
    EXPECT_EQ(SampleAt(whole, 1, {1, 10}), 255) << byPath;
  }
}

TEST_F(LayerEffects, RoundTheirSpreadEachInItsOwnOrder) {
  // 29% of 50 is 14.5, or just under it when the percentage becomes a fraction first.
  const auto reachOf = [](EffectIndex index) {
    CLayerFX effects = WithEffectOn(index);
    LayerFXRep& rep = effects.MakeUnique();
    rep.dropShadow.blur = rep.outerGlow.blur = LongToFixed(50);
    rep.dropShadow.chokeMatte = rep.outerGlow.chokeMatte = LongToFixed(29);
    rep.dropShadow.distance = 0;
    rep.dropShadow.blendMode = rep.outerGlow.blendMode = BlendMode::kNormal;
    rep.dropShadow.opacity = rep.outerGlow.opacity = 255;
    rep.outerGlow.inputRange = 255;
    CImage image(200, 1);
    // The layer's right edge is at x = 100, and it extends far past the image on the other sides,
    // so only this edge shapes the row.
    AddShapeLayer(image, FlatPlane({-100, -100, 100, 100}, 255), effects);
    const OwnedTile result = Composite(image);
    // Counts the pixels past the edge that are more than half covered, half being the middle of
    // the blurred edge.
    int x = 100;
    while (SampleAt(result, kTransparencyIndex, {x, 0}) > 127) ++x;
    return x - 100;
  };
  // PaintDropShadow rounds with kPercentFirst and PaintGlow with kProductFirst; one order for both
  // would make these two equal.
  EXPECT_EQ(reachOf(kDropShadow), 14);
  EXPECT_EQ(reachOf(kOuterGlow), 15);
}

TEST_F(LayerEffects, DrawAGradientWithoutStopsAsBlack) {
  const auto paintedWith = [](const Teluvar::Gradient& gradient) {
    CLayerFX effects = WithEffectsOn({kOuterGlow, kInnerGlow, kStroke, kGradientFill});
    LayerFXRep& rep = effects.MakeUnique();
    rep.outerGlow.gradient = rep.innerGlow.gradient = gradient;
    rep.stroke.gradient = rep.gradientFill.gradient = gradient;
    rep.stroke.paintType = StrokePaintType::kGradient;
    rep.stroke.gradientType = Teluvar::GradientStyle::kShapeBurst;
    return CompositeOfDisc(effects);
  };
  const SharedColor black(0, 0, 0);
  // The empty gradient must give the same bytes as one that runs from black to black, in all four
  // effects at once.
  EXPECT_EQ(LargestDifference(paintedWith({}), paintedWith({black, black})), 0);
}

TEST_F(LayerEffects, AreHiddenByTheMasterSwitchAndByTheDocument) {
  const OwnedTile plain = CompositeOfDisc({});
  CLayerFX effects = RicherEffects();
  CImage image(100, 100);
  AddBackground(image);
  const CLayer& layer = AddShapeLayer(image, Disc({50, 50}, 30), effects);
  // The layer's own settings stay on; only the document hides them. The coverage has to honour
  // that as well, not just the compositor.
  image.SetEffectsVisible(false);
  EXPECT_EQ(LargestDifference(Composite(image), plain), 0);
  TiledChannel coverage(image.GetBounds(), 0);
  AddEffectsCoverage(layer, coverage, 0, progress);
  EXPECT_TRUE(coverage.GetNonZeroBounds().IsEmpty());

  effects.SetMasterSwitch(false);
  EXPECT_EQ(LargestDifference(CompositeOfDisc(effects), plain), 0);
}

TEST_F(LayerEffects, AClearLayerConcealsItsShadowOnlyIfAskedTo) {
  CLayerFX effects = WithEffectOn(kDropShadow);
  for (const bool conceals : {true, false}) {
    effects.SetDropShadowLayerConceals(conceals);
    const OwnedTile result = CompositeOfDisc(effects, 0);
    // Where it is not concealed, the shadow takes 191 from the white of the background and leaves
    // 64.
    EXPECT_EQ(SampleAt(result, 0, {50, 50}), conceals ? 255 : 255 - 191);
    // About 31 pixels from the centre and so just outside the disc, where the shadow shows in both
    // cases.
    EXPECT_LT(SampleAt(result, 0, {66, 77}), 128);
  }
}

TEST_F(LayerEffects, SatinLiesUnderAGlowFromTheEdgeAndOverOneFromTheCentre) {
  CLayerFX effects = WithEffectsOn({kSatin, kInnerGlow});
  LayerFXRep& rep = effects.MakeUnique();
  rep.satin.blendMode = rep.innerGlow.blendMode = BlendMode::kNormal;
  rep.satin.opacity = rep.innerGlow.opacity = 255;
  rep.satin.distance = 0;  // Inverted, that covers everything in black.
  // Just inside the top of the disc, where the edge glow brightens the black satin; painted in the
  // other order, the satin would leave 0 here.
  EXPECT_GT(SampleAt(CompositeOfDisc(effects), 0, {50, 21}), 100);
  effects.SetInnerGlowSource(false);
  EXPECT_EQ(SampleAt(CompositeOfDisc(effects), 0, {50, 50}), 0);
  effects.SetEffectEnabled(kSatin, false);
  // Shows that the 0 before came from the satin lying over the glow, and not from a missing glow.
  EXPECT_EQ(SampleAt(CompositeOfDisc(effects), 0, {50, 50}), 255);
}

TEST_F(LayerEffects, EachBevelStyleLightsItsOwnSidesOfTheEdge) {
  const struct {
    BevelStyle style;
    bool isTurned;
    int outside, inside;  // Above and below the top edge: brighter, unchanged or darker.
  } kCases[] = {
      {BevelStyle::kOuterBevel, false, 1, 0},    {BevelStyle::kInnerBevel, false, 0, 1},
      {BevelStyle::kInnerBevel, true, 0, -1},    {BevelStyle::kEmboss, false, 1, 1},
      {BevelStyle::kPillowEmboss, false, -1, 1}, {BevelStyle::kPillowEmboss, true, 1, -1},
      {BevelStyle::kStrokeEmboss, false, 0, 0},
  };
  // Stroke emboss is expected to change nothing here, as no stroke is on.
  for (const auto& [style, isTurned, outside, inside] : kCases) {
    CLayerFX effects = WithEffectOn(kBevel);
    effects.SetBevelStyle(style);
    effects.SetBevelDirection(isTurned);
    effects.SetBevelBlur(10);
    CImage image(60, 60);
    // Light from straight above: the top edge faces it, so a raised side gets brighter and a
    // turned one darker.
    image.SetGlobalAngle(90);
    AddBackground(image, 128);
    AddShapeLayer(image, FlatPlane({10, 10, 50, 50}, 255), effects);
    const OwnedTile result = Composite(image);
    // The edge is at y = 10, so y = 8 lies outside the shape and y = 11 inside. Shape and
    // background are both 128, so any other value comes from the bevel.
    EXPECT_EQ(SignOf(SampleAt(result, 0, {30, 8}) - 128), outside) << int(style);
    EXPECT_EQ(SignOf(SampleAt(result, 0, {30, 11}) - 128), inside) << int(style);
  }
}

enum Place { kBelow, kClipped, kAbove };

// An effect, and where the layers made of its parts go.
struct PartsCase {
  EffectIndex index;
  Place place;
  std::vector<EffectPart> parts;
  void (*change)(LayerFXRep&) = [](LayerFXRep&) {};
};

// Names such as kDropShadow exist in both enums; in here the plain ones mean EffectPart, so
// EffectIndex is written out where they clash.
std::vector<PartsCase> PartsCases() {
  using enum EffectPart;
  using Rep = LayerFXRep;
  return {
      {EffectIndex::kDropShadow, kBelow, {EffectPart::kDropShadow}},
      {EffectIndex::kInnerShadow, kClipped, {EffectPart::kInnerShadow}},
      {EffectIndex::kOuterGlow, kBelow, {EffectPart::kOuterGlow}},
      {EffectIndex::kOuterGlow,
       kBelow,
       {EffectPart::kOuterGlow},
       [](Rep& rep) { rep.outerGlow.gradient = TwoColorGradient(200); }},
      {EffectIndex::kInnerGlow, kClipped, {EffectPart::kInnerGlow}},
      {EffectIndex::kSatin, kClipped, {EffectPart::kSatin}},
      {EffectIndex::kColorFill, kClipped, {EffectPart::kColorFill}},
      {EffectIndex::kGradientFill,
       kClipped,
       {EffectPart::kGradientFill},
       [](Rep& rep) { rep.gradientFill.dither = false; }},
      {EffectIndex::kPatternFill, kClipped, {EffectPart::kPatternFill}},
      {kBevel, kClipped, {kInnerBevelHighlights, kInnerBevelShadows}},
      {kBevel,
       kBelow,
       {kOuterBevelHighlights, kOuterBevelShadows},
       [](Rep& rep) { rep.bevel.bevelStyle = BevelStyle::kOuterBevel; }},
      {kBevel,
       kAbove,
       {kEmbossHighlights, kEmbossShadows},
       [](Rep& rep) { rep.bevel.bevelStyle = BevelStyle::kEmboss; }},
      {kStroke, kClipped, {kInnerStroke}},
      {kStroke,
       kClipped,
       {kInnerStroke},
       [](Rep& rep) { rep.stroke.paintType = StrokePaintType::kPattern; }},
      {kStroke,
       kBelow,
       {kOuterStroke},
       [](Rep& rep) {  // the emboss shades the stroke and reaches no further
         rep.stroke.style = StrokeStyle::kOutside;
         rep.bevel.state = EffectState::kOn;
         rep.bevel.bevelStyle = BevelStyle::kStrokeEmboss;
         rep.bevel.blur = LongToFixed(10);
       }},
      {kStroke,
       kBelow,
       {kOuterStroke},
       [](Rep& rep) {
         rep.stroke.style = StrokeStyle::kOutside;
         rep.stroke.paintType = StrokePaintType::kGradient;
       }},
      {kStroke,
       kAbove,
       {kCenteredStroke},
       [](Rep& rep) {
         rep.stroke.style = StrokeStyle::kCenter;
         rep.stroke.paintType = StrokePaintType::kGradient;
         rep.stroke.gradientType = Teluvar::GradientStyle::kShapeBurst;
       }},
  };
}

TEST_F(LayerEffects, PartsStackedAsLayersLookLikeTheEffects) {
  const std::vector<PartsCase> cases = PartsCases();
  FlatPlane shape({20, 20, 80, 70}, 255);
  // The notch in the top edge gives the shape inward corners besides its outward ones.
  shape.Fill({40, 20, 55, 45}, 0);
  for (const PartsCase& test : cases) {
    CLayerFX effects = WithEffectOn(test.index);
    LayerFXRep& rep = effects.MakeUnique();
    rep.patternFill.pattern = rep.stroke.pattern = CheckerPattern();
    rep.stroke.size = LongToFixed(6);
    test.change(rep);

    CImage drawn(100, 90), stacked(100, 90);
    AddBackground(drawn, 90);
    const CLayer& source = AddShapeLayer(drawn, shape, effects);
    AddBackground(stacked, 90);
    // The order makes the place: parts that go below come before the shape, and the others after
    // it. A clipped part shows only where the shape has coverage.
    if (test.place != kBelow) AddShapeLayer(stacked, shape);
    for (const EffectPart part : test.parts) {
      ImageTileArray tiles(drawn.GetColorSpace());
      const EffectPartPaint paint = RenderEffectPart(source, part, tiles, progress);
      Teluvar::PixelLayer& layer = AddPixelLayer(stacked, tiles.GetBounds());
      layer.SetTiles(tiles);
      // The part's blend mode and opacity come back in the paint, so the layer has to take them
      // over for the stack to blend like the effect.
      layer.SetBlendMode(paint.blendMode);
      layer.SetOpacity(paint.opacity);
      layer.SetClipped(test.place == kClipped);
    }
    if (test.place == kBelow) AddShapeLayer(stacked, shape);

    const OwnedTile expected = Composite(drawn);
    // One step is left for rounding, as the stack blends by another route.
    EXPECT_LE(LargestDifference(Composite(stacked), expected), 1)
        << "case " << &test - cases.data();
    drawn.SetEffectsVisible(false);
    // Hiding the effect must make a clear difference, or the match above would say nothing.
    EXPECT_GT(LargestDifference(Composite(drawn), expected), 30) << "case " << &test - cases.data();
  }
}

// The composite draws a single-colour glow without its shading noise; as a layer it keeps it.
TEST_F(LayerEffects, ASingleColorGlowMadeIntoALayerKeepsItsJitter) {
  const auto coverage = [&](int32_t shadingNoise) {
    CLayerFX effects = WithEffectsOn({kOuterGlow});
    LayerFXRep& rep = effects.MakeUnique();
    rep.outerGlow.blur = LongToFixed(8);
    rep.outerGlow.shadingNoise = shadingNoise;
    CImage image(100, 100);
    CLayer& layer = AddShapeLayer(image, Disc({50, 50}, 30), effects);
    ImageTileArray tiles(image.GetColorSpace());
    RenderEffectPart(layer, EffectPart::kOuterGlow, tiles, progress);
    std::vector<uint8_t> levels;
    const GRect bounds = tiles.GetBounds();
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
      for (int32_t x = bounds.left; x < bounds.right; ++x) {
        // Goes row by row over the tiles' own bounds, so jitter that changed the extent of the
        // glow could show up as a list of another length.
        levels.push_back(tiles.ChannelAt(kTransparencyIndex).GetPixel({x, y}));
      }
    }
    return levels;
  };
  const std::vector<uint8_t> steady = coverage(0);
  const std::vector<uint8_t> jittered = coverage(60);
  ASSERT_EQ(steady.size(), jittered.size());
  EXPECT_NE(steady, jittered);
}

TEST_F(LayerEffects, AnExtractedStrokeIsOpaqueAndCarriesItsEmboss) {
  CLayerFX effects = WithEffectOn(kStroke);
  effects.SetStrokeSize(8);
  effects.SetStrokeStyle(StrokeStyle::kOutside);
  effects.SetStrokeColor(SharedColor(128, 128, 128));
  CImage image(100, 100);
  CLayer& layer = AddShapeLayer(image, FlatPlane({30, 30, 70, 70}, 255), effects);
  ImageTileArray tiles(image.GetColorSpace());
  RenderEffectPart(layer, EffectPart::kOuterStroke, tiles, progress);
  // The stroke of 8 reaches from 22 to 78. The rows from 30 to 70 leave out its corners, and the
  // span takes in the shape's own area, so the part has to be opaque under the layer as well.
  EXPECT_TRUE(
      tiles.ChannelAt(kTransparencyIndex).GetNonZeroBoundsIn({22, 30, 78, 70}, 255).IsEmpty());
  EXPECT_EQ(tiles.ChannelAt(0).GetPixel({50, 28}), 128);

  effects.SetEffectEnabled(kBevel, true);
  effects.SetBevelStyle(BevelStyle::kStrokeEmboss);
  layer.SetEffects(effects);
  RenderEffectPart(layer, EffectPart::kOuterStroke, tiles, progress);
  // The emboss has to brighten the upper band of the grey 128 stroke and darken the lower one,
  // which begins where the shape ends at 70.
  EXPECT_GT(tiles.ChannelAt(0).GetPixel({50, 28}), 150);
  EXPECT_LT(tiles.ChannelAt(0).GetPixel({50, 71}), 100);
}

TEST_F(LayerEffects, AStrokeIsOpaqueOnlyWhenNothingShowsThroughIt) {
  const auto isOpaqueAfter = [](auto change) {
    CLayerFX effects = WithEffectOn(kStroke);
    change(effects.MakeUnique().stroke);
    return IsStrokeOpaque(effects);
  };
  EXPECT_TRUE(isOpaqueAfter([](StrokeFX& stroke) { stroke.blendMode = BlendMode::kDissolve; }));
  EXPECT_FALSE(isOpaqueAfter([](StrokeFX& stroke) { stroke.blendMode = BlendMode::kScreen; }));
  EXPECT_FALSE(isOpaqueAfter([](StrokeFX& stroke) { stroke.opacity = 254; }));
  // One colour throughout, yet a gradient is expected not to count as opaque.
  EXPECT_FALSE(isOpaqueAfter([](StrokeFX& stroke) {
    stroke.paintType = StrokePaintType::kGradient;
    stroke.gradient = Teluvar::Gradient(stroke.color);
  }));
}

TEST_F(LayerEffects, SettingsOutOfRangeFinishCleanly) {
  Random random(3);
  // Both ends of the integer, a negative size, the smallest step above zero, and 310 pixels, more
  // than the largest radius of TentBlur. Arithmetic on a size that was not limited first could
  // overflow.
  for (const Fixed size : {INT32_MIN, -kFixedOne, 1, LongToFixed(310), INT32_MAX}) {
    // Each variant picks a choke, a technique, a stroke style and a paint type together, which
    // makes 20 combinations with the sizes.
    for (const int32_t variant : {0, 1, 2, 3}) {
      CLayerFX effects = RicherEffects();
      effects.SetEffectEnabled(kAll, true);
      LayerFXRep& rep = effects.MakeUnique();
      rep.dropShadow.blur = rep.innerShadow.blur = rep.outerGlow.blur = rep.innerGlow.blur = size;
      rep.bevel.blur = rep.satin.blur = rep.stroke.size = rep.bevel.textureDepth = size;
      rep.bevel.strengthRatio = rep.stroke.gradientScale = rep.gradientFill.scale = size;
      rep.satin.distance = rep.innerShadow.distance = size;
      rep.bevel.softness = variant == 1 ? size : 0;
      rep.bevel.antiAlias = variant == 2;
      rep.dropShadow.chokeMatte = rep.innerShadow.chokeMatte = rep.outerGlow.chokeMatte =
          rep.innerGlow.chokeMatte = LongToFixed(std::array{500, -5, 50, 0}[variant]);
      rep.innerGlow.glowTechnique = rep.bevel.bevelTechnique = MatteTechnique{variant};
      rep.stroke.style = StrokeStyle{variant};
      rep.stroke.paintType = StrokePaintType{variant};
      rep.bevel.bevelStyle = BevelStyle{random.Int(0, 5)};
      rep.bevel.inputRange = rep.innerGlow.inputRange = static_cast<uint8_t>(variant);

      CImage image(12, 12);
      image.SetGlobalAltitude(random.Int(-180, 180));
      AddShapeLayer(image, Disc({6, 6}, 4), effects);
      // Only the absence of an exception is asked for; the pixels are not compared.
      EXPECT_NO_THROW(Composite(image)) << size << ' ' << variant;
    }
  }
}

}  // namespace
}  // namespace gvf
