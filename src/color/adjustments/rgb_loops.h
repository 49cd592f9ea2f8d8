// The adjustment loops of the RGB space and of CMYK, whose inverted inks behave like red, green and
// blue. The pixel routines have loops of the same names that round differently; these are the ones
// that adjustment layers are exact to. The two tiles may be one.

#pragma once

#include <cstdint>

#include "pixels/storage/tile/adjustment_tables.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

// The entry of the lightness-per-hue table that takes a colour all the way to its brightest
// component.
inline constexpr int32_t kRGBFullLightness = 8192;

// Writes the first three planes.
void ShiftHueAndSaturation(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                           const Teluvar::HueSaturationTables& tables);

// These two take a fourth plane as black, which darkens the colour by which they choose.
void CorrectSelectiveColor(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                           const Teluvar::SelectiveColorTables& tables);
void MapLuminanceToRamps(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination,
                         const Teluvar::GradientMapRamps& ramps, bool dither);

}  // namespace gvf
