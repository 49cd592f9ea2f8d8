/*
 * Renders one half of a bevel as two masks, highlights and shadows, and hands each to its own
 * processor. Run works back from the wanted rectangle to the source it needs, then cuts the area
 * into pieces that fit the scratch budget. For each piece the layer's shape becomes a ramp, the
 * ramp becomes heights, the heights are lit to give shades, and the shades are put through the
 * gloss contour, softened and split around the shade of level ground. The functions at the end
 * differ in the processors they supply, and so in where the masks go.
 */
#include "effects/passes/bevel_pass.h"

#include <algorithm>

#include "effects/kernels/bevel_shading.h"
#include "effects/kernels/tent_blur.h"
#include "effects/passes/piece_budget.h"
#include "effects/processors/coverage_procs.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

constexpr GPoint kCellSize(256, 272);
// StripWidth starts from one of these two widths, by technique, and takes off the margins that
// softening and anti-aliasing need.
constexpr int32_t kWidestSoftStrip = 622;
constexpr int32_t kWidestMappedStrip = 618;

BevelLight LightOf(const BevelSettings& settings, const Matte& matte) {
  const double relief = static_cast<double>(matte.Pixels()) * settings.depth * kFixedPercentUnit;
  // The floor of 1.0 keeps a bevel with no size or no depth from giving the light a relief of
  // zero.
  return BevelLight(settings.angle, settings.altitude, std::max(relief, 1.0));
}

// Stretches the shades on either side of level ground's to the full scale.
ShadeSplit SplitAround(int32_t flat) {
  const auto gainOver = [](int32_t span) {
    // The division is done in double, so a span of 0, when level ground is already at full,
    // saturates instead of failing. Level ground at half of full leaves half the scale above it
    // and gives a gain of 2.
    return SaturateCast<Fixed>(double{kFull88} * kFixedOne / span);
  };
  // The shadow side spans flat - 1, which would be zero or less for a flat of 1 or below; such
  // ground gets no shadow gain. Capping the span at full keeps the gain from dropping under 1.
  return {flat, gainOver(kFull88 - flat), flat > 1 ? gainOver(std::min(flat - 1, kFull88)) : 0};
}

class BevelPass {
 public:
  BevelPass(const BevelSettings& settings, CFXProc& highlights, CFXProc& shadows);

  void Run(const CLayer& layer, const GRect& rect);

 private:
  // What is needed for a rectangle of the result, from the last step back.
  GRect ShadeRectOf(const GRect& rect) const;
  GRect RampRectOf(const GRect& rect) const;

  bool Fits(int32_t rows, int32_t cols) const;
  int32_t StripWidth() const;

  void RenderPiece(LayerEffectSource& source, const GRect& piece);
  void ShapeHeights(FXPlane& ramp) const;
  void Shade(FXPlane ramp, const FXPlane& shades) const;
  void Split(const GRect& piece, const FXPlane& shades, const FXPlane& toe);

  // Held by reference, like the processors, so all three must outlive the pass.
  const BevelSettings& settings_;
  CFXProc& highlights_;
  CFXProc& shadows_;
  // Must stay declared before light_, whose initializer reads this matte's pixel size; members are
  // initialized in order of declaration.
  const Matte matte_;
  const Matte soften_;
  const RampContour shape_;
  const RampContour gloss_;
  const BevelLight light_;
};

BevelPass::BevelPass(const BevelSettings& settings, CFXProc& highlights, CFXProc& shadows)
    : settings_(settings),
      highlights_(highlights),
      shadows_(shadows),
      matte_(settings.technique, settings.size),
      soften_(MatteTechnique::kSoft, settings.soften),
      shape_(settings.shapeContour, settings.range),
      gloss_(settings.glossContour),
      light_(LightOf(settings, matte_)) {}

void BevelPass::Run(const CLayer& layer, const GRect& rect) {
  GRect sourceRect = matte_.SourceOf(RampRectOf(rect));
  LayerEffectSource source(layer, sourceRect);
  // Only a soft, dithered matte has its source narrowed to the bounds that the layer's source
  // reports. The area below follows from the narrowed rectangle, so less is rendered.
  if (matte_.IsSoft() && settings_.dither) sourceRect = source.GetBounds(sourceRect);
  const GRect area = soften_.ReachOf(matte_.ReachOf(sourceRect)) & rect;
  // With nothing to draw, the processors get neither a rectangle nor a mask, and their target
  // stays as it was.
  if (sourceRect.IsEmpty() || area.IsEmpty()) return;

  highlights_.SetRect(area);
  shadows_.SetRect(area);
  ForEachFittingPiece(
      area, kCellSize, StripWidth(), kThinnestWorthwhilePiece,
      [this](int32_t rows, int32_t cols) { return Fits(rows, cols); },
      [&](const GRect& piece) { RenderPiece(source, piece); });
}

