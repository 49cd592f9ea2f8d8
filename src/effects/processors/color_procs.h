// Processors that paint one colour.

#pragma once

#include "color/values/shared_color.h"
#include "effects/processors/tile_array_proc.h"

namespace gvf::fx {

struct ColorPaint {
  SharedColor color;
  Blending blending;

  // Paints the part of the tile under the mask's bounds, and uses the mask up.
  void PaintThrough(MaskPlane& mask, const Teluvar::ImageTile& tile) const;
};

class ApplyFXProc final : public CFXProc {
 public:
  ApplyFXProc(Teluvar::ImageTile& tile, const ColorPaint& paint, LProgressScope& progress)
      : tile_(tile), paint_(paint), progress_(progress) {}

  void Process(MaskPlane& mask) override;

 private:
  Teluvar::ImageTile& tile_;
  ColorPaint paint_;
  AreaProgress progress_;
};

// Paints over the pixels that the array has.
class ApplyTileArrayFXProc final : public TileArrayFXProc {
 public:
  ApplyTileArrayFXProc(Teluvar::ImageTileArray& target, const ColorPaint& paint,
                       LProgressScope& progress)
      : TileArrayFXProc(target, Contents::kKeep, progress), paint_(paint) {}

 private:
  void ProcessTile(Teluvar::ImageTile& tile, MaskPlane& mask) override {
    paint_.PaintThrough(mask, tile);
  }

  ColorPaint paint_;
};

// Fills tiles with a colour, and their transparency from a channel.
class StMaskedColorFill final : public Teluvar::ImageTileProcessor {
 public:
  StMaskedColorFill(const SharedColor& color, const TiledChannel& channel)
      : color_(color), channel_(channel) {}

  bool Process(Teluvar::ImageTile& tile) override;

 private:
  SharedColor color_;
  const TiledChannel& channel_;
};

// The array becomes the colour with the channel as its transparency, unless the channel is empty.
void FillTileArrayWithMaskedColor(const TiledChannel& channel, Teluvar::ImageTileArray& tiles,
                                  const SharedColor& color);

}  // namespace gvf::fx
