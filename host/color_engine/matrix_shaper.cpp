/*
 * Measures an RGB-to-XYZ transform once and then converts pixels both ways with table lookups and
 * one matrix product each. Sample takes black first, because SampleChannel subtracts it from every
 * measurement, and inverts the matrix once all three columns are filled. The conversions only read
 * the finished tables.
 */
#include "host/color_engine/matrix_shaper.h"

#include <algorithm>
#include <cmath>

namespace gvf::host {
namespace {

// Each pixel starts with a pad.
constexpr int kPixelSamples = 4;

// The other two channels stay at 0, so the result is black plus this channel's own light.
cmsVEC3 XYZOf(cmsHTRANSFORM rgbToXYZ, int channel, uint8_t level) {
  uint8_t rgb[3] = {};
  rgb[channel] = level;
  cmsVEC3 xyz;
  cmsDoTransform(rgbToXYZ, rgb, xyz.n, 1);
  return xyz;
}

double Dot(const cmsVEC3& a, const cmsVEC3& b) {
  return a.n[0] * b.n[0] + a.n[1] * b.n[1] + a.n[2] * b.n[2];
}

cmsVEC3 Minus(const cmsVEC3& a, const cmsVEC3& b) {
  return {{a.n[0] - b.n[0], a.n[1] - b.n[1], a.n[2] - b.n[2]}};
}

// A NaN gives 0.
uint16_t RoundInto(double value, double limit) {
  // The order of arguments matters: std::max keeps its first one when a comparison with NaN is
  // false.
  return static_cast<uint16_t>(std::min(std::max(0.0, value + 0.5), limit));
}

}  // namespace

std::unique_ptr<MatrixShaper> MatrixShaper::Sample(cmsHTRANSFORM rgbToXYZ) {
  auto shaper = std::make_unique<MatrixShaper>();
  shaper->black_ = XYZOf(rgbToXYZ, 0, 0);
  for (int channel = 0; channel < 3; ++channel) {
    if (!shaper->SampleChannel(rgbToXYZ, channel)) return nullptr;
  }
  if (!_cmsMAT3inverse(&shaper->primaries_, &shaper->inverse_)) return nullptr;
  return shaper;
}

bool MatrixShaper::SampleChannel(cmsHTRANSFORM rgbToXYZ, int channel) {
  const cmsVEC3 primary = Minus(XYZOf(rgbToXYZ, channel, 255), black_);
  for (int row = 0; row < 3; ++row) primaries_.v[row].n[channel] = primary.n[row];

  auto& light = lightOfLevel_[channel];
  for (int level = 0; level < 256; ++level) {
    // Projects the colour of each level onto that of level 255, so level 0 gives 0 and level 255
    // gives kUnit.
    light[level] = kUnit * Dot(Minus(XYZOf(rgbToXYZ, channel, level), black_), primary) /
                   Dot(primary, primary);
  }
  // A channel that adds no light divides 0 by 0 and is caught here. The search below needs light
  // that never falls as the level rises.
  if (!std::isfinite(light.back()) || !std::ranges::is_sorted(light)) return false;

  int level = 0;
  // Finds the nearest level for each step. With light 0 and 10 at levels 0 and 1, step 5 stays at
  // 0 and step 6 moves to 1. The level only climbs, so one pass suffices.
  for (int step = 0; step <= kUnit; ++step) {
    while (level < 255 && light[level] + light[level + 1] < 2 * step) ++level;
    levelOfLight_[channel][step] = level;
  }
  return true;
}

void MatrixShaper::ToXYZ(const uint8_t* rgb, uint16_t* xyz, uint32_t pixelCount) const {
  for (; pixelCount > 0; --pixelCount, rgb += kPixelSamples, xyz += kPixelSamples) {
    // Samples start at index 1; the pad at index 0 is neither read nor written.
    const cmsVEC3 light = {
        {lightOfLevel_[0][rgb[1]], lightOfLevel_[1][rgb[2]], lightOfLevel_[2][rgb[3]]}};
    for (int i = 0; i < 3; ++i)
      xyz[i + 1] = RoundInto(Dot(primaries_.v[i], light) + kUnit * black_.n[i], 0xFFFF);
  }
}

void MatrixShaper::ToRGB(const uint16_t* xyz, uint8_t* rgb, uint32_t pixelCount) const {
  for (; pixelCount > 0; --pixelCount, rgb += kPixelSamples, xyz += kPixelSamples) {
    cmsVEC3 color;
    // Black comes off before the inverse matrix, which knows only the light added to it. Limiting
    // the result to kUnit then keeps colours outside the gamut within the table.
    for (int i = 0; i < 3; ++i) color.n[i] = xyz[i + 1] - kUnit * black_.n[i];
    for (int i = 0; i < 3; ++i)
      rgb[i + 1] = levelOfLight_[i][RoundInto(Dot(inverse_.v[i], color), kUnit)];
  }
}

}  // namespace gvf::host