GRect BevelPass::ShadeRectOf(const GRect& rect) const {
  // The steps are undone in reverse: softening comes last, so its margin is added first, then the
  // one for anti-aliasing the gloss.
  return WithAntiAliasMargin(soften_.SourceOf(rect), settings_.antiAliasGloss);
}

// A slope is taken from the heights on both sides of a pixel.
GRect BevelPass::RampRectOf(const GRect& rect) const {
  return WithAntiAliasMargin(ShadeRectOf(rect).GrownBy(1), settings_.antiAliasShape);
}

bool BevelPass::Fits(int32_t rows, int32_t cols) const {
  // Both the size of the matte and that of the softening count, since each widens what a piece has
  // to read.
  return BevelPieceFits(rows, cols, matte_.Size(), soften_.Size(), matte_.Technique(),
                        settings_.antiAliasGloss, settings_.antiAliasShape, EffectScratchBudget());
}

int32_t BevelPass::StripWidth() const {
  // Softening needs its margin on both sides, while each anti-aliasing flag counts as one column.
  // A soft matte with 10 pixels of softening and both flags set starts from 622 - 20 - 2 = 600.
  const int32_t widest = (matte_.IsSoft() ? kWidestSoftStrip : kWidestMappedStrip) -
                         2 * soften_.Pixels() - settings_.antiAliasShape - settings_.antiAliasGloss;
  return HalveUntilFit(widest, kThinnestWorthwhilePiece,
                       [this](int32_t cols) { return Fits(kThinnestPiece, cols); });
}

// The memory is sized from the planes, so that a bevel too large for the budget is still drawn.
void BevelPass::RenderPiece(LayerEffectSource& source, const GRect& piece) {
  const GRect rampRect = RampRectOf(piece);
  // The ramp starts with 16-bit samples but is widened in this same block by ShapeHeights, so
  // there must be room for 32-bit ones even where the matte needs less.
  const StWorkBlock block(std::max(matte_.WorkBytes(rampRect), PlaneBytes(rampRect, 32)));
  const FXPlane ramp =
      matte_.MakeRamp(ReadShape(source, matte_.SourceOf(rampRect), block), rampRect, block);

  const StWorkPlane toe(settings_.dither ? piece : GRect(), 16);
  // The toe has to be copied before Shade, which reshapes the ramp's samples in place. Split needs
  // the ramp as it was before the contour.
  if (settings_.dither) CopyWorkPlane(ramp, toe);

  const StWorkPlane shades(ShadeRectOf(piece), 16);
  Shade(ramp, shades);
  gloss_.Shape(shades, settings_.antiAliasGloss);
  if (soften_.Size() > 0) {
    const GRect from = soften_.SourceOf(piece);
    // The ramp is finished with once Shade returns, so its block can serve as the blur's work
    // space. This plane has the columns of the piece but the rows of the blur's source.
    const FXPlane work = block.PlaneAt(0, {piece.left, from.top, piece.right, from.bottom}, 16);
    TentBlur().Blur16(soften_.Size(), shades, work, shades, from, piece);
  }
  Split(piece, shades, toe);
}

// The plane becomes 32-bit.
void BevelPass::ShapeHeights(FXPlane& ramp) const {
  // A contour that starts above or below zero is mapped straight to heights; otherwise it is
  // applied to the 16-bit samples, which are widened afterwards.
  if (!shape_.StartsAtZero()) return ContourToHeights(ramp, shape_.Mapping());
  shape_.Shape(ramp, /*antiAlias=*/false);
  WidenPlane16To32(ramp);
}

// The ramp's description is taken by value: it turns 32-bit in here without changing the caller's,
// though both refer to the same samples.
void BevelPass::Shade(FXPlane ramp, const FXPlane& shades) const {
  // The pattern is looked at only if there is a texture, and an empty one counts as none.
  const bool isTextured = settings_.texture && !settings_.texture->pattern->IsEmpty();
  // Covers the whole ramp, not just the shades, because slopes at the edge also use the heights
  // around them. It must live until the shading is done, as the texture points to its rows.
  const StWorkPlane pattern(isTextured ? ramp.bounds : GRect(), 8);
  BevelTexture texture;
  if (isTextured) {
    FillMaskFromPattern(pattern, *settings_.texture);
    // As a 16.16 percentage, a depth of 100% is 6553600, which becomes 65536 here and 1024 after
    // the shift.
    const auto depth = static_cast<Fixed>(settings_.textureDepth * 0.01);
    texture = {pattern.Rows<uint8_t>(), settings_.invertTexture, depth >> 6};  // See kUnitDepth.
  }

  const int32_t rows = shades.bounds.Height();
  const int32_t cols = shades.bounds.Width();
  // This route reads the ramp while it is still 16-bit and applies contour and texture itself, so
  // it has to return before ShapeHeights.
  if (settings_.antiAliasShape) {
    const ContourMapping contour = shape_.Mapping();
    ShadeHeightsSmoothTextured(ramp.Rows<uint16_t>(), shades.Rows<uint16_t>(), rows, cols,
                               light_.Terms(), light_.Flat(), &contour, texture);
    return;
  }
  ShapeHeights(ramp);
  // Comes after the contour, so that the contour bends the ramp but not the pattern, and after the
  // widening, since the heights are read as 32-bit from here on.
  if (isTextured) SubtractTexture(ramp, texture);
  ShadeHeights16(ramp.Rows<int32_t>(), shades.Rows<uint16_t>(), rows, cols, light_.Terms(),
                 light_.Flat());
}

