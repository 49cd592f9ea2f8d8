// A colour's binary form before it is decoded: CMYK is in the engine's encoding, unless it has a
// code of its own, and the other spaces are in the editor's.

#pragma once

#include "color/values/color_record.h"

namespace gvf {

class SReadStream;

ColorRecord ReadStoredColor(SReadStream& stream);
// To the editor's encoding.
ColorRecord FromStoredEncoding(ColorRecord record);

}  // namespace gvf
