#pragma once

#include "plugin/read_format/plane_layout.h"

namespace gvf {

// Tells the host the kinds, names and colours of the planes after the colour planes, of which there
// must be at least one. The names are taken from the resources that the host has been handed.
void ExportExtraPlanes(TXQ::GVFFormat& format, const PlaneLayout& layout,
                       IImageAttributes& attributes);

}  // namespace gvf