// The piece's shades start at the plane's first sample.
void BevelPass::Split(const GRect& piece, const FXPlane& shades, const FXPlane& toe) {
  StScratchMaskPlane highlights(piece);
  StScratchMaskPlane shadows(piece);
  const auto lit = PlaneOverMask(highlights).Rows<uint8_t>();
  const auto unlit = PlaneOverMask(shadows).Rows<uint8_t>();
  const ShadeSplit split = SplitAround(light_.Flat());
  // The toe plane has samples only when dithering is on, so this test must match the one in
  // RenderPiece.
  if (settings_.dither) {
    SplitShadingToe(shades.Rows<uint16_t>(), toe.Rows<uint16_t>(), lit, unlit, piece.Height(),
                    piece.Width(), ToeThreshold(settings_.ditherAmount), split);
  } else {
    SplitShading(shades.Rows<uint16_t>(), lit, unlit, piece.Height(), piece.Width(), split);
  }
  // Both masks are handed over for each piece, highlights first. Their planes end with this call.
  highlights_.Process(highlights);
  shadows_.Process(shadows);
}

}  // namespace

void RenderBevelMasks(const CLayer& layer, const GRect& rect, const BevelSettings& settings,
                      CFXProc& highlights, CFXProc& shadows) {
  BevelPass(settings, highlights, shadows).Run(layer, rect);
}

void ApplyBevelMasks(const CLayer& layer, const BevelSettings& settings, const BevelPaints& paints,
                     Teluvar::ImageTile& tile, LProgressScope& progress) {
  // One visible paint is enough to render both masks, since they come from the same shades.
  if (paints.highlight.blending.opacity == 0 && paints.shadow.blending.opacity == 0) return;
  ApplyFXProc highlights(tile, paints.highlight, progress);
  ApplyFXProc shadows(tile, paints.shadow, progress);
  RenderBevelMasks(layer, tile.GetBounds(), settings, highlights, shadows);
}

void BlendBevelMasksIntoChannel(const CLayer& layer, const GRect& rect,
                                const BevelSettings& settings, TiledChannel& channel,
                                uint8_t threshold, LProgressScope& progress) {
  // Both processors write to the same channel with the same threshold, so it ends up holding the
  // two tones together.
  BlendFXProc highlights(channel, threshold, progress);
  BlendFXProc shadows(channel, threshold, progress);
  RenderBevelMasks(layer, rect, settings, highlights, shadows);
}

TiledChannel ExtractBevelMaskToChannel(const CLayer& layer, const GRect& rect,
                                       const BevelSettings& settings, BevelTone tone,
                                       LProgressScope& progress) {
  TiledChannel channel;
  GetFXMaskProc kept(channel, progress);
  // The unwanted tone is still computed and goes to a plain CFXProc; choosing a tone saves no
  // shading.
  CFXProc ignored;
  if (tone == BevelTone::kHighlights) {
    RenderBevelMasks(layer, rect, settings, kept, ignored);
  } else {
    RenderBevelMasks(layer, rect, settings, ignored, kept);
  }
  return channel;
}

void ExtractBevelMaskToTileArray(const CLayer& layer, const GRect& rect,
                                 const BevelSettings& settings, const BevelPaints& paints,
                                 Teluvar::ImageTileArray& highlights,
                                 Teluvar::ImageTileArray& shadows, LProgressScope& progress) {
  // Each tone has its own tile array, and unlike ApplyBevelMasks this renders even when both
  // opacities are 0.
  ApplyTileArrayFXProc lit(highlights, paints.highlight, progress);
  ApplyTileArrayFXProc unlit(shadows, paints.shadow, progress);
  RenderBevelMasks(layer, rect, settings, lit, unlit);
}

}  // namespace gvf::fx
