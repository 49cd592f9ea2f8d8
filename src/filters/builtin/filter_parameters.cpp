/*
 * Reads numbers with their units from a descriptor for the filter commands. ReadPixelCount chains
 * the fallback reads, so each key that is present replaces the value and the unit before it.
 */
#include "filters/builtin/filter_parameters.h"

#include <cmath>

namespace gvf {

UnitValue ReadUnitValue(const TActionDescriptor& parameters, ActionKey key,
                        const UnitValue& fallback) {
  return parameters.HasKey(key) ? ReadUnitValue(parameters, key) : fallback;
}

UnitValue ReadUnitValue(const TActionDescriptor& parameters, ActionKey key) {
  UnitValue read;
  const TActionValue value = parameters.GetNormalizedValue(key);
  if (value.GetKind() == TActionValue::Kind::kInteger) {
    read.value = value.GetInteger();
  } else {
    read.value = parameters.GetUnitDouble(key, &read.unit);
  }
  if (read.unit.IsNull() || read.unit == kNoneUnitKey) read.unit = kPixelsUnitKey;
  return read;
}

int32_t ReadPixelCount(const TActionDescriptor& parameters, ActionKey first, ActionKey second,
                       int32_t lo, int32_t hi, ActionKey& unit) {
  UnitValue read{static_cast<double>(lo), kPixelsUnitKey};
  read = ReadUnitValue(parameters, first, read);
  read = ReadUnitValue(parameters, second, read);
  unit = read.unit;
  // Truncating first turns 3.9 into 3; LimitDouble then maps NaN to lo, so the cast gets a number
  // within range.
  return static_cast<int32_t>(LimitDouble(std::trunc(read.value), lo, hi));
}

}  // namespace gvf
