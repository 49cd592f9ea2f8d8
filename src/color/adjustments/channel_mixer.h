#pragma once

#include <bit>

#include "foundation/math/saturate.h"
#include "pixels/routines/adjust/channel_mixer.h"
#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf {

// From percent to the 1/1024 that the mixer loops take, truncated.
constexpr Teluvar::MixerRow MixerRowOfPercentages(Teluvar::MixerRow row) {
  for (int16_t& share : row) share = SaturateCast<int16_t>(share * 1024 / 100);
  return row;
}

constexpr ChannelMixerCoefficients AsLoopCoefficients(
    const Teluvar::MixerCoefficients& coefficients) {
  return std::bit_cast<ChannelMixerCoefficients>(coefficients);
}

}  // namespace gvf
