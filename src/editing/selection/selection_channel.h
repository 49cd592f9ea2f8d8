// The pixel selection's channel operations that need no editor: combining two channels, and the
// channel that a layer's masks make.

#pragma once

#include <cstdint>

#include "document/layers/layer.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/tile_processors.h"

namespace gvf::Teluvar {

class ImageEditor;

// How a channel is laid onto the selection. The numbers are those that callers store.
enum class CombineMode : int32_t {
  kReplace = 1,
  kAdd = 2,        // min(255, destination + source)
  kSubtract = 3,   // max(0, destination - source)
  kIntersect = 4,  // min(destination, source)
};

// Lays `source` onto `destination` over the source's bounds (the destination's for an
// intersection); outside its bounds a channel counts as 0. Other modes leave the destination as it
// is.
void CombineChannels(const TiledChannel& source, TiledChannel& destination, CombineMode mode);

// What the layer's enabled masks let through over `rect`; 255 everywhere for a layer that has none
// or is in no document.
void MakeLayerMaskChannel(const GRect& rect, const CLayer& layer, TiledChannel& channel);

// Multiplies the pixels of a channel by the selection.
class CApplySelection final : public ChannelTileProcessor {
 public:
  explicit CApplySelection(ImageEditor& editor) : editor_(editor) {}

  bool Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) override;
  // Nothing outside is selected.
  GRect Bounds() const;

 private:
  ImageEditor& editor_;
};

}  // namespace gvf::Teluvar
