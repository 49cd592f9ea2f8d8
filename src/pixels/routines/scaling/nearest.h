#pragma once

// Point sampling onto a grid of another size. The destination gives the size; of the source only
// the first sample and the steps count.

#include <cstdint>

#include "pixels/routines/plane_descriptor.h"

namespace gvf {

// Destination index i takes source index i * whole + (i * numerator + phase) / denominator. The
// numerator and the phase are at least 0 and less than the denominator.
struct SamplingStep {
  int32_t whole;
  int32_t numerator;
  int32_t phase;
  int32_t denominator;
};

struct SamplingSteps {
  SamplingStep cols;
  SamplingStep rows;
};

namespace routines {

template <class From, class To>
void ScaleNearest(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst,
                  const SamplingSteps& steps);
inline constexpr auto& ScaleNearest8 = ScaleNearest<uint8_t, uint8_t>;
inline constexpr auto& ScaleNearest16 = ScaleNearest<uint16_t, uint16_t>;
inline constexpr auto& ScaleNearest32 = ScaleNearest<uint32_t, uint32_t>;
inline constexpr auto& ScaleNearestFloat = ScaleNearest32;
inline constexpr auto& ScaleNearest64 = ScaleNearest<uint64_t, uint64_t>;
inline constexpr auto& ScaleNearest16To8 = ScaleNearest<uint16_t, uint8_t>;
inline constexpr auto& ScaleNearestFloatTo8 = ScaleNearest<float, uint8_t>;
inline constexpr auto& ScaleNearestFloatTo16 = ScaleNearest<float, uint16_t>;

// Byte planes into consecutive bytes of each destination pixel.
void ScaleNearestInterleave3(const ConstPlaneDescriptor& src0, const ConstPlaneDescriptor& src1,
                             const ConstPlaneDescriptor& src2, const PlaneDescriptor& dst,
                             const SamplingSteps& steps);
void ScaleNearestInterleave4(const ConstPlaneDescriptor& src0, const ConstPlaneDescriptor& src1,
                             const ConstPlaneDescriptor& src2, const ConstPlaneDescriptor& src3,
                             const PlaneDescriptor& dst, const SamplingSteps& steps);

void ScaleNearestBits(const ConstBitmapDescriptor& src, const BitmapDescriptor& dst,
                      const SamplingSteps& steps);

// A set bit gives black and a clear one white: a byte, or XRGB pixels without gaps.
void ScaleNearestBitsTo8(const ConstBitmapDescriptor& src, const PlaneDescriptor& dst,
                         const SamplingSteps& steps);
void ScaleNearestBitsToPixels16(const ConstBitmapDescriptor& src, uint16_t* dst, int32_t rows,
                                int32_t cols, const SamplingSteps& steps);

// Clears the bits whose source byte lies outside low..high, and leaves the others.
void ScaleNearestRangeToBits(const ConstPlaneDescriptor& src, const BitmapDescriptor& dst,
                             const SamplingSteps& steps, uint8_t low, uint8_t high);

}  // namespace routines
}  // namespace gvf
