#pragma once

#include <optional>

#include "effects/kernels/fx_plane.h"
#include "foundation/geometry/rect.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

class CLayer;

namespace fx {

// The shape that a layer's effects are made from: its transparency, if that shapes the layer, cut
// by those of its masks that are not global. A layer with none of these covers everything.
class LayerEffectSource {
 public:
  // The layer belongs to a document. Only `rect` may be asked for.
  LayerEffectSource(const CLayer& layer, const GRect& rect);

  // Fetches the layer's transparency, once.
  void Refresh();

  // Fills the bounds of an 8-bit plane.
  void ReadMask(const FXPlane& plane);

  // The part of `rect` outside which the shape is known to be clear.
  GRect GetBounds(GRect rect);

 private:
  void MultiplyByCoverage(MaskPlane& mask) const;

  const CLayer& layer_;
  GRect rect_;
  bool useLayerMask_;
  bool useVectorMask_;
  bool useCoverage_;
  std::optional<TiledChannel> coverage_;
};

// Of the layer's pixels that are not clear.
GRect GetLayerContentBounds(const CLayer& layer);

}  // namespace fx
}  // namespace gvf
