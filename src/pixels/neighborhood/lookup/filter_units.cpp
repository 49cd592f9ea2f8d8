/*
 * Turns a unit into a scale and an offset in pixels, taking the area's extent, the resolution or
 * the origin from the basis.
 */
#include "pixels/neighborhood/lookup/filter_units.h"

#include "streams/descriptors/units.h"

namespace gvf {

FilterUnitScale ConvertFilterUnit(ActionKey unit, const FilterUnitBasis& basis, bool horizontal,
                                  bool originAtZero) {
  constexpr double kPointsPerInch = 72;
  FilterUnitScale result;
  if (unit == ActionKey(kPixelsUnit)) {
    result.scale = 1.0;
  } else if (unit == ActionKey(kPercentUnit)) {
    result.scale = (horizontal ? basis.area.Width() : basis.area.Height()) * 0.01;
  } else {
    // Any other unit counts as points: at 144 pixels per inch, one point is 144 / 72 = 2 pixels.
    result.scale = basis.resolution * (1.0 / kFixedOne) * (1.0 / kPointsPerInch);
  }
  const int32_t origin = horizontal ? basis.horizontalOrigin : basis.verticalOrigin;
  result.offset = originAtZero ? 0.0 : -static_cast<double>(origin);
  return result;
}

}  // namespace gvf
