#include "color/adjustments/hue_tables.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/math/rounding.h"
#include "pixels/routines/tables/table_builders.h"

namespace gvf {
namespace {

constexpr int32_t kMin16 = std::numeric_limits<int16_t>::min();
constexpr int32_t kMax16 = std::numeric_limits<int16_t>::max();
constexpr int32_t kUnitFactor = 256;

// Grows without bound toward +100 %, but only halves at -100 %.
int32_t ReciprocalFactor(int32_t percent) {
  return std::min(kMax16, 255 * kUnitFactor / (255 - 254 * std::min(percent, 100) / 100));
}

int32_t MasterFactor(int32_t percent) {
  if (percent > 0) return ReciprocalFactor(percent);
  return std::max(0, kUnitFactor * percent / 100 + kUnitFactor);
}

// The three tables, cut to the length of the circle.
struct CircleTables {
  std::span<int16_t> hue;
  std::span<int16_t> saturation;
  std::span<int16_t> lightness;
};

void AddRange(const HueCircle& circle, const Teluvar::HueRange& range, int32_t masterFactor,
              const CircleTables& tables) {
  std::array<int32_t, 4> positions;
  std::ranges::transform(range.positions, positions.begin(), [&](int16_t degrees) {
    return MapRange(degrees, 0, 359, 0, circle.steps - 1);
  });
  const auto add = [&](std::span<int16_t> table, int32_t value, int32_t low, int32_t high) {
    AddHueRange(table, SaturateCast<int16_t>(value), positions, low, high);
  };
  const auto [hue, saturation, lightness] = range.shift;
  const int32_t factor = (ReciprocalFactor(saturation) * masterFactor + kUnitFactor / 2) >> 8;
  add(tables.hue, MapRange(hue, -60, 60, -255, 255), kMin16, kMax16);
  add(tables.saturation, factor - masterFactor, 0, kMax16);
  add(tables.lightness, circle.lightnessOfPercent(lightness), -circle.fullLightness,
      circle.fullLightness);
}

}  // namespace

void AddHueRange(std::span<int16_t> table, int16_t value, const std::array<int32_t, 4>& positions,
                 int32_t low, int32_t high) {
  const auto steps = static_cast<int32_t>(table.size());
  const int16_t heights[] = {0, value, value, 0};
  std::vector<uint16_t> ramp(steps);
  for (int i = 0; i < 3; ++i) {
    RampTableCyclic16(FloorMod(positions[i], steps), FloorMod(positions[i + 1], steps), heights[i],
                      heights[i + 1], steps, ramp.data());
  }
  for (int32_t i = 0; i < steps; ++i) {
    if (ramp[i] != 0) table[i] = PinToRange(low, table[i] + static_cast<int16_t>(ramp[i]), high);
  }
}

void BuildHueTables(const HueCircle& circle, const Teluvar::HueSaturationShift& master,
                    const Teluvar::HueRanges& ranges, Teluvar::HueSaturationTables& tables) {
  BuildPercentShiftTable(master.lightness, 255, tables.lightness.data());

  const CircleTables used = {std::span(tables.hue).first(circle.steps),
                             std::span(tables.saturation).first(circle.steps),
                             std::span(tables.lightnessPerHue).first(circle.steps)};
  const int16_t halfTurn = circle.steps / 2;
  const int32_t masterFactor = MasterFactor(master.saturation);
  // The master's turn stays whole until the ranges have been added, so that a far one is pinned
  // with them and reduced to the circle only at the end.
  std::ranges::fill(used.hue,
                    SaturateCast<int16_t>(MapRange(master.hue, -180, 180, -halfTurn, halfTurn)));
  std::ranges::fill(used.saturation, masterFactor);
  std::ranges::fill(used.lightness, 0);
  for (const Teluvar::HueRange& range : ranges) AddRange(circle, range, masterFactor, used);

  // So far each entry is a shift; the loops want the hue that it leads to.
  for (int32_t i = 0; i < circle.steps; ++i) used.hue[i] = FloorMod(used.hue[i] + i, circle.steps);
}

}  // namespace gvf
