#pragma once

// Row predictors, which make smooth images compress better. They work in place on rows without
// gaps.

#include <cstdint>

namespace gvf::routines {

// Every sample after a row's first pixel becomes its (wrapping) difference from the one a pixel
// back.
template <class Sample>
void DifferenceRows(Sample* samples, int32_t rows, int32_t cols, int16_t channels);
inline constexpr auto& DifferenceRows8 = DifferenceRows<uint8_t>;
inline constexpr auto& DifferenceRows16 = DifferenceRows<uint16_t>;

// Undoes that.
template <class Sample>
void AccumulateRows(Sample* samples, int32_t rows, int32_t cols, int16_t channels);
inline constexpr auto& AccumulateRows8 = AccumulateRows<uint8_t>;
inline constexpr auto& AccumulateRows16 = AccumulateRows<uint16_t>;

// Sorts the bytes of each row of little-endian samples into planes, the most significant first, and
// differences the result; and back. `scratch` holds one row.
void FloatPredictorEncodeRows(uint8_t* buffer, int32_t rows, int32_t cols, int16_t channels,
                              int32_t sampleBytes, uint8_t* scratch);
void FloatPredictorDecodeRows(uint8_t* buffer, int32_t rows, int32_t cols, int16_t channels,
                              int32_t sampleBytes, uint8_t* scratch);

}  // namespace gvf::routines
