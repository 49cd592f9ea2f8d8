#pragma once

// Halving in both directions by averaging 2 by 2 blocks. A phase of 1 says that the source starts
// on the second row or column of a block, which then stands alone, as does an odd one at the end.
// So n source rows or columns give (n + phase + 1) / 2.
//
// A source whose steps are both 0 fills the destination's own rows and columns instead, except in
// ReduceHalf16To8 and ReduceHalfFloat.

#include <cstdint>

#include "pixels/routines/plane_descriptor.h"

namespace gvf::routines {

template <class From, class To>
void ReduceHalf(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst, int32_t rowPhase,
                int32_t colPhase);
inline constexpr auto& ReduceHalf8 = ReduceHalf<uint8_t, uint8_t>;
inline constexpr auto& ReduceHalf16 = ReduceHalf<uint16_t, uint16_t>;
inline constexpr auto& ReduceHalf8To16 = ReduceHalf<uint8_t, uint16_t>;
inline constexpr auto& ReduceHalf8ToFloat = ReduceHalf<uint8_t, float>;
inline constexpr auto& ReduceHalf16To8 = ReduceHalf<uint16_t, uint8_t>;
inline constexpr auto& ReduceHalfFloat = ReduceHalf<float, float>;

// To 8 bits, leaving out the samples whose mask (of the source's depth) is 0 unless all four are.
template <class From>
void ReduceHalfMasked(const ConstPlaneDescriptor& src, const ConstPlaneDescriptor& mask,
                      const PlaneDescriptor& dst, int32_t rowPhase, int32_t colPhase);
inline constexpr auto& ReduceHalfMasked8 = ReduceHalfMasked<uint8_t>;
inline constexpr auto& ReduceHalfMasked16To8 = ReduceHalfMasked<uint16_t>;

}  // namespace gvf::routines
