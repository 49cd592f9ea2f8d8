// The pass that lights the layer's shape as a relief and splits it into highlights and shadows.

#pragma once

#include <cstdint>
#include <optional>

#include "effects/passes/shape_ramp.h"
#include "effects/processors/color_procs.h"
#include "effects/processors/pattern_procs.h"

namespace gvf::fx {

// In the order in which they act on the layer's shape.
struct BevelSettings {
  MatteTechnique technique = MatteTechnique::kSoft;
  Fixed size = 0;

  Contour shapeContour;
  InputRange range;
  bool antiAliasShape = false;

  std::optional<PatternPaint> texture;  // An empty pattern counts as none.
  bool invertTexture = false;
  Fixed textureDepth = kFixedHundredPercent;

  Fixed depth = kFixedHundredPercent;
  int32_t angle = 0;  // Of the light, in degrees.
  int32_t altitude = 0;

  Contour glossContour;
  bool antiAliasGloss = false;
  Fixed soften = 0;

  bool dither = false;  // Fades both results out where the unshaped ramp ends.
  Fixed ditherAmount = 0;
};

// Every piece goes to `highlights` first.
void RenderBevelMasks(const CLayer& layer, const GRect& rect, const BevelSettings& settings,
                      CFXProc& highlights, CFXProc& shadows);

// The pass with one pair of processors each.

struct BevelPaints {
  ColorPaint highlight;
  ColorPaint shadow;
};

void ApplyBevelMasks(const CLayer& layer, const BevelSettings& settings, const BevelPaints& paints,
                     Teluvar::ImageTile& tile, LProgressScope& progress);

void BlendBevelMasksIntoChannel(const CLayer& layer, const GRect& rect,
                                const BevelSettings& settings, TiledChannel& channel,
                                uint8_t threshold, LProgressScope& progress);

enum class BevelTone { kHighlights, kShadows };

TiledChannel ExtractBevelMaskToChannel(const CLayer& layer, const GRect& rect,
                                       const BevelSettings& settings, BevelTone tone,
                                       LProgressScope& progress);

// Paints over the pixels that the arrays have; the two may be the same.
void ExtractBevelMaskToTileArray(const CLayer& layer, const GRect& rect,
                                 const BevelSettings& settings, const BevelPaints& paints,
                                 Teluvar::ImageTileArray& highlights,
                                 Teluvar::ImageTileArray& shadows, LProgressScope& progress);

}  // namespace gvf::fx
