/*
 * Checks how a layer with effects is composited, by putting a recording renderer in place of the
 * global one. Composites run through the real compositor, which calls back into the recorder; it
 * logs the order of the passes and the buffers that they get, and fills tiles with flat shades so
 * that single pixels tell which pass won. The fixture holds a grey background and one smaller
 * square layer, whose style each test sets anew before it composites. A second suite compares a
 * composite made in one piece with the same one made from cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/composite/effect_renderer.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

constexpr GRect kCanvas(0, 0, 60, 60);
constexpr GRect kBody(20, 20, 40, 40);
constexpr GPoint kOnBody(30, 30);
// One pixel beyond the body's corner, since right and bottom edges are exclusive: only the paper
// or an effect can show here.
constexpr GPoint kBesideBody(41, 41);
constexpr uint8_t kPaper = 200;
constexpr uint8_t kInk = 100;
constexpr uint8_t kShadow = 10;
constexpr uint8_t kStrokeInk = 50;

// Notes each pass with its tiles, which get letters in the order in which they turn up; a small
// letter is a tile without transparency. Shadows and strokes fill all that they are given.
class RecordingRenderer final : public EffectRenderer {
 public:
  RecordingRenderer() { SetEffectRenderer(this); }
  ~RecordingRenderer() { SetEffectRenderer(nullptr); }

  // Forgetting the buffers as well makes the letters start again at A, so that each expected log
  // can be read on its own.
  std::string TakeLog() {
    buffers_.clear();
    return std::exchange(log_, {});
  }

  void RenderUnconcealedDropShadow(const CLayer& layer, ImageTile& tile,
                                   LProgressScope&) const override {
    Note("shadow", {&tile});
    // The pass is called even when the layer has no such shadow, so the fill has to depend on the
    // effect; otherwise it would cover the paper in tests that expect to see it.
    if (layer.GetEffects().HasUnconcealedShadow(true)) tile.Fill(kShadow, 255);
  }
  void RenderBehindEffects(const CLayer& layer, ImageTile& tile, LProgressScope&) const override {
    Note("behind", {&tile});
    if (layer.GetEffects().HasBehindEffects(true)) tile.Fill(kShadow, 255);
  }
  void RenderInteriorEffects(const CLayer&, ImageTile& tile, LProgressScope&) const override {
    Note("interior", {&tile});
  }
  void RenderInnerShadow(const CLayer&, ImageTile& tile, LProgressScope&) const override {
    Note("inner", {&tile});
  }
  void RenderBevel(const CLayer&, ImageTile* inside, ImageTile* outside, bool dither,
                   LProgressScope&) const override {
    // The bevel of a stroke is told apart by its lack of dithering, which is how StStrokePass asks
    // for it. The inside tile is noted first, and a missing one as a dash.
    Note(dither ? "bevel" : "strokebevel", {inside, outside});
  }
  void RenderEmbossOutside(const CLayer&, ImageTile& tile, LProgressScope&) const override {
    Note("emboss", {&tile});
  }
  bool RenderStroke(const CLayer&, ImageTile* tile, const StrokeMasks& masks,
                    LProgressScope&) const override {
    // The marks show which masks were asked for: < inside, > outside, = centre. A split centred
    // stroke thus reads "stroke<>".
    Note(std::string("stroke") + (masks.inside ? "<" : "") + (masks.outside ? ">" : "") +
             (masks.center ? "=" : ""),
         {tile});
    // Paint and masks are filled even when the answer is going to be false, so a caller that
    // ignored the answer would show stroke ink.
    tile->Fill(kStrokeInk, 255);
    for (MaskPlane* mask : {masks.inside, masks.outside, masks.center}) {
      if (mask) mask->SetConstant(255);
    }
    return hasStroke;
  }

  bool hasStroke = true;

 private:
  void Note(const std::string& pass, std::initializer_list<const ImageTile*> tiles) const {
    log_ += (log_.empty() ? "" : " ") + pass + ":";
    for (const ImageTile* tile : tiles) log_ += tile ? LetterOf(*tile) : '-';
  }

  char LetterOf(const ImageTile& tile) const {
    // A tile is known by the address of its first plane, so two tile objects that view the same
    // pixels from the same corner share a letter.
    auto found = std::find(buffers_.begin(), buffers_.end(), tile.GetPlane(0));
    if (found == buffers_.end()) found = buffers_.insert(found, tile.GetPlane(0));
    // The third buffer has index 2 and becomes C, or c without transparency.
    return static_cast<char>((tile.HasTransparency() ? 'A' : 'a') + (found - buffers_.begin()));
  }

  mutable std::string log_;
  mutable std::vector<const uint8_t*> buffers_;
};

class LayerPassesTest : public DocumentTest {
 protected:
  using Change = std::function<void(CLayerFX&, LayerSettings&)>;

  // Starts from default settings each time, so nothing of an earlier style remains; only the
  // layer's ID is carried over.
  void SetStyle(std::initializer_list<EffectIndex> indexes, const Change& change = {}) {
    CLayerFX effects;
    for (const EffectIndex index : indexes) effects.SetEffectEnabled(index, true);
    LayerSettings settings;
    settings.SetID(layer.GetID());
    if (change) change(effects, settings);
    // The effects go in after the change has run, so a change must edit them through its first
    // argument; effects that it put into the settings would be overwritten here.
    settings.SetEffects(effects);
    layer.SetSettings(settings);
  }

  std::string PassesOver(const GRect& rect = kCanvas) {
    DirectComposite(image, rect);
    return renderer.TakeLog();
  }

  int ColorAt(GPoint point) const { return ShadeAt(DirectComposite(image, kCanvas), point).color; }

  RecordingRenderer renderer;
  CImage image{kCanvas.right, kCanvas.bottom};
  CLayer& background = AddBackground(image, kPaper);
  CLayer& layer = AddPixelLayer(image, kBody, kInk);
};

using enum EffectIndex;

TEST_F(LayerPassesTest, RunInOrderOnTheirOwnBuffers) {
  SetStyle({kAll});
  // A is the buffer beneath the layer, B the stroke's own copy of it, and C the layer's interior.
  // The bevel gets both C and A because it may draw on either side of the edge.
  EXPECT_EQ(PassesOver(), "shadow:A stroke<:B behind:A interior:C inner:C bevel:CA emboss:A");
  image.SetEffectsVisible(false);
  EXPECT_EQ(PassesOver(), "");
  image.SetEffectsVisible(true);

  SetStyle({kColorFill},
           [](CLayerFX&, LayerSettings& settings) { settings.SetBlendInterior(true); });
  // With the interior blended as part of the layer, its effects go to a tile without transparency,
  // hence the small b.
  EXPECT_EQ(PassesOver(), "shadow:A behind:A interior:b emboss:A");

  SetStyle({kDropShadow},
           [](CLayerFX&, LayerSettings& settings) { settings.SetKnockout(Knockout::kDeep); });
  // A knockout makes the shadow pass run a second time, on another buffer, while the later passes
  // still go to the first one.
  EXPECT_EQ(PassesOver(), "shadow:A shadow:B behind:A emboss:A");
}

TEST_F(LayerPassesTest, BevelAndStrokeStylesChooseTilesAndMasks) {
  using enum BevelStyle;
  using enum StrokeStyle;
  // Each row gives the passes over the whole canvas and over a strip that misses the body. A
  // centred stroke is split into two masks for an inner bevel but not for an emboss. With a stroke
  // emboss, the bevel follows the stroke at once, on the stroke's own buffer, and there is no
  // separate bevel pass.
  const struct {
    BevelStyle bevel;
    StrokeStyle stroke;
    const char* overBody;
    const char* besideBody;
  } kCases[] = {
      {kInnerBevel, kCenter, "stroke<>:B behind:A bevel:CA", "stroke<>:B behind:A"},
      {kOuterBevel, kInside, "stroke<:B behind:A bevel:CA", "stroke<:B behind:A bevel:-A"},
      {kEmboss, kCenter, "stroke=:B behind:A", "stroke=:B behind:A"},
      {kStrokeEmboss, kOutside, "stroke>:B strokebevel:-B behind:A",
       "stroke>:B strokebevel:-B behind:A"},
      {kStrokeEmboss, kInside, "stroke<:B strokebevel:B- behind:A",
       "stroke<:B strokebevel:B- behind:A"},
  };
  for (const auto& row : kCases) {
    SetStyle({kBevel, kStroke, kOuterGlow}, [&](CLayerFX& effects, LayerSettings&) {
      effects.SetBevelStyle(row.bevel);
      effects.SetStrokeStyle(row.stroke);
    });
    const auto framed = [](const std::string& passes) {
      return "shadow:A " + passes + " emboss:A";
    };
    EXPECT_EQ(PassesOver(), framed(row.overBody));
    // The strip begins at x = 40, where the body ends. Without layer pixels there is no inside
    // tile, so an inner bevel is left out and an outer one gets a dash.
    EXPECT_EQ(PassesOver(GRect(40, 0, 60, 60)), framed(row.besideBody));
  }
}

TEST_F(LayerPassesTest, OnlyAnUnconcealedShadowShowsThroughTheLayer) {
  for (const bool conceals : {true, false}) {
    SetStyle({kDropShadow}, [&](CLayerFX& effects, LayerSettings& settings) {
      effects.SetDropShadowLayerConceals(conceals);
      // Hides the layer's own pixels but not its effects, so the body shows what lies beneath it:
      // paper where the layer cuts its shadow out, the shadow where it does not.
      settings.SetFillOpacity(0);
    });
    EXPECT_EQ(ColorAt(kOnBody), conceals ? kPaper : kShadow);
    EXPECT_EQ(ColorAt(kBesideBody), kShadow);
  }
}

TEST_F(LayerPassesTest, OpacityFadesTheLayerAndItsEffectsAsOne) {
  SetStyle({kDropShadow}, [](CLayerFX& effects, LayerSettings& settings) {
    effects.SetDropShadowLayerConceals(false);
    settings.SetOpacity(51);
  });
  // An opacity of 51 out of 255 is one fifth, so the body gives 200 - 20 = 180 and the shadow
  // beside it 200 - 38 = 162. Fading the shadow and the layer one after the other would let the
  // shadow through under the body, giving about 150.
  EXPECT_EQ(ColorAt(kOnBody), kPaper + (kInk - kPaper) / 5);
  EXPECT_EQ(ColorAt(kBesideBody), kPaper + (kShadow - kPaper) / 5);
}

TEST_F(LayerPassesTest, AStrokeShowsOnItsSideOfTheEdge) {
  for (const StrokeStyle style :
       {StrokeStyle::kOutside, StrokeStyle::kInside, StrokeStyle::kCenter}) {
    SetStyle({kStroke, kBevel}, [&](CLayerFX& effects, LayerSettings&) {
      effects.SetStrokeStyle(style);
      // With an emboss the centred stroke keeps its single mask, so this also covers PaintCenter.
      effects.SetBevelStyle(BevelStyle::kEmboss);
    });
    renderer.hasStroke = true;
    EXPECT_EQ(ColorAt(kOnBody), style == StrokeStyle::kOutside ? kInk : kStrokeInk);
    // This is the first pixel to the right of the body. The recorder's stroke covers everything,
    // so only the compositor can keep it to its side of the edge.
    EXPECT_EQ(ColorAt({40, 30}), style == StrokeStyle::kInside ? kPaper : kStrokeInk);
    renderer.hasStroke = false;
    EXPECT_EQ(ColorAt(kOnBody), kInk);
    EXPECT_EQ(ColorAt({40, 30}), kPaper);
  }
}

// Each layer's colours are blended straight from its storage where a piece lies within one of its
// tiles, and copied out first where it does not. The whole canvas is one piece, so it is made only
// by copies; cells on each layer's tile grid lend them.
using LayerContentTest = DocumentTest;

TEST_F(LayerContentTest, LentColoursCompositeAsCopiedOnesDo) {
  constexpr GRect kWide(0, 0, 300, 260);
  CImage image{kWide.right, kWide.bottom};
  AddBackground(image, 180);
  Random random(3);
  AddNoiseLayer(image, kWide, random).SetBlendMode(BlendMode::kMultiply);

  CLayer& masked = AddNoiseLayer(image, {37, 21, 237, 201}, random);
  // The mask begins 7 pixels to the left of its layer and 11 above it, so the two do not share a
  // corner.
  FlatPlane mask({30, 10, 250, 230});
  ForEachPoint(mask.bounds, [&](GPoint point) { mask[point] = SampleOftenExtreme(random); });
  GiveLayerMask(masked, mask);
  masked.SetOpacity(180);

  CLayer& dissolved = AddNoiseLayer(image, {-50, -70, 200, 180}, random);
  // Dissolve has to pick the same pixels however the canvas is cut up, or the cells would differ
  // from the whole.
  dissolved.SetBlendMode(BlendMode::kDissolve);
  dissolved.SetOpacity(200);
  EditSettings(dissolved, [](LayerSettings& settings) { settings.SetFillOpacity(128); });

  AddPixelLayer(image, {60, 90, 290, 250}, 40, 128).SetBlendMode(BlendMode::kScreen);
  AddNoiseLayer(image, {100, 100, 300, 260}, random).SetClipped(true);

  const OwnedTile whole = DirectComposite(image, kWide);
  // The grids follow the corners of the noise layers. The last belongs to the dissolved layer: its
  // corner at -50, -70 moved by one cell of 128 gives 78, 58.
  for (const GPoint grid : {GPoint(0, 0), GPoint(37, 21), GPoint(78, 58)}) {
    SCOPED_TRACE(::testing::Message() << "cells from " << grid.x << ", " << grid.y);
    int64_t differences = 0;
    // Starting one cell early covers the strip before the first grid line: for 37 the first cell
    // runs from -91 to 37 and is cut to 0 to 37. For 0 it is empty and skipped.
    for (int32_t top = grid.y - 128; top < kWide.bottom; top += 128) {
      for (int32_t left = grid.x - 128; left < kWide.right; left += 128) {
        const GRect cell = GRect(left, top, left + 128, top + 128) & kWide;
        if (cell.IsEmpty()) continue;
        const OwnedTile part = DirectComposite(image, cell);
        ForEachPoint(cell, [&](GPoint point) {
          for (const int plane : {0, 1, 2, kTransparencyIndex}) {
            // Counted rather than expected one by one, as each grid compares 300 x 260 points in
            // four planes, 312,000 samples.
            differences += SampleAt(part, plane, point) != SampleAt(whole, plane, point);
          }
        });
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
}  // namespace gvf::Teluvar
