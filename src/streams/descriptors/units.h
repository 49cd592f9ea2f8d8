// The units of descriptor numbers, and percentages.

#pragma once

#include <cstdint>
#include <string_view>

#include "streams/descriptors/action_descriptor.h"

namespace gvf {

inline constexpr char kPixelsUnit[] = "pixelsUnit";
inline constexpr char kAngleUnit[] = "angleUnit";
inline constexpr char kNoneUnit[] = "noneUnit";
inline constexpr char kPercentUnit[] = "percentUnit";
inline constexpr char kDensityUnit[] = "densityUnit";
inline constexpr char kDistanceUnit[] = "distanceUnit";

// Between the names above and their codes in files. Anything unknown counts as kNoneUnit.
uint32_t UnitCodeFromName(std::string_view name);
const char* UnitNameFromCode(uint32_t code);

TActionValue MakePercentValue(double part, double whole);

// 255 is 100 percent.
TActionValue MakePercentFromByte(uint8_t byte);

// These two read any unit double as a percentage; an integer value is refused.
double GetPercentScaled(const TActionValue& value, double scale);

// Halves round away from zero. The result is not limited to a byte's range.
int32_t PercentToByte(const TActionValue& value);

}  // namespace gvf
