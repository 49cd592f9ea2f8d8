#pragma once

#include "effects/processors/fx_proc.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf::fx {

// A processor that paints into a tile array, through one scratch tile for each piece.
class TileArrayFXProc : public CFXProc {
 public:
  void ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) override;
  void Process(MaskPlane& mask) override;

 protected:
  enum class Contents {
    kReplace,  // The first piece resets the array to the processor's area; tiles start undefined.
    kKeep,     // The array keeps its bounds, and tiles start with its pixels.
  };

  TileArrayFXProc(Teluvar::ImageTileArray& target, Contents contents, LProgressScope& progress)
      : target_(target), contents_(contents), progress_(progress) {}

  // The tile has the mask's bounds and a transparency plane.
  virtual void ProcessTileWithRamp(Teluvar::ImageTile& /*tile*/, MaskPlane& /*mask*/,
                                   const FXPlane& /*ramp*/) {}
  virtual void ProcessTile(Teluvar::ImageTile& tile, MaskPlane& mask) = 0;

 private:
  void PaintPiece(MaskPlane& mask, const FXPlane* ramp);

  Teluvar::ImageTileArray& target_;
  Contents contents_;
  bool isPrepared_ = false;
  AreaProgress progress_;
};

}  // namespace gvf::fx
