// Lengths brought up to a whole number of units: tiles, blocks, padded records.
#pragma once

#include <cstdint>

#include "foundation/math/rounding.h"

namespace gvf {

// How many units cover a length that is not negative.
constexpr int64_t CeilDivide(int64_t length, int64_t unit) { return (length + unit - 1) / unit; }

constexpr int64_t RoundUpToMultiple(int64_t length, int64_t unit) {
  return CeilDivide(length, unit) * unit;
}

// What a length lacks of a multiple: 0 .. unit - 1.
constexpr int32_t PaddingToMultiple(int64_t length, int32_t unit) {
  return FloorMod(-length, unit);
}

}  // namespace gvf
