#pragma once

// Undoing the blend of colours with a matte colour: c = m + (C - m) * a / full is solved for C.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// `planes` holds `Channels` colour planes that share colourRowBytes; `matte` one sample each.
// Pixels of alpha 0 or full, and samples equal to the matte, are left alone.
template <class Sample, int Channels>
void RemoveMatteColor(Sample* const* planes, const Sample* alpha, const Sample* matte, int32_t rows,
                      int32_t cols, ptrdiff_t colourRowBytes, ptrdiff_t alphaRowBytes);
inline constexpr auto& RemoveMatteColor1 = RemoveMatteColor<uint8_t, 1>;
inline constexpr auto& RemoveMatteColor3 = RemoveMatteColor<uint8_t, 3>;
inline constexpr auto& RemoveMatteColor4 = RemoveMatteColor<uint8_t, 4>;
inline constexpr auto& RemoveMatteColor1x16 = RemoveMatteColor<uint16_t, 1>;
inline constexpr auto& RemoveMatteColor3x16 = RemoveMatteColor<uint16_t, 3>;
inline constexpr auto& RemoveMatteColor4x16 = RemoveMatteColor<uint16_t, 4>;

}  // namespace gvf::kernels
