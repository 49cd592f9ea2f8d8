#pragma once

// The magnifications that zooming in and out steps through.

#include <algorithm>
#include <array>

namespace gvf {

inline constexpr std::array<double, 24> kScaleLadder = {
    0.01, 0.015,   0.02, 0.03, 0.04, 0.05, 0.0625, 1.0 / 12, 0.125, 1.0 / 6, 0.25, 1.0 / 3,
    0.5,  2.0 / 3, 1,    2,    3,    4,    5,      6,        7,     8,       12,   16};

constexpr double MinScaleFactor() { return kScaleLadder.front(); }
constexpr double MaxScaleFactor() { return kScaleLadder.back(); }

// The nearest rung strictly below or above `scale`, or the end of the ladder.
constexpr double NextSmallerScale(double scale) {
  const auto rung = std::lower_bound(kScaleLadder.begin(), kScaleLadder.end(), scale);
  return rung == kScaleLadder.begin() ? MinScaleFactor() : rung[-1];
}

constexpr double NextLargerScale(double scale) {
  const auto rung = std::upper_bound(kScaleLadder.begin(), kScaleLadder.end(), scale);
  return rung == kScaleLadder.end() ? MaxScaleFactor() : *rung;
}

}  // namespace gvf
