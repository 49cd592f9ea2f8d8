/*
 * Turns a layer's shape into a 16-bit 8.8 ramp, piece by piece, and hands the processor an 8-bit
 * mask made from it, with the ramp where the processor takes one. Run finds which part of the
 * layer can matter, then cuts the area into pieces that fit the scratch budget, or halves the
 * rectangle and starts again. MakeRamp reads, chokes, inverts and blurs the shape; FinishPiece
 * then applies contour, noise, opacities and dither. The planes of a piece share one work block at
 * hand-made offsets, so a new plane can overwrite an earlier one.
 */
#include "effects/passes/effect_mask_pass.h"

#include <algorithm>
#include <cstdlib>

#include "effects/kernels/distance_maps.h"
#include "effects/kernels/finishing.h"
#include "effects/passes/piece_budget.h"
#include "effects/processors/gradient_mapped_procs.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

constexpr int32_t kWidestStrip = 624;
constexpr int32_t kWidestChokedStrip = 620;  // Before the blur's margins come off.
constexpr int32_t kDistanceMapBorders = 4;
constexpr int32_t kNoiseAmplitudePerLevel = 512;

void AddNoise(const FXPlane& plane, const GRect& piece, uint8_t amount) {
  if (amount == 0) return;
  AddNoise16(plane.Rows<uint16_t>(), piece.TopLeft(), piece.Height(), piece.Width(),
             amount * kNoiseAmplitudePerLevel);
}

// Made for a single call. It keeps references to the layer, settings and processor, and asks for
// the opacity table on construction, so the processor's tables must be ready by then.
class EffectMaskPass {
 public:
  EffectMaskPass(const CLayer& layer, const EffectMaskSettings& settings, CFXProc& processor);

  void Run(const GRect& rect, bool isWhole);

 private:
  GRect SourceOf(const GRect& rect) const;
  GRect ReachOf(GRect source) const;

  bool Fits(int32_t rows, int32_t cols) const;
  int32_t StripWidth() const;
  void RunInHalves(const GRect& rect);

  FXPlane Choke(const FXPlane& shape, const GRect& rect, const StWorkBlock& block) const;
  FXPlane MakeRamp(LayerEffectSource& source, GRect rect, const StWorkBlock& block) const;
  void FinishPiece(const GRect& piece, const FXPlane& effect, const StWorkBlock& block);

  const CLayer& layer_;
  const EffectMaskSettings& settings_;
  CFXProc& processor_;
  const Matte matte_;
  const Fixed choke_;
  const RampContour contour_;
  const WordTable* const opacities_;
  const bool usesMaskOnly_;
  // Whether the processor's ramp must be set aside before the effect plane changes further.
  const bool keepsRamp_;
};

// Keeping the ramp costs a plane. Without noise, opacities or dither nothing rewrites the effect
// plane after the ramp is taken, so one plane can serve as both.
EffectMaskPass::EffectMaskPass(const CLayer& layer, const EffectMaskSettings& settings,
                               CFXProc& processor)
    : layer_(layer),
      settings_(settings),
      processor_(processor),
      matte_(settings.technique, settings.blur),
      choke_(RoundAwayToPixel(settings.choke)),
      contour_(settings.contour, settings.range),
      opacities_(processor.GetOpacityTable()),
      usesMaskOnly_(processor.UsesMaskOnly()),
      keepsRamp_(!usesMaskOnly_ && (settings.noise != 0 || opacities_ || settings.dither)) {}

void EffectMaskPass::Run(const GRect& rect, bool isWhole) {
  GRect sourceRect = SourceOf(rect);
  LayerEffectSource source(layer_, sourceRect);
  // With invertResult a clear pixel gives full coverage, so trimming the source to the shape's
  // bounds would lose paint. invertBefore needs no test here, as it acts only with techniques that
  // are not soft.
  if (!settings_.invertResult && matte_.IsSoft() && choke_ == 0) {
    sourceRect = source.GetBounds(sourceRect);
  }
  const GRect area = ReachOf(sourceRect) & rect;
  if (sourceRect.IsEmpty() || area.IsEmpty()) return;

  const int32_t stripWidth = StripWidth();
  // The whole area is announced once, before any halving. The halves pass false so that they don't
  // replace it with their own smaller areas.
  if (isWhole) processor_.SetRect(area);
  if (!Fits(kThinnestPiece, std::min(stripWidth, area.Width()))) return RunInHalves(rect);

  // As large as the budget that Fits checks against, which keeps the hand-placed planes inside it.
  // The halves of RunInHalves are reached before this block is taken.
  const StWorkBlock block(EffectScratchBudget());
  const GPoint cellSize(area.Width(), std::max(kScratchBlockSize / area.Width(), kThinnestPiece));
  ForEachFittingPiece(
      area, cellSize, stripWidth, kThinnestPiece,
      [this](int32_t rows, int32_t cols) { return Fits(rows, cols); },
      [&](const GRect& piece) {
        const GRect grown = WithAntiAliasMargin(piece, settings_.antiAlias);
        FinishPiece(piece, MakeRamp(source, grown, block), block);
      });
}

