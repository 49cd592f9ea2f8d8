/*
 * Computes the tables entry by entry from a formula for position x. Nearly all writing goes
 * through WriteEntries, which clips the range to the table while the formula still sees the
 * unclipped end points, so a curve that starts outside keeps its shape inside. Straight lines and
 * parabolas are the basic pieces; soft bands and tone curves join parabolas, and gamma ramps
 * resample a full gamma curve. The public functions mostly pick the entry type and forward.
 */
#include "pixels/routines/tables/table_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/math/rounding.h"

namespace gvf {
namespace {

constexpr int32_t kTableSize = 256;
constexpr int32_t kLastEntry = kTableSize - 1;
constexpr int16_t kLinearGamma = 100;

template <class Entry>
constexpr int32_t kEntryMax = std::numeric_limits<Entry>::max();

// table[x] = valueAt(x) for those x of first..last that the table has.
template <class Entry, class ValueAt>
void WriteEntries(Entry* table, int32_t first, int32_t last, ValueAt valueAt) {
  for (int32_t x = std::max(first, 0); x <= std::min(last, kLastEntry); ++x) {
    // The cast does not clamp, so valueAt has to stay within the range of Entry.
    table[x] = static_cast<Entry>(valueAt(x));
  }
}

template <class Entry>
void FillEntries(Entry* table, int32_t first, int32_t last, int32_t value) {
  WriteEntries(table, first, last, [value](int32_t) { return value; });
}

// y0 moved position / span of the way to y1, rounded half away from y0.
int32_t PartWay(int32_t y0, int32_t y1, int32_t position, int32_t span) {
  if (span == 0) return y0;
  // 64 bits, because position * rise can pass 2^31 when a 16-bit ramp starts far outside the
  // table.
  const int64_t rise = y1 - y0;
  // Division truncates toward zero, so the bias takes the sign of the rise. Half way from 9 to 8
  // over a span of 2 gives (-1 - 1) / 2 = -1, hence 8, just as half way from 0 to 1 gives 1.
  const int32_t bias = rise >= 0 ? span / 2 : -(span / 2);
  return y0 + static_cast<int32_t>((position * rise + bias) / span);
}

template <class Entry>
void Ramp(Entry* table, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  WriteEntries(table, x0, x1, [=](int32_t x) { return PartWay(y0, y1, x - x0, x1 - x0); });
}

void Parabola(uint8_t* table, int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool flatAtLow) {
  // Keeps a zero span out of the division below. Equal ends write y0 alone, reversed ones nothing.
  if (x0 >= x1) return FillEntries(table, x0, x1, y0);
  const auto [low, high] = std::minmax(y0, y1);
  const double span = x1 - x0;
  const double curvature = (high - low) / (span * span);
  // The vertex is the end where the curve is level. From (0, 0) to (4, 16), flatAtLow puts it at 0
  // and gives 0, 1, 4, 9, 16; otherwise it is at 4 and the curve is 0, 7, 12, 15, 16.
  const int32_t vertex = flatAtLow == (y1 > y0) ? x0 : x1;
  WriteEntries(table, x0, x1, [&, low = low, high = high](int32_t x) {
    const double distance = x - vertex;
    const int32_t height = DoubleToLongSaturated(distance * distance * curvature);
    return flatAtLow ? low + height : high - height;
  });
}

// Two parabolas that leave `from` and reach `to` level, and meet half way.
void SmoothStep(uint8_t* table, int32_t x0, int32_t x1, int32_t from, int32_t to) {
  const int32_t xMiddle = (x0 + x1) / 2;
  // A step from 65 to 66 has no entry between its ends, so the middle falls on x0. The first half
  // is then left out, and the second has to start from the full `from`.
  const int32_t yMiddle = xMiddle > x0 ? (from + to) / 2 : from;
  // The outer end of each half is the level one. That is the low end of the first half exactly
  // when the curve rises away from `from`.
  if (xMiddle > x0) Parabola(table, x0, xMiddle, from, yMiddle, from < yMiddle);
  if (x1 > xMiddle) Parabola(table, xMiddle, x1, yMiddle, to, to < yMiddle);
}

// Replaces the entries below the knee with the cubic that leaves 0 with a finite slope and meets
// the power curve smoothly.
template <class Entry>
void SoftenGammaToe(Entry* table, double exponent) {
  const double gamma = 1 / exponent;
  const int32_t knee = RoundToInt16(kLastEntry * std::pow(2.0, 1 + gamma / (exponent - 1)));
  // Without an entry between 0 and the knee there is nothing to replace. That happens close to
  // linear: for 110 percent the knee rounds to 0.
  if (knee < 2) return;
  const double kneeValue = table[knee];
  const double startSlope = kEntryMax<Entry> / kLastEntry * std::pow(2.0, gamma);
  // The derivative of the power curve at the knee, exponent * y / x, so that the two curves join
  // without a kink.
  const double endSlope = exponent * kneeValue / knee;
  WriteEntries(table, 1, knee - 1, [=](int32_t x) {
    const double along = static_cast<double>(x) / knee;
    const double rest = 1 - along;
    // A cubic Hermite curve through (0, 0) and the knee with the two slopes. For bytes at 200
    // percent the knee is (32, 90) and the slopes are 4 and 45 / 32, so entry 16 becomes 55
    // instead of 64.
    const double value =
        ((2 - along + rest) * kneeValue - knee * rest * endSlope) * (along * along) +
        knee * along * startSlope * (rest * rest);
    return sizeof(Entry) == 1 ? RoundToInt32(value) : SaturateCast<uint16_t>(value + 0.5);
  });
}

template <class Entry>
void BuildGamma(Entry* table, int16_t gammaPercent) {
  if (gammaPercent == kLinearGamma) return Ramp(table, 0, kLastEntry, 0, kEntryMax<Entry>);
  const double exponent = double{kLinearGamma} / std::max<int16_t>(gammaPercent, 1);
  WriteEntries(table, 0, kLastEntry, [=](int32_t x) {
    return RoundToInt32(std::pow(x / double{kLastEntry}, exponent) * kEntryMax<Entry>);
  });
  // Has to follow the loop above, since it reads the power curve's value at the knee.
  if (gammaPercent > kLinearGamma) SoftenGammaToe(table, exponent);
}

template <class Entry>
void GammaRamp(Entry* table, int32_t x0, int32_t x1, int32_t y0, int32_t y1, double gamma) {
  const int16_t gammaPercent = RoundToInt16(gamma * kLinearGamma);
  const int32_t span = x1 - x0;
  // A span of 0 or 1 has no entries between its ends to bend, and Ramp also deals with reversed
  // ends.
  if (gammaPercent == kLinearGamma || span <= 1 || y0 == y1) return Ramp(table, x0, x1, y0, y1);
  if (span == kLastEntry && y1 - y0 == kEntryMax<Entry>) return BuildGamma(table, gammaPercent);

  Entry curve[kTableSize];
  BuildGamma(curve, gammaPercent);
  // Stretches x to a position in the full curve, then the curve's value to y0..y1. With a span of
  // 51, the entry after x0 reads curve[5].
  WriteEntries(table, x0, x1, [&](int32_t x) {
    return PartWay(y0, y1, curve[PartWay(0, kLastEntry, x - x0, span)], kEntryMax<Entry>);
  });
}

// Where the colour balance hands over from one tonal range to the next.
constexpr int32_t kShadowsEnd = 65;
constexpr int32_t kMidtonesStart = 105;
constexpr int32_t kMidtonesEnd = 150;
constexpr int32_t kHighlightsStart = 190;

void BuildToneCurve(uint8_t* table, int32_t shadows, int32_t midtones, int32_t highlights) {
  SmoothStep(table, kShadowsEnd, kMidtonesStart, shadows, midtones);
  SmoothStep(table, kMidtonesEnd, kHighlightsStart, midtones, highlights);
  FillEntries(table, 0, kShadowsEnd, shadows);
  FillEntries(table, kMidtonesStart, kMidtonesEnd, midtones);
  FillEntries(table, kHighlightsStart, kLastEntry, highlights);
}

}  // namespace

void FillTableRange8(uint8_t* table, int16_t first, int16_t last, uint8_t value) {
  FillEntries(table, first, last, value);
}

void FillTableRange16(uint16_t* table, int16_t first, int16_t last, uint16_t value) {
  FillEntries(table, first, last, value);
}

void RampTable(void* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1, bool is16) {
  if (is16) return Ramp(static_cast<uint16_t*>(table), x0, x1, y0, y1);
  RampTable8(static_cast<uint8_t*>(table), x0, x1, y0, y1);
}

void RampTable8(uint8_t* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1) {
  Ramp(table, x0, x1, y0, y1);
}

void RampTableCyclic16(int16_t x0, int16_t x1, int16_t y0, int16_t y1, uint16_t size,
                       uint16_t* table) {
  // Unrolls a wrapped line so that positions keep counting up. From 6 to 2 in a table of 8, x runs
  // from 6 to 10, and 8, 9 and 10 land on entries 0, 1 and 2.
  const int32_t last = x1 < x0 ? x1 + size : x1;
  for (int32_t x = x0; x <= last; ++x) {
    const int32_t index = x < size ? x : x - size;
    if (index >= 0 && index < size) table[index] = PartWay(y0, y1, x - x0, last - x0);
  }
}

void ParabolicRampTable(uint8_t* table, int16_t x0, int16_t x1, int16_t y0, int16_t y1,
                        bool flatAtLow) {
  Parabola(table, x0, x1, y0, y1, flatAtLow);
}

void BuildGammaTable8(uint8_t* table, int16_t gammaPercent) { BuildGamma(table, gammaPercent); }

void BuildGammaTable16(uint16_t* table, int16_t gammaPercent) { BuildGamma(table, gammaPercent); }

void GammaRampTable(void* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1, double gamma,
                    bool is16) {
  if (is16) return GammaRamp(static_cast<uint16_t*>(table), x0, x1, y0, y1, gamma);
  GammaRampTable8(static_cast<uint8_t*>(table), x0, x1, y0, y1, gamma);
}

void GammaRampTable8(uint8_t* table, int16_t x0, int16_t x1, uint16_t y0, uint16_t y1,
                     double gamma) {
  GammaRamp(table, x0, x1, y0, y1, gamma);
}

void BuildPercentShiftTable(int16_t percent, uint8_t max, uint8_t* table) {
  const int32_t shift = percent * max / 100;
  const auto scale = [=](int32_t value) {
    return static_cast<uint32_t>(value * (max - std::abs(shift)) + max / 2) / max;
  };
  // A positive shift shrinks the distance to max, a negative one the value itself. With 20 percent
  // and max 255 the shift is 51, and 100 becomes 255 - 155 * 204 / 255 = 131.
  WriteEntries(table, 0, kLastEntry,
               [=](int32_t x) { return shift > 0 ? max - scale(max - x) : scale(x); });
}

void BuildSoftBandTable(int16_t a, int16_t b, uint8_t inside, uint8_t outside, int16_t fuzz,
                        uint8_t* table) {
  const auto [low, high] = std::minmax(a, b);
  if (low > 0) {
    FillEntries(table, 0, low - fuzz - 1, outside);
    // For a band 100..150 with fuzz 20 the easing covers 80..100, with 127 at entry 90. With fuzz
    // 0 it writes nothing, and the outside level runs right up to the band.
    SmoothStep(table, low - fuzz, low, outside, inside);
  }
  FillEntries(table, low, high, inside);
  if (high < kLastEntry) {
    SmoothStep(table, high, high + fuzz, inside, outside);
    FillEntries(table, high + fuzz + 1, kLastEntry, outside);
  }
}

void BuildBandTable(int16_t a, int16_t b, int16_t fuzz, uint8_t* table, bool select) {
  BuildSoftBandTable(a, b, select ? 255 : 0, select ? 0 : 255, fuzz, table);
}

void BuildShadowsCurve(uint8_t* table) { BuildToneCurve(table, 255, 0, 0); }

void BuildMidtonesCurve(uint8_t* table) { BuildToneCurve(table, 0, 255, 0); }

void BuildHighlightsCurve(uint8_t* table) { BuildToneCurve(table, 0, 0, 255); }

void BuildThresholdTable(uint8_t* table, int16_t level) {
  // A level of 0 or less makes the whole table 255, one above 255 makes it all 0.
  WriteEntries(table, 0, kLastEntry, [=](int32_t x) { return x < level ? 0 : 255; });
}

void ComposeTable8(uint8_t* out, const uint8_t* first, const uint8_t* second) {
  // Each entry of `first` is read just before the same entry of `out` is written, which allows
  // them to be one table. `second` is read in any order and must not be `out`.
  WriteEntries(out, 0, kLastEntry, [=](int32_t x) { return second[first[x]]; });
}

void ExpandTable8To16(const uint8_t* in, uint16_t* out) {
  WriteEntries(out, 0, kLastEntry, [=](int32_t x) { return in[x] * 257; });
}

void NarrowTable16To8(const uint16_t* in, uint8_t* out) {
  // Rounds to the nearest multiple of 257, so a table made by ExpandTable8To16 comes back
  // unchanged.
  WriteEntries(out, 0, kLastEntry, [=](int32_t x) { return (in[x] + 128) / 257; });
}

void SpreadTableEnds(uint8_t* table) {
  constexpr int32_t kHalfSpread = 32;
  const int32_t first = table[0];
  const int32_t last = table[kLastEntry];
  if (std::abs(last - first) >= 2 * kHalfSpread) return;
  // Clamping the middle to 32..223 keeps both ends within a byte. For 255 and 250 the middle 252
  // becomes 223, and the ends become 255 and 191, still falling.
  const int32_t middle = std::clamp((first + last) / 2, kHalfSpread, 255 - kHalfSpread);
  const int32_t half = last >= first ? kHalfSpread : -kHalfSpread;
  table[0] = middle - half;
  table[kLastEntry] = middle + half;
}

}  // namespace gvf
