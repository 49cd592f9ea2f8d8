/*
 * Computes each output plane as a weighted sum of all the input planes, for three or four planes.
 * The two public functions gather their plane pointers into arrays and hand them to Mix, which
 * walks every row in batches. MixPixel works out one output sample from one pixel and one row of
 * coefficients. Mix collects those samples in a local buffer and copies them out per plane.
 */
#include "pixels/routines/adjust/channel_mixer.h"

#include <algorithm>
#include <type_traits>

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

template <class Sample, size_t kPlanes>
Sample MixPixel(const std::array<const Sample*, kPlanes>& planes, ptrdiff_t index,
                const ChannelMixerRow& row) {
  if constexpr (std::is_same_v<Sample, float>) {
    // Floats are not clamped, so a sum outside the nominal range is stored as it is.
    double sum = 0;
    for (size_t j = 0; j < kPlanes; ++j) sum += row.weights[j] / 1024.0 * planes[j][index];
    return static_cast<float>(sum + row.constant / 2048.0);
  } else {
    constexpr int32_t kFull = SampleTraits<Sample>::kFull;
    // With four planes the sum is taken over ink, so a positive constant adds ink and lowers the
    // stored sample.
    const auto invertInk = [](int32_t value) { return kPlanes == 4 ? kFull - value : value; };
    // Unsigned, because weights far beyond any setting's can overflow it at 16 bits.
    uint32_t sum = row.constant * kFull + 512;
    // At 8 bits a lone weight of 1024 on a sample of 200 gives 204800 + 512, which the shift by 10
    // turns back into 200. A negative total wraps here, and the signed cast below restores it so
    // that the clamp can pin it to 0.
    for (size_t j = 0; j < kPlanes; ++j) sum += row.weights[j] * invertInk(planes[j][index]);
    return invertInk(std::clamp(static_cast<int32_t>(sum) >> 10, 0, kFull));
  }
}

// Mixes a batch of every output before it stores any, since they may overwrite the inputs.
template <class Sample, size_t kPlanes>
void Mix(std::array<const Sample*, kPlanes> src, std::array<Sample*, kPlanes> dst,
         const ChannelMixerCoefficients& coefficients, int32_t rows, int32_t cols,
         ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Vectorized([=] {
    constexpr int32_t kBatch = 512;
    Sample mixed[kPlanes][kBatch];
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < cols; x += kBatch) {
        // The last batch of a row may be short: 1300 columns go as 512, 512 and 276.
        const int32_t count = std::min(kBatch, cols - x);
        const ptrdiff_t first = y * StepInSamples<Sample>(srcRowBytes) + x;
        for (size_t k = 0; k < kPlanes; ++k) {
          const ChannelMixerRow row = coefficients[k];
          for (int32_t i = 0; i < count; ++i) mixed[k][i] = MixPixel(src, first + i, row);
        }
        for (size_t k = 0; k < kPlanes; ++k) {
          CopyBytes(mixed[k], RowAt(dst[k], y, dstRowBytes) + x, count * sizeof(Sample));
        }
      }
    }
  });
}

}  // namespace

template <class Sample>
void ChannelMixerRGB(const Sample* src0, const Sample* src1, const Sample* src2, Sample* dst0,
                     Sample* dst1, Sample* dst2, const ChannelMixerCoefficients& coefficients,
                     int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Mix<Sample, 3>({src0, src1, src2}, {dst0, dst1, dst2}, coefficients, rows, cols, srcRowBytes,
                 dstRowBytes);
}
// The template's body is visible only here, so a sample type needs its own instantiation to link.
template decltype(ChannelMixerRGB<uint8_t>) ChannelMixerRGB<uint8_t>;
template decltype(ChannelMixerRGB<uint16_t>) ChannelMixerRGB<uint16_t>;
template decltype(ChannelMixerRGB<float>) ChannelMixerRGB<float>;

template <class Sample>
void ChannelMixerCMYK(const Sample* src0, const Sample* src1, const Sample* src2,
                      const Sample* src3, Sample* dst0, Sample* dst1, Sample* dst2, Sample* dst3,
                      const ChannelMixerCoefficients& coefficients, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Mix<Sample, 4>({src0, src1, src2, src3}, {dst0, dst1, dst2, dst3}, coefficients, rows, cols,
                 srcRowBytes, dstRowBytes);
}
// There is no float version: the float branch of MixPixel does not invert ink.
template decltype(ChannelMixerCMYK<uint8_t>) ChannelMixerCMYK<uint8_t>;
template decltype(ChannelMixerCMYK<uint16_t>) ChannelMixerCMYK<uint16_t>;

}  // namespace gvf::routines
