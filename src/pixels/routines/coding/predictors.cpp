/*
 * Prepares rows for compression by two reversible steps: taking differences between neighbouring
 * pixels, and sorting the bytes of samples by significance. The float predictor chains them,
 * sorting before it differences, and decoding undoes them in the opposite order.
 */
#include "pixels/routines/coding/predictors.h"

#include <cstddef>

#include "pixels/routines/planes/copy_fill.h"

namespace gvf::routines {
namespace {

enum class Layout { kSamples, kBytePlanes };

void RearrangeRows(uint8_t* buffer, int32_t rows, ptrdiff_t samples, int32_t sampleBytes,
                   uint8_t* scratch, Layout wanted) {
  if (samples < 1 || sampleBytes < 1) return;
  for (int32_t y = 0; y < rows; ++y, buffer += samples * sampleBytes) {
    for (int32_t plane = 0; plane < sampleBytes; ++plane) {
      const ptrdiff_t planeStart = plane * samples;
      // In little-endian samples the most significant byte comes last, so plane 0 takes byte
      // sampleBytes - 1. Two samples a0 a1, b0 b1 become a1 b1 a0 b0.
      const ptrdiff_t byte = sampleBytes - 1 - plane;
      if (wanted == Layout::kBytePlanes) {
        CopyPlaneStrided(buffer + byte, scratch + planeStart, 1, samples, 0, 0, sampleBytes, 1);
      } else {
        CopyPlaneStrided(buffer + planeStart, scratch + byte, 1, samples, 0, 0, 1, sampleBytes);
      }
    }
    // The new order is built in `scratch` because writing it in place would destroy bytes still to
    // be read.
    CopyBytes(scratch, buffer, samples * sampleBytes);
  }
}

}  // namespace

template <class Sample>
void DifferenceRows(Sample* samples, int32_t rows, int32_t cols, int16_t channels) {
  const ptrdiff_t length = ptrdiff_t{cols} * channels;
  for (int32_t y = 0; y < rows; ++y, samples += length) {
    // Runs backwards so that the sample a pixel back is still the original: 10 12 15 becomes 10 2
    // 3.
    for (ptrdiff_t i = length - 1; i >= channels; --i) samples[i] -= samples[i - channels];
  }
}
// The bodies are visible only here, so each sample type in use needs its instantiation.
template decltype(DifferenceRows<uint8_t>) DifferenceRows<uint8_t>;
template decltype(DifferenceRows<uint16_t>) DifferenceRows<uint16_t>;

template <class Sample>
void AccumulateRows(Sample* samples, int32_t rows, int32_t cols, int16_t channels) {
  const ptrdiff_t length = ptrdiff_t{cols} * channels;
  for (int32_t y = 0; y < rows; ++y, samples += length) {
    // A channel at a time, so that the running sum stays in a register.
    for (int32_t channel = 0; channel < channels; ++channel) {
      Sample sum = 0;
      // The sum wraps like the differences did: 250 then 10 gives 4 at 8 bits.
      for (ptrdiff_t i = channel; i < length; i += channels) samples[i] = sum += samples[i];
    }
  }
}
template decltype(AccumulateRows<uint8_t>) AccumulateRows<uint8_t>;
template decltype(AccumulateRows<uint16_t>) AccumulateRows<uint16_t>;

void FloatPredictorEncodeRows(uint8_t* buffer, int32_t rows, int32_t cols, int16_t channels,
                              int32_t sampleBytes, uint8_t* scratch) {
  RearrangeRows(buffer, rows, ptrdiff_t{cols} * channels, sampleBytes, scratch,
                Layout::kBytePlanes);
  // The row counts as cols * sampleBytes pixels of single bytes, so differences also run across
  // the border between planes.
  DifferenceRows8(buffer, rows, cols * sampleBytes, channels);
}

void FloatPredictorDecodeRows(uint8_t* buffer, int32_t rows, int32_t cols, int16_t channels,
                              int32_t sampleBytes, uint8_t* scratch) {
  AccumulateRows8(buffer, rows, cols * sampleBytes, channels);
  RearrangeRows(buffer, rows, ptrdiff_t{cols} * channels, sampleBytes, scratch, Layout::kSamples);
}

}  // namespace gvf::routines
