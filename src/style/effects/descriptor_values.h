// The numbers of effect descriptors. Reading a Fixed saturates, and takes a NaN as 0.

#pragma once

#include "foundation/math/fixed.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

TActionValue MakeFixedValue(Fixed value);
TActionValue MakeFixedUnitValue(Fixed value, ActionKey unit);
TActionValue MakeAngleValue(double degrees);

// Takes an integer too, and rounds.
Fixed GetFixedValue(const TActionValue& value);

// These take only a double, of any unit. The first truncates toward zero.
Fixed GetUnitFixedValue(const TActionValue& value);
double GetUnitDoubleValue(const TActionValue& value);

}  // namespace gvf
