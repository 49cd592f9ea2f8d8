#pragma once

// Distances that filters take in pixels, in percent of the filtered area or in points.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/math/fixed.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

// What a filter run knows of the document, against which units convert.
struct FilterUnitBasis {
  VRect area;
  Fixed resolution = 72 * kFixedOne;  // Pixels per inch.
  int32_t verticalOrigin = 0;
  int32_t horizontalOrigin = 0;
};

// A value v in the unit is v * scale + offset pixels.
struct FilterUnitScale {
  double offset = 0;
  double scale = 1;
};

// Pixels, percent of the area's extent along the axis, or else points. Unless `originAtZero`,
// positions count from the basis' origin.
FilterUnitScale ConvertFilterUnit(ActionKey unit, const FilterUnitBasis& basis, bool horizontal,
                                  bool originAtZero);

}  // namespace gvf
