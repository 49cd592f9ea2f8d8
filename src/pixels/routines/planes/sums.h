#pragma once

// Totals of planes. Integer sums are exact modulo 2^32; floats are summed in double precision.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

template <class Sample, class Sum>
Sum SumPlane(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& SumPlane8 = SumPlane<uint8_t, uint32_t>;
inline constexpr auto& SumPlane16 = SumPlane<uint16_t, uint32_t>;
inline constexpr auto& SumPlaneFloat = SumPlane<float, double>;

uint32_t SumMappedPlane8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                         const uint8_t table[256]);
uint32_t SumPlaneStrided8(const uint8_t* plane, int32_t rows, int32_t cols, ptrdiff_t stride,
                          ptrdiff_t rowBytes);

template <class Sample>
uint32_t CountNonZero(const Sample* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& CountNonZero8 = CountNonZero<uint8_t>;
inline constexpr auto& CountNonZero16 = CountNonZero<uint16_t>;

// Adds the number and the sum of the samples whose mask is not 0 to `count` and `sum`.
template <class Sample, class Sum>
void AccumulateMasked(const Sample* src, const Sample* mask, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, uint32_t& count, Sum& sum);
inline constexpr auto& AccumulateMasked8 = AccumulateMasked<uint8_t, uint32_t>;
inline constexpr auto& AccumulateMasked16 = AccumulateMasked<uint16_t, uint32_t>;
inline constexpr auto& AccumulateMaskedFloat = AccumulateMasked<float, float>;

}  // namespace gvf::routines
