#pragma once

#include <cstdint>

namespace gvf {

class CLayer;
class LProgressScope;
class TiledChannel;

// Unites the channel, within its bounds, with what the visible effects around the layer cover,
// whatever their opacities. Coverage below the threshold does not count.
void AddEffectsCoverage(const CLayer& layer, TiledChannel& channel, uint8_t threshold,
                        LProgressScope& progress);

}  // namespace gvf
