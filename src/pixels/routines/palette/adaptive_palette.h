#pragma once

#include <cstdint>

#include "pixels/routines/palette/histogram.h"
#include "pixels/routines/palette/palette.h"

namespace gvf::routines {

// The forced colours, then colours that fit the histogram, by hue, up to `wanted` (at most 256) in
// all. `perceptual` weighs errors in red, green and blue as 3 : 6 : 2.
void BuildAdaptivePalette(const ColorHistogram& histogram, const Palette& forced, Palette& palette,
                          int32_t wanted, bool perceptual);

}  // namespace gvf::routines
