/*
 * Takes each piece through a scratch tile: the tile is read from the array if its pixels are kept,
 * painted by the subclass, and written back.
 */
#include "effects/processors/tile_array_proc.h"

#include <utility>

namespace gvf::fx {

void TileArrayFXProc::ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) {
  PaintPiece(mask, &ramp);
}

void TileArrayFXProc::Process(MaskPlane& mask) { PaintPiece(mask, nullptr); }

void TileArrayFXProc::PaintPiece(MaskPlane& mask, const FXPlane* ramp) {
  Teluvar::StScratchImageTile tile(mask.GetBounds(), target_.GetColorSpace(),
                                   /*hasTransparency=*/true);
  if (contents_ == Contents::kKeep) {
    target_.ReadTile(tile);
  } else if (!std::exchange(isPrepared_, true)) {
    // Reached by the first piece only, as another reset would drop the pieces already written. An
    // array that gets no piece stays untouched.
    target_.Reset(GetRect());
  }

  if (ramp) {
    ProcessTileWithRamp(tile, mask, *ramp);
  } else {
    ProcessTile(tile, mask);
  }
  target_.WriteTile(tile);
  progress_.Add(tile.GetBounds(), GetRect());
}

}  // namespace gvf::fx
