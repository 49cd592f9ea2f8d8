/*
 * Tells whether a piece's scratch planes fit a byte budget, so that a pass can cut smaller pieces
 * before it places any plane. Each check grows the piece back to the source it needs and adds up
 * the planes that exist together. Steps that reuse the same bytes count by their maximum, so the
 * sums must follow the layout that the passes use.
 */
#include "effects/passes/piece_budget.h"

#include "foundation/math/multiples.h"
#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

int64_t Even(int64_t value) { return RoundUpToMultiple(value, 2); }

// Anti-aliasing adds one row and one column at the far sides: 100 by 100 becomes 101 by 101.
GRect PieceOf(int32_t rows, int32_t cols, bool antiAlias) {
  GRect piece(0, 0, cols, rows);
  GrowRect(piece, 0, antiAlias);
  return piece;
}

}  // namespace

bool EffectPieceFits(bool antiAlias, int32_t rows, int32_t cols, Fixed blur, Fixed choke,
                     MatteTechnique technique, int32_t planeCount, int64_t budget) {
  const GRect piece = PieceOf(rows, cols, antiAlias);
  const int64_t planeBytes = 2 * Even(piece.Area());
  int64_t need = planeBytes * planeCount;

  GRect source = piece;
  if (blur > 0) {
    const bool isSoft = technique == MatteTechnique::kSoft;
    isSoft ? GrowByRadius(source, blur) : GrowByRadiusPlusTwo(source, blur);
    // A soft blur works on the piece's width by the source's height, the other techniques on the
    // whole source.
    const int64_t workSamples = isSoft ? int64_t{piece.Width()} * source.Height() : source.Area();
    need = std::max(need, Even(std::max(source.Area(), planeBytes)) + 2 * workSamples);
  }
  if (choke != 0) {
    GrowBySpreadReverse(source, choke);
    // An 8-bit shape and its 16-bit distance map take 3 bytes a pixel.
    need = std::max(need, 3 * source.Area());
  }
  return need <= budget;
}

bool BevelPieceFits(int32_t rows, int32_t cols, Fixed size, Fixed softness,
                    MatteTechnique technique, bool antiAliasGloss, bool antiAliasShape,
                    int64_t budget) {
  const bool isSoft = technique == MatteTechnique::kSoft;
  GRect inner = PieceOf(rows, cols, antiAliasGloss);
  GrowByRadius(inner, size);
  GrowRect(inner, 1, 1 + antiAliasShape);
  GRect outer = inner;
  isSoft ? GrowByRadius(outer, softness) : GrowByRadiusPlusTwo(outer, softness);

  // A 16-bit inner plane and an 8-bit outer one take turns at the front, so the larger decides.
  const int64_t front = std::max(2 * Even(inner.Area()), Even(outer.Area()));
  if (!isSoft) return front + 2 * Even(outer.Area()) <= budget;
  if (softness > 0) return front + 2 * Even(outer.Height()) * Even(inner.Width()) <= budget;
  return front < budget;
}

bool SpreadPieceFits(Fixed spread, int32_t cols, int32_t rows, int64_t budget) {
  if (spread == 0) return true;
  GRect source(0, 0, cols, rows);
  GrowBySpreadReverse(source, spread);
  return 3 * Even(source.Area()) <= budget;
}

int64_t EstimateEffectScratch(int32_t width, int32_t height) {
  constexpr int32_t kBlurGrowth = 462;
  constexpr int32_t kChokeGrowth = 508;
  const int32_t cols = width + 1;
  const int32_t rows = height + 1;
  const int64_t piece = int64_t{cols} * rows;
  const int64_t blurred = GRect(0, 0, cols + kBlurGrowth, rows + kBlurGrowth).Area();
  const int64_t choked = GRect(0, 0, cols + kChokeGrowth, rows + kChokeGrowth).Area();

  const int64_t forBlur = Even(std::max(blurred, 2 * piece)) +
                          2 * std::max(blurred, int64_t{cols + kBlurGrowth} * rows);
  const int64_t forChoke = 2 * choked + std::max(blurred, choked);
  // For 99 by 99 the choke decides: 2 * 608 * 608 + 608 * 608, since 100 + 508 = 608.
  return std::max({forBlur, forChoke, 4 * piece});
}

}  // namespace gvf::fx
