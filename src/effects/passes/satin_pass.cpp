/*
 * Turns a layer's shape into satin coverage and hands it, piece by piece, to a processor that
 * paints or collects it. The entry points meet in RenderSatinMask, whose short-lived SatinPass
 * finds the area that the satin can reach and cuts it up. For each piece the shape is read,
 * blurred and contoured, and the difference of two moved views becomes the mask. Cutting and
 * rendering both ask CanShare, so a height picked for one shared ramp is also rendered from one.
 */
#include "effects/passes/satin_pass.h"

#include <cstdlib>

#include "effects/kernels/finishing.h"
#include "effects/passes/piece_budget.h"
#include "effects/passes/shape_ramp.h"
#include "effects/processors/coverage_procs.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

constexpr int32_t kWidestRamp = 624;
// In thinner pieces a shared ramp would be nearly all margin.
constexpr int32_t kThinnestSharedPiece = 32;

// Both copies are read from one shared ramp while the offset is small. Otherwise each has a ramp of
// its own, with the same result.
class SatinPass {
 public:
  explicit SatinPass(const SatinFX& satin)
      : satin_(satin),
        offset_(satin.offsetCache),
        blur_(MatteTechnique::kSoft, satin.blur),
        contour_(satin.mappingShape) {}

  void Run(const CLayer& layer, const GRect& rect, CFXProc& processor) const;

 private:
  GRect GrownByOffset(GRect rect) const;
  GRect RampRectOf(const GRect& rect) const { return WithAntiAliasMargin(rect, satin_.antiAlias); }
  int64_t RampBytes(const GRect& rect) const { return blur_.WorkBytes(RampRectOf(rect)); }

  bool CanShare(int32_t rows, int32_t cols) const;
  int32_t StripWidth() const;
  int32_t RowsOf(const GRect& strip) const;

  SampleRows<const uint16_t> MakeRamp(LayerEffectSource& source, const GRect& rect,
                                      const StWorkBlock& block) const;
  void RenderPiece(LayerEffectSource& source, MaskPlane& mask) const;

  // Held by reference, so the settings must outlive the pass.
  const SatinFX& satin_;
  const GPoint offset_;
  const Matte blur_;
  const RampContour contour_;
};

void SatinPass::Run(const CLayer& layer, const GRect& rect, CFXProc& processor) const {
  // The margins are added in the reverse of the order of processing: first the offset, then the
  // contour's extra row and column, then what the blur reads.
  const GRect sourceRect = blur_.SourceOf(RampRectOf(GrownByOffset(rect)));
  LayerEffectSource source(layer, sourceRect);
  const GRect shapeBounds = source.GetBounds(sourceRect);
  const GRect area = blur_.ReachOf(GrownByOffset(shapeBounds)) & rect;
  if (shapeBounds.IsEmpty() || area.IsEmpty()) return;

  // Must come before the first piece: GetFXMaskProc makes its channel over this area, and progress
  // is measured against it.
  processor.SetRect(area);
  ForEachPiece(
      area, {kCellSide, kCellSide}, StripWidth(),
      [this](const GRect& strip) { return RowsOf(strip); },
      [&](const GRect& piece) {
        StScratchMaskPlane mask(piece);
        RenderPiece(source, mask);
        processor.Process(mask);
      });
}

GRect SatinPass::GrownByOffset(GRect rect) const {
  GrowByOffset(rect, offset_.x, offset_.y);
  return rect;
}

bool SatinPass::CanShare(int32_t rows, int32_t cols) const {
  const GRect shared = GrownByOffset({0, 0, cols, rows});
  return RampRectOf(shared).Width() <= kWidestRamp && RampBytes(shared) <= EffectScratchBudget();
}

int32_t SatinPass::StripWidth() const {
  // The offset comes off both sides. With anti-aliasing, an offset of 150 leaves 624 - 1 - 300 =
  // 323 columns; one of 296 leaves 31, which is too thin, so strips get the full cell width
  // instead.
  const int32_t shared = kWidestRamp - satin_.antiAlias - 2 * std::abs(offset_.x);
  return shared >= kThinnestSharedPiece ? shared : kCellSide;
}

int32_t SatinPass::RowsOf(const GRect& strip) const {
  // A strip of 384 rows is tried at 384, 193, 97 and 49; the next, 25, is below the limit.
  for (int32_t rows = strip.Height(); rows >= kThinnestSharedPiece; rows = rows / 2 + 1) {
    if (CanShare(rows, strip.Width())) return rows;
  }
  // Separate ramps are alive together, hence the factor of two. Only the height is settled here:
  // RenderPiece asks CanShare again, so a small piece may still share.
  return 2 * RampBytes(strip) <= EffectScratchBudget() ? strip.Height() : strip.Height() / 2 + 1;
}

SampleRows<const uint16_t> SatinPass::MakeRamp(LayerEffectSource& source, const GRect& rect,
                                               const StWorkBlock& block) const {
  return BuildContouredShapePlane(source, RampRectOf(rect), blur_, &contour_, satin_.antiAlias,
                                  block)
      .Rows<uint16_t>();
}

void SatinPass::RenderPiece(LayerEffectSource& source, MaskPlane& mask) const {
  const GRect& piece = mask.GetBounds();
  const SampleRows<uint8_t> result = PlaneOverMask(mask).Rows<uint8_t>();
  if (CanShare(piece.Height(), piece.Width())) {
    const StWorkBlock block(RampBytes(GrownByOffset(piece)));
    OffsetDifference(MakeRamp(source, GrownByOffset(piece), block), result, piece.Height(),
                     piece.Width(), offset_.x, offset_.y, satin_.invert);
  } else {
    // MakeRamp leaves its result at the start of the block, so a second ramp in the same block
    // would overwrite the first. Moving a rectangle keeps its size, so one byte count serves both.
    const StWorkBlock ahead(RampBytes(piece));
    const StWorkBlock behind(RampBytes(piece));
    DifferencePlanes(MakeRamp(source, piece + offset_, ahead),
                     MakeRamp(source, piece - offset_, behind), result, piece.Height(),
                     piece.Width(), satin_.invert);
  }
}

}  // namespace

void RenderSatinMask(const CLayer& layer, const GRect& rect, const SatinFX& satin,
                     CFXProc& processor) {
  SatinPass(satin).Run(layer, rect, processor);
}

void ApplySatinMask(const CLayer& layer, const SatinFX& satin, Teluvar::ImageTile& tile,
                    LProgressScope& progress) {
  // PaintThrough would drop every piece at zero opacity; leaving here saves the blurs as well.
  if (satin.opacity == 0) return;
  ApplyFXProc processor(tile, {satin.color, {satin.blendMode, satin.opacity}}, progress);
  RenderSatinMask(layer, tile.GetBounds(), satin, processor);
}

TiledChannel ExtractSatinMaskToChannel(const CLayer& layer, const GRect& rect, const SatinFX& satin,
                                       LProgressScope& progress) {
  TiledChannel channel;
  GetFXMaskProc processor(channel, progress);
  RenderSatinMask(layer, rect, satin, processor);
  return channel;
}

}  // namespace gvf::fx
