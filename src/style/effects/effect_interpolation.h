#pragma once

#include <cstdint>

#include "style/effects/layer_fx.h"

namespace gvf {

// A document's global light, in whole degrees.
struct EffectLight {
  int32_t angle;
  int32_t altitude;
};

// The effects between two animation frames: `a` at t = 0 and `b` at t = 1. An effect that is on in
// only one of them fades; settings that cannot be blended are those of `a`.
CLayerFX InterpolateLayerFX(const CLayerFX& a, const CLayerFX& b, double t, EffectLight lightA,
                            EffectLight lightB);

}  // namespace gvf
