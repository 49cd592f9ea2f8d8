// Repeats a pattern over tiles and planes.
//
// `phase` is where a top-left corner of the pattern lies in the document. At scale 1 it is rounded
// to whole pixels; at any other the pattern is resampled bilinearly. Below scale 0.5 that is done
// from a reduced copy if `allowHalving` is set, or if the area would take too much of the pattern
// at once. A scale that is not positive and finite counts as 1.
//
// An empty pattern is clear white.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/geometry/double_point.h"
#include "style/patterns/pattern_tiles.h"

namespace gvf::Teluvar {

// Overwrites every plane. A tile of another space shows the pattern's first channel as gray.
void FillTileFromPattern(const PatternTiles& pattern, ImageTile& tile, DoublePoint phase,
                         double scale, bool allowHalving);

// `channel` is a colour channel of the pattern or kTransparencyIndex.
void FillPlaneFromPattern(const PatternTiles& pattern, MaskPlane& plane, int channel,
                          DoublePoint phase, double scale, bool allowHalving);

// From the pattern's luminance over white.
void FillPlaneFromLuminance(const PatternTiles& pattern, MaskPlane& plane, DoublePoint phase,
                            double scale, bool allowHalving);

// Paints the pattern over what the tile holds, with halving allowed.
void FillTileWithPattern(const PatternTiles& pattern, ImageTile& tile, BlendMode mode,
                         uint8_t opacity, DoublePoint phase, double scale);

}  // namespace gvf::Teluvar
