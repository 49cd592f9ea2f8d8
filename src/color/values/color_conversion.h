// The built-in converter between colour models, which single colours use instead of the colour
// engine. It knows no profiles, and a conversion to Lab keeps only the luminance. A source that it
// does not know is black; a target that it does not know gets zero components.

#pragma once

#include <array>
#include <cstdint>

#include "color/values/color_record.h"

namespace gvf {

// In the editor's encoding.
ColorRecord ConvertColorRecord(const ColorRecord& source, ColorRecordSpace target);

// In the engine's encoding.
ColorRecord ConvertEngineRecord(const ColorRecord& source, ColorRecordSpace target);

// Whether the pair counts as built in. Others convert too, RGB to gray among them.
bool IsBuiltInConversion(ColorRecordSpace from, ColorRecordSpace to);

// Hue, saturation and brightness, all of 0..65535 like the arguments; each is truncated.
std::array<uint16_t, 3> RGBToHSB16(uint16_t red, uint16_t green, uint16_t blue);

}  // namespace gvf
