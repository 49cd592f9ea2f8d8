#pragma once

// Whether a mask area is empty, full, or on which side of half it lies, so that callers can skip
// the work that a uniform mask does not need.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// The answers of ClassifyMask. Half and full are 128 and 255, 16384 and 32768, 0.5 and 1.
enum MaskClass : uint16_t {
  kMaskEmpty = 0,      // No area, or every sample is 0.
  kMaskBelowHalf = 1,  // Every sample is below half and one is not 0.
  kMaskMixed = 2,      // Samples on both sides of half.
  kMaskAboveHalf = 3,  // Every sample is at or above half and one is below full.
  kMaskFull = 4,       // Every sample is full.
};

// Stops at the first row after which the area is known to be mixed. Float samples that are not a
// number are ignored; an area of nothing else is empty.
template <class Sample>
uint16_t ClassifyMask(const Sample* base, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
inline constexpr auto& ClassifyMask8 = ClassifyMask<uint8_t>;
inline constexpr auto& ClassifyMask16 = ClassifyMask<uint16_t>;
inline constexpr auto& ClassifyMaskFloat = ClassifyMask<float>;

}  // namespace gvf::kernels
