// Scratch tiles that stand in for another tile, but only when they are needed. One that is needed
// points `current` at itself; any other is empty and takes no memory. They have the space of their
// model, and transparency if the model has it and it is to be kept.

#pragma once

#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

class StOptionalImageTile : public StScratchImageTile {
 public:
  StOptionalImageTile(bool needed, ImageTile*& current, const ImageTile& model,
                      bool copyPixels = true, bool keepTransparency = true)
      : StScratchImageTile(needed ? model.GetBounds() : GRect(),
                           needed ? model.GetColorSpace() : nullptr,
                           keepTransparency && model.HasTransparency()) {
    if (!needed) return;
    if (copyPixels) CopyPixelsFrom(model);
    current = this;
  }
};

// Covers only the first scratch piece of the model, and starts out undefined.
class StOptionalImageSubTile : public StScratchImageSubTile {
 public:
  StOptionalImageSubTile(bool needed, ImageTile*& current, const ImageTile& model,
                         bool keepTransparency = true)
      : StScratchImageSubTile(model.GetBounds(), needed ? model.GetColorSpace() : nullptr,
                              keepTransparency && model.HasTransparency()) {
    if (needed) current = this;
  }
};

}  // namespace gvf::Teluvar
