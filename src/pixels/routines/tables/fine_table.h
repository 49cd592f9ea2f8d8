#pragma once

#include <cstdint>

#include "pixels/routines/sample_math.h"

namespace gvf {

// A curve over 16-bit samples has an entry for every eighth value of 0..32768.
inline constexpr int32_t kFineTableSize = 4097;

// Reads a table that has an entry for every 2^kShift-th position. The entry after is not touched
// where the position falls on an entry, so the last one can be read.
template <int kShift, class Entry>
constexpr int32_t InterpolateTable(const Entry* table, int32_t position) {
  const int32_t index = position >> kShift;
  const int32_t fraction = position & ((1 << kShift) - 1);
  if (fraction == 0) return table[index];
  const int32_t rise = table[index + 1] - table[index];
  return table[index] + ((rise * fraction + (1 << (kShift - 1))) >> kShift);
}

// A sample through a table of its depth: 256 entries for a byte, kFineTableSize for 16 bits.
constexpr uint8_t LookUpSample(const uint8_t* table, uint8_t sample) { return table[sample]; }
constexpr uint16_t LookUpSample(const uint16_t* table, uint16_t sample) {
  return InterpolateTable<3>(table, PinSample16(sample));
}

}  // namespace gvf
