/*
 * Gathers the pieces of a pass into a mask or a channel. SetRect must come before the first piece,
 * which prepares the target where that is needed.
 */
#include "effects/processors/coverage_procs.h"

#include <utility>

namespace gvf::fx {

void ExtractMaskFXProc::Process(MaskPlane& mask) {
  if (!std::exchange(isPrepared_, true)) {
    target_.GetBaseForOverwrite();
    target_.SetBounds(GetRect());
  }
  MaskSubPlane(target_, mask.GetBounds()).CopyFrom(mask);
}

void GetFXMaskProc::Process(MaskPlane& mask) {
  // Once only, or each piece would wipe out those before it.
  if (!std::exchange(isPrepared_, true)) target_ = TiledChannel(GetRect(), 0);
  target_.WriteMask(mask);
  progress_.Add(mask.GetBounds(), GetRect());
}

bool StBlendWithChannel::Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) {
  const MaskPlane part = MaskPlane::SubView(mask_, piece);
  const SampleRows<const uint8_t> coverage(part.GetBaseKeepConstant(), part.GetRowBytes());
  for (int32_t y = 0; y < piece.Height(); ++y) {
    const uint8_t* added = coverage[y];
    uint8_t* row = RowAt(pixels, y, rowBytes);
    for (int32_t x = 0; x < piece.Width(); ++x) {
      // Adds a share of what is still missing, so the sum cannot pass 255: 51 over 155 adds 51 *
      // 100 / 255 = 20 and gives 175.
      if (added[x] >= threshold_) row[x] += Mul255(added[x], kFull8 - row[x]);
    }
  }
  return true;
}

void BlendFXProc::Process(MaskPlane& mask) {
  StBlendWithChannel blend(mask, threshold_);
  // Progress is counted by piece below, not by the channel's tiles.
  LProgressScope unreported;
  target_.ProcessTiles(mask.GetBounds(), blend, unreported);
  progress_.Add(mask.GetBounds(), GetRect());
}

}  // namespace gvf::fx
