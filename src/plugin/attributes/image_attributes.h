#pragma once

#include "plugin/read_format/plane_layout.h"

namespace gvf {

// Sets the host's tags for an open document. With `previewOnly`, a thumbnail takes the place of the
// resources, the extra planes and the inks, if the file has one.
void DescribeImage(TXQ::GVFFormat& format, const PlaneLayout& layout, bool previewOnly,
                   IImageAttributes& attributes);

}  // namespace gvf
