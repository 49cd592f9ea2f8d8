// Blending a tile through the opacities, masks and blending ranges of a layer.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"

namespace gvf {

class CLayer;
class MaskPlane;

namespace Teluvar {

class ImageTile;

// The factors of a layer's mask, as a set of bits. The compositor spreads them over several blends
// so that each is applied once.
using LayerParts = uint8_t;
inline constexpr LayerParts kFillOpacityPart = 0x01;
inline constexpr LayerParts kOpacityPart = 0x02;
inline constexpr LayerParts kTransparencyPart = 0x04;  // Not of adjustment and fill layers.
inline constexpr LayerParts kLayerMaskPart = 0x08;
inline constexpr LayerParts kVectorMaskPart = 0x10;
inline constexpr LayerParts kFillTransparencyPart = 0x20;  // Of a fill layer.
inline constexpr LayerParts kSourceRangesPart = 0x40;
inline constexpr LayerParts kDestinationRangesPart = 0x80;
inline constexpr LayerParts kAllLayerParts = 0xFF;

// Shifts the pattern of a dissolve, so that each blend of one layer has its own.
struct NoiseOffset {
  int32_t x = 0;
  int32_t y = 0;
};

// Both tiles cover the same rectangle. The mask of a layer in dissolve mode is dissolved whatever
// `mode` is. The source's transparency, if it has one, is copied by kMaskedCopy and limits all
// other modes.
void BlendLayerTile(const CLayer& layer, const ImageTile& source, ImageTile& destination,
                    NoiseOffset noise, LayerParts parts, BlendMode mode);

// Brings `changed`, which began as a copy of `destination`, back into it through `parts`, except
// for the channels that the layer must leave alone.
void MergeChangedCopy(const CLayer& layer, ImageTile& changed, ImageTile& destination,
                      NoiseOffset noise, LayerParts parts);

// Each multiplies `mask` by one factor, and answers false when it is now known to be all zero. A
// layer mask or vector mask that is missing or disabled changes nothing.
bool ApplyLayerTransparencyToMask(const CLayer& layer, MaskPlane& mask);
bool ApplyLayerMaskToMask(const CLayer& layer, MaskPlane& mask);
bool ApplyVectorMaskToMask(const CLayer& layer, MaskPlane& mask);

// Turns each pixel into 0 or 255, by the noise at its position.
void ApplyDissolveToMask(MaskPlane& mask, NoiseOffset noise);

// ImageTile::CopyUnderMask for tiles that cover at least the mask's rectangle.
void CopyUnderMaskInRect(const ImageTile& source, ImageTile& destination, MaskPlane& mask);

// Whether the layer has such a mask, enabled, and it cuts the layer's effects along with the layer.
bool HasGlobalLayerMask(const CLayer& layer);
bool HasGlobalVectorMask(const CLayer& layer);

}  // namespace Teluvar
}  // namespace gvf
