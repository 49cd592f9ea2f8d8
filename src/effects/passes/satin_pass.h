// The pass that makes satin: the difference between two copies of the blurred, contoured shape that
// are moved opposite ways.

#pragma once

#include "effects/processors/color_procs.h"
#include "style/effects/effect_settings.h"

namespace gvf {

class CLayer;

namespace fx {

// All three take the satin's cached offset as it is.
void RenderSatinMask(const CLayer& layer, const GRect& rect, const SatinFX& satin,
                     CFXProc& processor);

void ApplySatinMask(const CLayer& layer, const SatinFX& satin, Teluvar::ImageTile& tile,
                    LProgressScope& progress);

// Empty when the satin cannot reach `rect`.
TiledChannel ExtractSatinMaskToChannel(const CLayer& layer, const GRect& rect, const SatinFX& satin,
                                       LProgressScope& progress);

}  // namespace fx
}  // namespace gvf
