#pragma once

// Lookup tables that all pixel loops share. The start-up objects of "pixels/routines/startup.h"
// fill them; tests below the core use "tests/support/pixel_tables.h".

#include <array>
#include <cstdint>

namespace gvf {

using ByteTable = std::array<uint8_t, 256>;
using WordTable = std::array<uint16_t, 256>;

namespace internal {
extern const uint8_t* divisionTable;
extern ByteTable identityTable;
extern WordTable expansionTable;
extern const uint8_t* hueRamp;
extern const uint8_t* orderedDitherMatrix;
}  // namespace internal

// 256 rows (dividend) of 256 bytes (divisor): 255 * dividend / divisor with halves rounded up, and
// at most 255. A dividend of 0 gives 0 even for the divisor 0. Null until the core starts.
inline const uint8_t* DivisionTable() { return internal::divisionTable; }

// One entry of it. A loop that writes bytes should fetch DivisionTable() once and pass it in.
inline uint8_t Divide255(uint8_t dividend, uint8_t divisor,
                         const uint8_t* table = DivisionTable()) {
  return table[dividend << 8 | divisor];
}

// Entry i is i.
inline const ByteTable& IdentityTable() { return internal::identityTable; }
// Entry i is 257 * i, so 0..65535: the range of 16-bit tables, not that of 16-bit samples.
inline const WordTable& ExpansionTable() { return internal::expansionTable; }

// The share of red in each of the 256 hues of a turn.
inline const uint8_t* HueRamp() { return internal::hueRamp; }
// The thresholds, 4..252, of the 8 by 8 ordered dither, row by row.
inline const uint8_t* OrderedDitherMatrix() { return internal::orderedDitherMatrix; }

// Entry i is 16384 * sqrt(1 + (i / 256)^2), rounded. Needs no start-up.
const std::array<uint16_t, 257>& HypotenuseTable();

void BuildDivisionTable();
void BuildIdentityTables();
// Installs the hue ramp and the dither matrix.
void InstallBuiltInPixelTables();

}  // namespace gvf
