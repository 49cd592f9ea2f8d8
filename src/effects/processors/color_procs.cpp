/*
 * Paints a colour through masks: straight onto a tile for each piece of a pass, or into a fresh
 * tile array from a collected channel.
 */
#include "effects/processors/color_procs.h"

namespace gvf::fx {

void ColorPaint::PaintThrough(MaskPlane& mask, const Teluvar::ImageTile& tile) const {
  if (blending.opacity == 0) return;
  // The opacity goes into the mask itself, so a mask can be painted only once.
  mask.ScaleBy(blending.opacity);
  Teluvar::ImageTile(tile, mask.GetBounds()).BlendColor(color, mask, blending.mode);
}

void ApplyFXProc::Process(MaskPlane& mask) {
  paint_.PaintThrough(mask, tile_);
  progress_.Add(mask.GetBounds(), GetRect());
}

bool StMaskedColorFill::Process(Teluvar::ImageTile& tile) {
  StScratchMaskPlane mask(tile.GetBounds());
  channel_.ReadIntoMask(mask);
  tile.FillWithColor(color_, &mask);
  return true;
}

void FillTileArrayWithMaskedColor(const TiledChannel& channel, Teluvar::ImageTileArray& tiles,
                                  const SharedColor& color) {
  // Comes before Reset, so an empty channel leaves the array's pixels alone.
  if (channel.IsEmpty()) return;
  tiles.Reset(channel.GetBounds());
  StMaskedColorFill fill(color, channel);
  LProgressScope unreported;
  tiles.ProcessTiles(channel.GetBounds(), fill, unreported);
}

}  // namespace gvf::fx
