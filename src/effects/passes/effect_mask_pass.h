// The pass that makes both shadows and both glows.

#pragma once

#include <cstdint>

#include "effects/passes/shape_ramp.h"
#include "effects/processors/color_procs.h"
#include "style/gradients/gradient.h"

namespace gvf::fx {

// In the order in which they act on the layer's shape.
struct EffectMaskSettings {
  GPoint offset;
  Fixed choke = 0;            // A negative choke spreads.
  bool invertBefore = false;  // Only before a distance map.
  MatteTechnique technique = MatteTechnique::kSoft;
  Fixed blur = 0;
  bool invertResult = false;
  Contour contour;
  InputRange range;
  bool antiAlias = false;
  uint8_t jitter = 0;   // Noise in the ramp.
  uint8_t noise = 0;    // Noise in the coverage.
  bool dither = false;  // Fades the result out where the unshaped ramp ends.
  Fixed ditherAmount = 0;
};

// The processor hears nothing when the effect cannot reach `rect`.
void RenderEffectMask(const CLayer& layer, const GRect& rect, const EffectMaskSettings& settings,
                      CFXProc& processor);

// The pass with one processor each.

void ApplyEffectMask(const CLayer& layer, const EffectMaskSettings& settings,
                     const ColorPaint& paint, Teluvar::ImageTile& tile, LProgressScope& progress);

// A gradient that only fades one colour out is painted as that colour, without jitter.
void ApplyGlowMask(const CLayer& layer, const EffectMaskSettings& settings,
                   const Teluvar::Gradient& gradient, Blending blending, Teluvar::ImageTile& tile,
                   LProgressScope& progress);

void BlendEffectMaskIntoChannel(const CLayer& layer, const GRect& rect,
                                const EffectMaskSettings& settings, TiledChannel& channel,
                                uint8_t threshold, LProgressScope& progress);

// Empty when the effect cannot reach `rect`.
TiledChannel ExtractEffectMaskToChannel(const CLayer& layer, const GRect& rect,
                                        const EffectMaskSettings& settings,
                                        LProgressScope& progress);

void ExtractGlowToTileArray(const CLayer& layer, const GRect& rect,
                            const EffectMaskSettings& settings, const Teluvar::Gradient& gradient,
                            Teluvar::ImageTileArray& tiles, LProgressScope& progress);

}  // namespace gvf::fx
