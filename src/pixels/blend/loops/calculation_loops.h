/*
 * Each loop here is a small lambda for one pixel, handed to ForEachPixel with the planes it reads
 * and writes; Plane pairs a pointer with its row step in bytes. Integer results are computed in a
 * wider type and pinned before they are stored. A divisor known only at run time is turned into a
 * magic number once, ahead of the pixels, which is why the loops that divide first return on a
 * parameter that would make it 0, leaving the destination as it was.
 */
#pragma once

// Arithmetic on planes that is no blend mode.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/invariant_division.h"
#include "pixels/routines/sample_math.h"

namespace gvf::blend {

// The scale of a calculation that divides by 1.
inline constexpr int32_t kUnitScale = 1000;

// The value is pinned before it is narrowed, so -3 becomes 0 instead of wrapping to a bright
// sample. The top for 16 bits is 32768, not the limit of the type, so 40000 comes down too.
template <class T>
constexpr T PinToSample(int64_t value) {
  return std::clamp<int64_t>(value, 0, SampleTraits<T>::kFull);
}

// A sample equal to `level` belongs to the upper side, and so does a float NaN, since it fails the
// comparison. `invert` swaps the two results but not the side on which equality falls.
template <class T>
void Threshold(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
               ptrdiff_t dstRowBytes, T level, bool invert) {
  const T below = invert ? SampleTraits<T>::kFull : 0;
  const T above = SampleTraits<T>::kFull - below;
  const auto test = [=](T source, T& result) { result = source < level ? below : above; };
  ForEachPixel(rows, cols, test, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// Computes (src + dst) * 1000 / scale + offset. With 200 and 100, scale 2000 and offset 10, that
// is 150 + 10 = 160.
inline void AddPlanesScaled8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint16_t scale,
                             int16_t offset) {
  if (scale == 0) return;
  const auto add = [divisor = ComputeDivisionMagic(scale), offset](uint8_t source,
                                                                   uint8_t& sample) {
    // The total has 16 bits and a sign; only scales below 16 or huge offsets make it wrap.
    const int16_t total = divisor.Divide((source + sample) * kUnitScale) + offset;
    sample = std::clamp<int16_t>(total, 0, kFull8);
  };
  ForEachPixel(rows, cols, add, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// Subtracts the source from the destination, not the reverse: 50 in dst less 100 in src, at scale
// 1000 with offset 128, gives 78.
template <class T>
void SubtractPlanesScaled(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                          ptrdiff_t dstRowBytes, uint16_t scale, int16_t offset) {
  if (scale == 0) return;
  // The difference can be negative, so this needs the signed magic number where the sum gets by
  // with the unsigned one.
  const auto subtract = [divisor = ComputeSignedDivisionMagic(scale), offset](T source, T& sample) {
    sample = PinToSample<T>(divisor.Divide((sample - source) * kUnitScale) + offset);
  };
  ForEachPixel(rows, cols, subtract, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// A second run with the same source restores the destination.
inline void XorPlanes8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto flip = [](uint8_t source, uint8_t& sample) { sample ^= source; };
  ForEachPixel(rows, cols, flip, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// Computes 4 * dst + 3 * src - 3 * full, pinned. In 8 bits, 150 over 100 gives 400 - 315 = 85. A
// black destination stays black and a white one stays white whatever the source is.
template <class T>
void SteepSumClamp(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes) {
  const auto sum = [](T source, T& sample) {
    sample = PinToSample<T>(4 * sample - 3 * (SampleTraits<T>::kFull - source));
  };
  ForEachPixel(rows, cols, sum, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// Splits the range into `levels` equal bands and spreads their results evenly from 0 to 32768.
// With 3 levels, 10922 falls into band 0 and 10923 into band 1, which becomes 32768 / 2 = 16384.
// Fewer than 2 levels would leave no step to divide by.
inline void Posterize16(const uint16_t* src, uint16_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint16_t levels) {
  if (levels < 2) return;
  const DivisionMagic steps = ComputeDivisionMagic(levels - 1);
  const auto quantize = [=](uint32_t source, uint16_t& result) {
    const uint32_t level = (levels * source) >> 15;
    // A full sample would land in a band past the last one: with 3 levels, band 3 would give
    // 49152. It is therefore answered directly.
    result = source >= kFull16 ? kFull16 : steps.Divide(level * kFull16);
  };
  ForEachPixel(rows, cols, quantize, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

// Pixels are four interleaved samples, of which the first is left alone. The low half of
// `factors12` scales channel 1 and the high half channel 2; a factor of 32768 is 1.
inline void ScaleChannels16(uint16_t* pixels, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                            uint32_t factors12, uint16_t factor3) {
  const uint16_t factors[] = {static_cast<uint16_t>(factors12),
                              static_cast<uint16_t>(factors12 >> 16), factor3};
  // Makes one pass per channel, stepping four samples from pixel to pixel.
  for (int channel = 1; channel <= 3; ++channel) {
    const auto scale = [factor = factors[channel - 1]](uint16_t& sample) {
      sample = SampleTraits<uint16_t>::Mul(sample, factor);
    };
    ForEachPixel(rows, cols, scale,
                 StridedPlane(pixels + channel, StepInSamples<uint16_t>(rowBytes), 4));
  }
}

// The matrix is stored by rows, three entries for each output plane.
inline void TransformThreeFloat(const float* in0, const float* in1, const float* in2, float* out0,
                                float* out1, float* out2, int32_t rows, int32_t cols,
                                ptrdiff_t inRowBytes, ptrdiff_t outRowBytes, const float* matrix) {
  // The inputs arrive by value, so all three are read before the first output is stored; that is
  // what lets the output planes be the input planes. The sums are formed in double and rounded to
  // float once, on storing.
  const auto transform = [matrix](double x, double y, double z, float& u, float& v, float& w) {
    const auto dot = [=](const float* row) { return row[0] * x + row[1] * y + row[2] * z; };
    u = dot(matrix);
    v = dot(matrix + 3);
    w = dot(matrix + 6);
  };
  ForEachPixel(rows, cols, transform, Plane(in0, inRowBytes), Plane(in1, inRowBytes),
               Plane(in2, inRowBytes), Plane(out0, outRowBytes), Plane(out1, outRowBytes),
               Plane(out2, outRowBytes));
}

}  // namespace gvf::blend
