#pragma once

#include "samples/canvas.h"

namespace gvf::sample {

// "GALVORINE" in round-ended strokes, whose middle lines fill the box.
Coverage TitleLettering(const Box& box, double strokeWidth);

}  // namespace gvf::sample
