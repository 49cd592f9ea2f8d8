#include "color/values/lab_to_rgb.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/rounding.h"
#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

using Triple = std::array<int32_t, 3>;

// Both curves have an entry for every eighth value.
constexpr int kEntriesPerUnit = 4096;
constexpr int kLuminanceEntries = 5332;

// Arguments beyond either end of the table give its end.
int32_t Interpolate(std::span<const uint16_t> table, int32_t value) {
  if (value <= 0) return table.front();
  const size_t index = value >> 3;
  if (index + 1 >= table.size()) return table.back();
  return table[index] + (((table[index + 1] - table[index]) * (value & 7) + 4) >> 3);
}

// The pure power curve starts vertically, which would band the shadows; below the last of these
// knots, cubic pieces take its place.
struct Knot {
  double entry;
  double value;
  double slope;
};
constexpr Knot kToe[] = {
    {0, 0, 4.565}, {64, 708, 16.7}, {128, 2100, 26.3}, {256, 6073, 33.0}, {496, 12551, 11.5}};

double CubicBetween(const Knot& from, const Knot& to, double entry) {
  const double width = to.entry - from.entry;
  const double t = (entry - from.entry) / width;
  const double rest = 1 - t;
  return rest * rest * (from.value * (1 + 2 * t) + from.slope * width * t) +
         t * t * (to.value * (1 + 2 * rest) - to.slope * width * rest);
}

double EncodedValue(double entry) {
  for (size_t i = 1; i < std::size(kToe); ++i) {
    if (entry < kToe[i].entry) return CubicBetween(kToe[i - 1], kToe[i], entry);
  }
  return kFull16 * std::pow(entry / kEntriesPerUnit, 1 / 2.2);
}

double Luminance(double entry) {
  const double lightness = entry / kEntriesPerUnit * 100;
  const double root = (lightness + 16) * 0.008620689655172414;
  return (lightness <= 8 ? lightness * 0.0011081814598775 : root * root * root) * kFull16;
}

template <size_t kEntries>
std::array<uint16_t, kEntries> Tabulate(double (*curve)(double)) {
  std::array<uint16_t, kEntries> table;
  for (size_t i = 0; i < kEntries; ++i)
    table[i] = SaturateCast<uint16_t>(RoundHalfUpToInt32(curve(i)));
  return table;
}

std::span<const uint16_t> EncodingTable() {
  static const auto table = Tabulate<kEntriesPerUnit + 1>(EncodedValue);
  return table;
}

// Relative to the white point, and scaled down where X or Z would exceed it.
Triple LabToXYZ(int32_t lightness, int32_t a, int32_t b) {
  Triple xyz = {Interpolate(LabYTable(), lightness + (a - kHalf16) * 1856 / 3125),
                Interpolate(LabYTable(), lightness),
                Interpolate(LabYTable(), lightness - (b - kHalf16) * 1856 / 1250)};
  const int32_t largest = std::max(xyz[0], xyz[2]);
  if (largest > kFull16) {
    for (int32_t& value : xyz) value = value * kFull16 / largest;
  }
  return xyz;
}

Triple XYZToLinearRGB(const Triple& xyz) {
  const auto [x, y, z] = xyz;
  return {(7750 * x - 2501 * y - 1153 * z + 2048) >> 12,
          (-3865 * x + 7848 * y + 113 * z + 2048) >> 12,
          (113 * x - 576 * y + 4559 * z + 2048) >> 12};
}

// Compresses the components toward whichever extreme is in range, which keeps the hue.
int32_t IntoGamut(int64_t value, int64_t low, int64_t high) {
  if (low >= 0 && high <= kFull16) return value;
  if (high <= 0) return 0;
  if (low >= kFull16) return kFull16;
  const int64_t span = high - low;
  if (low >= 0) return low + (value - low) * (kFull16 - low) / span;
  if (high <= kFull16) return high + (value - high) * high / span;
  return (value - low) * kFull16 / span;
}

}  // namespace

std::span<const uint16_t> LabYTable() {
  static const auto table = Tabulate<kLuminanceEntries>(Luminance);
  return table;
}

Triple LabToRGB15(int32_t lightness, int32_t a, int32_t b) {
  Triple rgb = XYZToLinearRGB(LabToXYZ(lightness, a, b));
  const auto [low, high] = std::minmax({rgb[0], rgb[1], rgb[2]});
  for (int32_t& value : rgb) value = Interpolate(EncodingTable(), IntoGamut(value, low, high));
  return rgb;
}

}  // namespace gvf
