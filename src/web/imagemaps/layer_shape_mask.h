// The area that a layer covers, as an 8-bit channel for the image-map fitting: its transparency
// (or 255 for a layer without pixels of its own), times its masks, united with its effects.

#pragma once

#include <cstdint>

#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

class CLayer;

// The threshold of effect coverage that the fitting uses.
inline constexpr uint8_t kShapeMaskEffectsThreshold = 127;

// Empty for a layer outside any document or an empty rectangle, and then `nonZeroBounds` is left
// as it was; otherwise it receives the bounds of the mask's non-zero pixels.
TiledChannel BuildLayerShapeMask(const CLayer& layer, const GRect& rect, GRect* nonZeroBounds,
                                 uint8_t effectsThreshold);

}  // namespace gvf