// Walks the steps back from the result to the shape. With an offset of (5, -3) alone, the pixel
// (100, 100) reads the shape at (95, 103).
GRect EffectMaskPass::SourceOf(const GRect& rect) const {
  GRect source = matte_.SourceOf(WithAntiAliasMargin(rect, settings_.antiAlias));
  if (choke_ != 0) GrowBySpreadReverse(source, choke_);
  return source - settings_.offset;
}

GRect EffectMaskPass::ReachOf(GRect source) const {
  if (choke_ != 0) GrowBySpread(source, choke_);
  return matte_.ReachOf(source + settings_.offset);
}

// Counts the effect plane and the copies that FinishPiece makes of the ramp and the toe; a new
// copy there needs a new term here. With all three, 100 by 100 pixels take 3 * 2 * 10000 = 60000
// bytes.
bool EffectMaskPass::Fits(int32_t rows, int32_t cols) const {
  const int32_t planeCount = 1 + keepsRamp_ + settings_.dither;
  return EffectPieceFits(settings_.antiAlias, rows, cols, matte_.Size(), choke_, matte_.Technique(),
                         planeCount, EffectScratchBudget());
}

// The 8-bit choke depends on where the pieces are cut, so these widths are part of the result.
int32_t EffectMaskPass::StripWidth() const {
  // A choked matte that isn't soft, with Pixels() at 10 and anti-aliasing on, gets 620 - 20 - 4 -
  // 1 = 595 columns.
  int32_t width = choke_ == 0 ? kWidestStrip : kWidestChokedStrip - 2 * matte_.Pixels();
  if (!matte_.IsSoft()) {
    width -= kDistanceMapBorders;
    if (choke_ == 0) {
      width = HalveUntilFit(width, kThinnestPiece,
                            [this](int32_t cols) { return Fits(kThinnestPiece, cols); });
    }
  }
  return width - settings_.antiAlias;
}

// Nothing is painted where even one column does not fit.
void EffectMaskPass::RunInHalves(const GRect& rect) {
  if (rect.Width() <= 1) return;
  const int32_t middle = rect.left + rect.Width() / 2;
  Run({rect.left, rect.top, middle, rect.bottom}, /*isWhole=*/false);
  Run({middle, rect.top, rect.right, rect.bottom}, /*isWhole=*/false);
}

// Chokes or spreads the shape, of which only `rect` remains.
FXPlane EffectMaskPass::Choke(const FXPlane& shape, const GRect& rect,
                              const StWorkBlock& block) const {
  // Lies at the front of the block, over the shape, whose bytes end where the distance map begins.
  // A uniform shape therefore needs no work: its bytes already hold the value for the smaller
  // plane.
  const FXPlane choked = block.PlaneAt(0, rect, 8);
  if (UniformCoverage(shape)) return choked;

  const DistanceJob job{shape.Rows<uint8_t>(), shape.bounds.Height(), shape.bounds.Width(),
                        std::abs(choke_)};
  const FXPlane map = block.PlaneAt(PlaneBytes(shape.bounds, 8), shape.bounds, 16);
  // Spreading is choking the inverse and turning the result back, so a choke of -9 moves the edge
  // of a disc of radius 50 out to 59.
  if (choke_ < 0) InvertPlane8(shape);
  if (matte_.Size() > 0) {
    ChokeMask16(job, /*smooth=*/true, map.Rows<uint16_t>(), {}, choked.Rows<uint8_t>());
  } else {
    ChokeMask8(job, map.Rows<uint8_t>(), choked.Rows<uint8_t>());
  }
  if (choke_ < 0) InvertPlane8(choked);
  return choked;
}

FXPlane EffectMaskPass::MakeRamp(LayerEffectSource& source, GRect rect,
                                 const StWorkBlock& block) const {
  // Without a size every technique leaves the edge hard, and two inversions cancel.
  const bool isHard = matte_.Size() == 0;
  const Matte matte = isHard ? Matte(MatteTechnique::kSoft, 0) : matte_;
  const bool invertBefore = settings_.invertBefore && !matte.IsSoft();
  // With size 0 and both inversions set, the soft replacement has already switched invertBefore
  // off, so this one must go too or the result would come out inverted.
  const bool invertAfter = settings_.invertResult && !(isHard && settings_.invertBefore);

  rect -= settings_.offset;
  GRect shapeRect = matte.SourceOf(rect);
  if (choke_ != 0) GrowBySpreadReverse(shapeRect, choke_);
  FXPlane shape = ReadShape(source, shapeRect, block);
  if (choke_ != 0) shape = Choke(shape, matte.SourceOf(rect), block);

  if (invertBefore) InvertPlane8(shape);
  FXPlane ramp = matte.MakeRamp(shape, rect, block);
  if (invertAfter) InvertPlane16(ramp);
  // No pixel moves here: the shape was read at its own place, and the bounds now name the place of
  // the piece.
  ramp.bounds += settings_.offset;
  return ramp;
}

