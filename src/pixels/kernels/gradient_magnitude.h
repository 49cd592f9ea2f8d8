#pragma once

// The 3 x 3 Sobel gradient magnitude, limited to 255 in both depths, as the largest over one or
// three planes. The planes are read one row and one column beyond the area on every side.

#include <cstddef>
#include <cstdint>

#include "foundation/math/wide.h"

namespace gvf::kernels {

template <class Sample>
void GradientMax(const Sample* plane, Sample* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void GradientMaxOf3(const Sample* plane0, const Sample* plane1, const Sample* plane2, Sample* dst,
                    int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

inline constexpr auto& GradientMax8 = GradientMax<uint8_t>;
inline constexpr auto& GradientMax16 = GradientMax<uint16_t>;
inline constexpr auto& GradientMax8x3 = GradientMaxOf3<uint8_t>;
inline constexpr auto& GradientMax16x3 = GradientMaxOf3<uint16_t>;

// floor(sqrt(a * a + b * b)).
inline constexpr auto& IntegerHypot = Hypotenuse;

}  // namespace gvf::kernels
