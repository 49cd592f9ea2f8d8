/*
 * Converts Fixed numbers and doubles to descriptor values and back, attaching a unit where one is
 * given.
 */
#include "style/effects/descriptor_values.h"

#include "streams/descriptors/units.h"

namespace gvf {

TActionValue MakeFixedValue(Fixed value) { return TActionValue(FixedAsDouble(value)); }

TActionValue MakeFixedUnitValue(Fixed value, ActionKey unit) {
  return TActionValue(FixedAsDouble(value), unit);
}

TActionValue MakeAngleValue(double degrees) { return TActionValue(degrees, kAngleUnit); }

Fixed GetFixedValue(const TActionValue& value) { return RoundToFixed16(value.GetDouble()); }

// Unlike GetFixedValue this does not round, so a fraction finer than Fixed can hold is cut off.
Fixed GetUnitFixedValue(const TActionValue& value) { return DoubleToFixed(value.GetUnitDouble()); }

double GetUnitDoubleValue(const TActionValue& value) { return value.GetUnitDouble(); }

}  // namespace gvf
