/*
 * Converts unit names to file codes and back, and makes and reads percentages held as a number
 * with a unit. Both lookups search the one table of names, so a unit added there works in both
 * directions.
 */
#include "streams/descriptors/units.h"

#include <algorithm>
#include <iterator>

#include "foundation/math/rounding.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

constexpr const char* kUnits[] = {kPixelsUnit,  kAngleUnit,   kNoneUnit,
                                  kPercentUnit, kDensityUnit, kDistanceUnit};

}  // namespace

uint32_t UnitCodeFromName(std::string_view name) {
  const bool known = std::find(std::begin(kUnits), std::end(kUnits), name) != std::end(kUnits);
  return CodeForName(known ? name : kNoneUnit);
}

const char* UnitNameFromCode(uint32_t code) {
  // No table of codes is kept: CodeForName is applied to the names in turn until one gives the
  // code sought.
  const auto* unit = std::ranges::find(kUnits, code, CodeForName);
  return unit != std::end(kUnits) ? *unit : kNoneUnit;
}

TActionValue MakePercentValue(double part, double whole) {
  return TActionValue(part * 100.0 / whole, kPercentUnit);
}

TActionValue MakePercentFromByte(uint8_t byte) { return MakePercentValue(byte * (1.0 / 255), 1.0); }

double GetPercentScaled(const TActionValue& value, double scale) {
  return value.GetUnitDouble() * scale * 0.01;
}

int32_t PercentToByte(const TActionValue& value) {
  return RoundToInt32(value.GetUnitDouble() * 0.01 * 255.0);
}

}  // namespace gvf
