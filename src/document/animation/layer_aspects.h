// The parts of a layer's settings that comps capture and that frames copy from one another. The
// bits are not those of a layer's unify flags.

#pragma once

#include <cstdint>

namespace gvf {

class CLayer;
class LayerSettings;

inline constexpr uint32_t kAspectVisibility = 1;  // With the switches of the masks.
inline constexpr uint32_t kAspectPosition = 2;
inline constexpr uint32_t kAspectStyle = 4;
inline constexpr uint32_t kAspectLayerSpecific = 8;
inline constexpr uint32_t kEveryAspect = 15;
// Exactly this value stands for the whole record, the ID included.
inline constexpr uint32_t kWholeSettings = 0xFFFF;

void CopyLayerAspects(LayerSettings& destination, const LayerSettings& source, uint32_t aspects);

// Compares two states of `layer`, leaving out masks that it lacks. The layer-specific settings
// count as part of the style here.
bool EqualLayerAspects(const CLayer& layer, const LayerSettings& a, const LayerSettings& b,
                       uint32_t aspects);

}  // namespace gvf
