// Taking a layer's effects apart into pixels that ordinary layers can hold.

#pragma once

#include <cstdint>
#include <optional>

#include "color/values/shared_color.h"
#include "foundation/blend_mode.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf {

class CLayer;

// The inner parts are not cut to the layer's shape: they are meant to be clipped to it.
enum class EffectPart : int32_t {
  kDropShadow = 0,
  kOuterGlow = 1,
  kOuterStroke = 2,
  kOuterBevelHighlights = 3,
  kOuterBevelShadows = 4,
  kPatternFill = 5,
  kColorFill = 6,
  kGradientFill = 7,
  kSatin = 8,
  kInnerGlow = 9,
  kInnerShadow = 10,
  kInnerStroke = 11,
  kInnerBevelHighlights = 12,
  kInnerBevelShadows = 13,
  kCenteredStroke = 14,
  kEmbossHighlights = 15,
  kEmbossShadows = 16,
  kStrokeEmboss = 17,  // Painted over the pixels that the array has. The strokes include it.
};

// How a part is to be blended.
struct EffectPartPaint {
  std::optional<SharedColor> color;  // For a part that is one colour through a mask.
  BlendMode blendMode = BlendMode::kNormal;
  uint8_t opacity = 255;
};

// Replaces the pixels of `tiles`, which has transparency, unless the part reaches nowhere. The
// layer belongs to a document; whether its effects are visible does not matter.
EffectPartPaint RenderEffectPart(const CLayer& layer, EffectPart part,
                                 Teluvar::ImageTileArray& tiles, LProgressScope& progress);

}  // namespace gvf
