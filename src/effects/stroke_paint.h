// A stroke's colour, gradient or pattern.

#pragma once

#include "effects/processors/fx_proc.h"
#include "pixels/storage/array/image_tile_array.h"
#include "style/effects/layer_fx.h"

namespace gvf {

class CLayer;

// Whether there is a stroke that hides what lies under it.
bool IsStrokeOpaque(const CLayerFX& effects);

namespace fx {

// A gradient that runs across the band, so that only the stroke's pass can paint it.
bool IsShapeBurst(const StrokeFX& stroke);

// How far the stroke runs from the shape's edge: half its size when it is centred.
Fixed StrokeReach(const StrokeFX& stroke);

// Paints over all of the tile, unless the stroke is a shape burst.
void FillStrokeTile(const CLayer& layer, const StrokeFX& stroke, Teluvar::ImageTile& tile,
                    LProgressScope& progress);

// The array becomes the paint within a band that runs `reach` from the edge, unless there is no
// such band in `rect`.
void ExtractStrokeToTileArray(const CLayer& layer, const GRect& rect, const StrokeFX& stroke,
                              Fixed reach, Teluvar::ImageTileArray& tiles,
                              LProgressScope& progress);

}  // namespace fx
}  // namespace gvf
