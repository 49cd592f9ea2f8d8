#pragma once

// Builders for the 256-entry lookup tables of adjustments. Byte tables span 0..255 and 16-bit
// tables 0..65535. The arguments often come straight from a file, so entries outside the table are
// skipped.

#include <cstdint>

namespace gvf {

// Entries first..last, inclusive.
void FillTableRange8(uint8_t* table, int16_t first, int16_t last, uint8_t value);
void FillTableRange16(uint16_t* table, int16_t first, int16_t last, uint16_t value);

// A straight line from (x0, y0) to (x1, y1), rounded half away from y0. Nothing when x0 > x1; y0
// alone when x0 = x1.
void RampTable(void* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1, bool is16);
void RampTable8(uint8_t* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1);

// The same on a cyclic table of `size` entries: when x1 < x0 the line wraps past the end.
void RampTableCyclic16(int16_t x0, int16_t x1, int16_t y0, int16_t y1, uint16_t size,
                       uint16_t* table);

// A parabola between the two points, level at its lower value when `flatAtLow`, else at its higher.
// Two that meet half way make an S-shaped step.
void ParabolicRampTable(uint8_t* table, int16_t x0, int16_t x1, int16_t y0, int16_t y1,
                        bool flatAtLow);

// x ^ (100 / gammaPercent) over the whole table. Above 100 the curve would start vertically, so a
// cubic of finite slope replaces its low end. Percentages below 1 count as 1.
void BuildGammaTable8(uint8_t* table, int16_t gammaPercent);
void BuildGammaTable16(uint16_t* table, int16_t gammaPercent);

// That curve, stretched between the two points; a gamma of 1.0 gives the straight line.
void GammaRampTable(void* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1, double gamma,
                    bool is16);
void GammaRampTable8(uint8_t* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1,
                     double gamma);

// Moves every value `percent` of the way to `max` (at least 1), or to 0 for a negative percentage.
void BuildPercentShiftTable(int16_t percent, uint8_t max, uint8_t* table);

// `inside` from a to b (in either order), easing to `outside` over `fuzz` entries on both sides.
void BuildSoftBandTable(int16_t a, int16_t b, uint8_t inside, uint8_t outside, int16_t fuzz,
                        uint8_t* table);
// A band of 255 on 0 when `select`, else of 0 on 255.
void BuildBandTable(int16_t a, int16_t b, int16_t fuzz, uint8_t* table, bool select);

// How much each tone belongs to the three ranges of the colour balance.
void BuildShadowsCurve(uint8_t* table);
void BuildMidtonesCurve(uint8_t* table);
void BuildHighlightsCurve(uint8_t* table);

// 0 below `level`, 255 from there on.
void BuildThresholdTable(uint8_t* table, int16_t level);

// out[i] = second[first[i]]. `out` may be `first`.
void ComposeTable8(uint8_t* out, const uint8_t* first, const uint8_t* second);

void ExpandTable8To16(const uint8_t* in, uint16_t* out);
void NarrowTable16To8(const uint16_t* in, uint8_t* out);

// Moves the first and the last entry apart until they differ by at least 64.
void SpreadTableEnds(uint8_t* table);

}  // namespace gvf
