#pragma once

#include <optional>

#include "document/composite/optional_tiles.h"
#include "document/layers/layer.h"

namespace gvf::Teluvar {

// A layer's stroke, painted over the pixels that lay beneath the layer and held back until the
// other passes have come to where each of its parts belongs. Without a stroke it does nothing.
class StStrokePass {
 public:
  StStrokePass(const CLayer& layer, const ImageTile& backdrop);

  // Each is to be called once at most, with a tile of the backdrop's rectangle.
  void PaintOutside(ImageTile& tile) { Paint(outside_, tile); }
  void PaintInside(ImageTile& tile) { Paint(inside_, tile); }
  void PaintCenter(ImageTile& tile) { Paint(center_, tile); }

 private:
  using OptionalMask = std::optional<StScratchMaskPlane>;

  void MakeMasks(const CLayerFX& effects);
  void Render(const CLayer& layer);
  void Paint(OptionalMask& mask, ImageTile& tile);

  // Scratch memory: these are made in the order in which they stand.
  ImageTile* paint_ = nullptr;
  StOptionalImageTile paintBuffer_;
  OptionalMask inside_;
  OptionalMask outside_;
  OptionalMask center_;
};

}  // namespace gvf::Teluvar
