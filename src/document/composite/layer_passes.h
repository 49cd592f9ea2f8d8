// How one layer, with its effects and the layers clipped to it, is drawn.

#pragma once

#include "document/composite/layer_survey.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

// Views of one rectangle: the pixels to draw on, and what a shallow and a deep knockout lay bare.
// Where no layer knocks out, the backdrops may be the destination itself.
struct CompositeTiles {
  ImageTile destination;
  ImageTile groupBackdrop;
  ImageTile documentBackdrop;

  const GRect& GetBounds() const { return destination.GetBounds(); }
  CompositeTiles Within(const GRect& rect) const {
    return {{destination, rect}, {groupBackdrop, rect}, {documentBackdrop, rect}};
  }
};

// Works only on the part of the tiles that the layer reaches, in scratch buffers of that size.
void CompositeLayer(const LayerSurvey& survey, int32_t position, LayerRange clipped,
                    const CompositeTiles& tiles);

}  // namespace gvf::Teluvar
