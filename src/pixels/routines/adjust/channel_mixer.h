#pragma once

// The channel mixer: each output is a weighted sum of the inputs plus a constant, pinned to the
// range unless it is a float. The outputs may be the inputs.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvf {

struct ChannelMixerRow {
  std::array<int16_t, 4> weights;  // 1024 is 100%.
  int16_t constant;                // Full scale is 1024, or 2048 for floats.
};

// One row for each output.
using ChannelMixerCoefficients = std::array<ChannelMixerRow, 4>;

namespace routines {

template <class Sample>
void ChannelMixerRGB(const Sample* src0, const Sample* src1, const Sample* src2, Sample* dst0,
                     Sample* dst1, Sample* dst2, const ChannelMixerCoefficients& coefficients,
                     int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ChannelMixerRGB8 = ChannelMixerRGB<uint8_t>;
inline constexpr auto& ChannelMixerRGB16 = ChannelMixerRGB<uint16_t>;
inline constexpr auto& ChannelMixerRGB32 = ChannelMixerRGB<float>;

// Mixes the amounts of ink, which are the inverses of the samples.
template <class Sample>
void ChannelMixerCMYK(const Sample* src0, const Sample* src1, const Sample* src2,
                      const Sample* src3, Sample* dst0, Sample* dst1, Sample* dst2, Sample* dst3,
                      const ChannelMixerCoefficients& coefficients, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
inline constexpr auto& ChannelMixerCMYK8 = ChannelMixerCMYK<uint8_t>;
inline constexpr auto& ChannelMixerCMYK16 = ChannelMixerCMYK<uint16_t>;

}  // namespace routines
}  // namespace gvf