void EffectMaskPass::FinishPiece(const GRect& piece, const FXPlane& effect,
                                 const StWorkBlock& block) {
  int64_t used = PlaneBytes(effect.bounds, 16);
  const auto copyOfEffect = [&] {
    const FXPlane copy = block.PlaneAt(used, piece, 16);
    used += PlaneBytes(piece, 16);
    CopyWorkPlane(effect, copy);
    return copy;
  };

  // The toe is copied before the contour because the fade follows the unshaped ramp. Copies are
  // stacked behind the effect plane, which must therefore lie at the front of the block.
  const FXPlane toe = settings_.dither ? copyOfEffect() : FXPlane();
  contour_.Shape(effect, settings_.antiAlias);
  AddNoise(effect, piece, settings_.jitter);
  // Jitter comes before this copy and so reaches the processor's ramp; the opacities and the noise
  // come after it and change the coverage alone.
  const FXPlane ramp = keepsRamp_ ? copyOfEffect() : effect;
  if (opacities_) MapPlaneThroughTable(effect, *opacities_);
  AddNoise(effect, piece, settings_.noise);

  StScratchMaskPlane mask(piece);
  if (settings_.dither) {
    ToeConvertToMask(ToeThreshold(settings_.ditherAmount), effect, toe, mask);
  } else {
    ConvertPlane88ToMask(effect, mask);
  }
  usesMaskOnly_ ? processor_.Process(mask) : processor_.ProcessWithRamp(mask, ramp);
}

// Smooths the gradient for the number of pixels that the contour's range spans.
template <class Processor>
void RenderGradientGlow(const CLayer& layer, const GRect& rect, const EffectMaskSettings& settings,
                        Processor& processor) {
  const int32_t rampWidth = 2 * Matte(MatteTechnique::kSoft, settings.blur).Pixels();
  const int32_t levels = settings.range.first - settings.range.second;
  // The ramp's width times the range's share of 255 levels, rounded: with Pixels() at 10 and a
  // range of 255 to 170, 20 * 85 / 255 = 6.67 becomes 7. A reversed range gives no smoothing.
  const auto size = static_cast<int32_t>(rampWidth * levels * 0.00392156862745098 + 0.5);
  if (size > 0) processor.SmoothGradientTables(size);
  RenderEffectMask(layer, rect, settings, processor);
}

}  // namespace

void RenderEffectMask(const CLayer& layer, const GRect& rect, const EffectMaskSettings& settings,
                      CFXProc& processor) {
  EffectMaskPass(layer, settings, processor).Run(rect, /*isWhole=*/true);
}

void ApplyEffectMask(const CLayer& layer, const EffectMaskSettings& settings,
                     const ColorPaint& paint, Teluvar::ImageTile& tile, LProgressScope& progress) {
  if (paint.blending.opacity == 0) return;
  ApplyFXProc processor(tile, paint, progress);
  RenderEffectMask(layer, tile.GetBounds(), settings, processor);
}

void ApplyGlowMask(const CLayer& layer, const EffectMaskSettings& settings,
                   const Teluvar::Gradient& gradient, Blending blending, Teluvar::ImageTile& tile,
                   LProgressScope& progress) {
  if (IsSingleColorFade(gradient, /*reverse=*/false)) {
    EffectMaskSettings steady = settings;
    steady.jitter = 0;
    ApplyEffectMask(layer, steady, {gradient.GetFirstColor(), blending}, tile, progress);
  } else if (blending.opacity != 0) {
    ApplyGradientMappedFXProc processor(tile, blending, gradient, {}, progress);
    RenderGradientGlow(layer, tile.GetBounds(), settings, processor);
  }
}

void BlendEffectMaskIntoChannel(const CLayer& layer, const GRect& rect,
                                const EffectMaskSettings& settings, TiledChannel& channel,
                                uint8_t threshold, LProgressScope& progress) {
  BlendFXProc processor(channel, threshold, progress);
  RenderEffectMask(layer, rect, settings, processor);
}

TiledChannel ExtractEffectMaskToChannel(const CLayer& layer, const GRect& rect,
                                        const EffectMaskSettings& settings,
                                        LProgressScope& progress) {
  TiledChannel channel;
  GetFXMaskProc processor(channel, progress);
  RenderEffectMask(layer, rect, settings, processor);
  return channel;
}

void ExtractGlowToTileArray(const CLayer& layer, const GRect& rect,
                            const EffectMaskSettings& settings, const Teluvar::Gradient& gradient,
                            Teluvar::ImageTileArray& tiles, LProgressScope& progress) {
  ExtractGradientMappedFXProc processor(tiles, gradient, {}, progress);
  RenderGradientGlow(layer, rect, settings, processor);
}

}  // namespace gvf::fx
