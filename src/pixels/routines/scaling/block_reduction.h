#pragma once

// Reduction of bitmaps and 8-bit samples by whole factors, to any depth.

#include <cstddef>
#include <cstdint>

#include "pixels/routines/plane_descriptor.h"

namespace gvf::routines {

// The gray of each 4 by 4 block of bits; blocks at the right and bottom may be smaller. A source
// whose column step is 0 fills the destination with the colour of its first byte's top bit.
template <class To>
void ReduceBitmap4(const ConstBitmapDescriptor& src, const PlaneDescriptor& dst);
inline constexpr auto& ReduceBitmap4To8 = ReduceBitmap4<uint8_t>;
inline constexpr auto& ReduceBitmap4To16 = ReduceBitmap4<uint16_t>;
inline constexpr auto& ReduceBitmap4ToFloat = ReduceBitmap4<float>;

// The gray of each whole block of factor by factor bits. `rows` and `cols` are the destination's.
void ReduceBitmapToGray8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                         int32_t srcBitOffset, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                         int16_t factor);

// Each whole 4 by 4 block of pixels, whose first byte is their opacity, becomes one pixel: the mean
// opacity, then the channels weighted by opacity. The output has no gaps.
template <int kPixelBytes, class To>
void ReduceOpaque(const ConstPlaneDescriptor& src, To* out);
inline constexpr auto& ReduceOpaque4To8 = ReduceOpaque<4, uint8_t>;
inline constexpr auto& ReduceOpaque4To16 = ReduceOpaque<4, uint16_t>;
inline constexpr auto& ReduceOpaque4ToFloat = ReduceOpaque<4, float>;
inline constexpr auto& ReduceOpaque5To8 = ReduceOpaque<5, uint8_t>;
inline constexpr auto& ReduceOpaque5To16 = ReduceOpaque<5, uint16_t>;
inline constexpr auto& ReduceOpaque5ToFloat = ReduceOpaque<5, float>;

// The mean of each block of factor by factor samples. The destination gives the size.
template <class To>
void ReduceBlocks(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst, uint8_t factor);
inline constexpr auto& ReduceBlocks8 = ReduceBlocks<uint8_t>;
inline constexpr auto& ReduceBlocks8To16 = ReduceBlocks<uint16_t>;
inline constexpr auto& ReduceBlocks8ToFloat = ReduceBlocks<float>;

// The weighted mean, or 0 for a block without weight. A factor of 1 ignores the weights.
template <class To>
void ReduceBlocksWeighted(const ConstPlaneDescriptor& src, const ConstPlaneDescriptor& weights,
                          const PlaneDescriptor& dst, uint8_t factor);
inline constexpr auto& ReduceBlocksWeighted8 = ReduceBlocksWeighted<uint8_t>;
inline constexpr auto& ReduceBlocksWeighted8To16 = ReduceBlocksWeighted<uint16_t>;
inline constexpr auto& ReduceBlocksWeighted8ToFloat = ReduceBlocksWeighted<float>;

}  // namespace gvf::routines
