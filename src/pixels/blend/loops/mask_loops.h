/*
 * Most loops here define what happens to one pixel in a small lambda and leave the walk over the
 * planes to ForEachPixel. DissolveMask walks its rows itself, because its result depends on where
 * a pixel lies. Functions built on Plane take row distances in bytes, while those built on
 * StridedPlane count rows and columns in samples. Rounding comes from the depth class D, so one
 * body serves several sample types.
 */
#pragma once

// Loops that make masks, combine them, or mix and fill by them.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/arithmetic/dissolve.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

// Turns each sample into 0 or full according to its value and position. Top and left place the
// mask in the pattern, so a mask handled in pieces must pass each piece's own origin to get the
// same result as in one call.
template <class T>
void DissolveMask(T* mask, int32_t top, int32_t left, int32_t rows, int32_t cols,
                  ptrdiff_t rowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    // The sum is unsigned so that it wraps where a signed one would overflow; row 20 of a mask
    // with top -20 gets 0.
    const DissolveRow dissolve(static_cast<uint32_t>(top) + y);
    T* row = RowAt(mask, y, rowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // The decision is made on 8 bits at any depth, so equal masks of different depths dissolve
      // alike.
      const bool taken =
          dissolve.TakesSource(static_cast<uint32_t>(left) + x, ConvertSample<uint8_t>(row[x]));
      row[x] = taken * SampleTraits<T>::kFull;
    }
  }
}

// Inverting both inputs and the output gives the union of the masks: at 8 bits, 128 and 128 become
// 127 and 127, their product is 63, and the result is 192.
template <class T, class D = DepthOf<T>>
void MultiplyMasks(const T* planeA, const T* planeB, T* out, int32_t rows, int32_t cols,
                   ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t outRowBytes, bool invertA,
                   bool invertB, bool invertOut) {
  kCoreSuite.idleRelay();
  const auto multiply = [=](T a, T b, T& product) {
    using Value = decltype(D::Mul(a, b));
    const auto flip = [](bool invert, Value value) -> Value {
      return invert ? D::kFull - value : value;
    };
    product = flip(invertOut, D::Mul(flip(invertA, a), flip(invertB, b)));
  };
  ForEachPixel(rows, cols, multiply, Plane(planeA, aRowBytes), Plane(planeB, bRowBytes),
               Plane(out, outRowBytes));
}

// Equal masks give themselves, as with the minimum; very different ones their product.
template <class T, class D = DepthOf<T>>
void SoftIntersect(const T* planeA, const T* planeB, T* out, int32_t rows, int32_t cols,
                   ptrdiff_t aRowBytes, ptrdiff_t bRowBytes, ptrdiff_t outRowBytes) {
  kCoreSuite.idleRelay();
  const auto intersect = [](T a, T b, T& both) {
    const T least = std::min(a, b);
    // The further apart the masks, the more of the gap between minimum and product is taken off.
    // For 128 and 64 the product is 32, the gap 32 and the distance 64, so 8 comes off and 56
    // remains.
    both = least - D::Mul(least - D::Mul(a, b), Distance(a, b));
  };
  ForEachPixel(rows, cols, intersect, Plane(planeA, aRowBytes), Plane(planeB, bRowBytes),
               Plane(out, outRowBytes));
}

template <class T>
void FillWhereZero(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes, T value) {
  kCoreSuite.idleRelay();
  const auto fill = [value](T source, T& sample) {
    const T kept = sample;
    // The destination is written even where it keeps its value, so it has to be writable
    // throughout.
    sample = source == 0 ? value : kept;
  };
  ForEachPixel(rows, cols, fill, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

inline void SetOpaqueWhereZero8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  FillWhereZero<uint8_t>(src, dst, rows, cols, srcRowBytes, dstRowBytes, kFull8);
}

// The mask says how much of the destination stays: 255 keeps it and 0 takes the source. It has 8
// bits whatever the depth of the colour.
template <class D, class T = SampleOf<D>>
void MaskedLerp(const T* src, T* dst, const uint8_t* mask, int32_t rows, int32_t cols,
                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  const auto mix = [](T source, T& sample, uint8_t keep) { sample = D::Mix(source, sample, keep); };
  ForEachPixel(rows, cols, mix, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
               Plane(mask, maskRowBytes));
}

inline void MaskedLerpFloat(const float* src, float* dst, const uint8_t* mask, int32_t rows,
                            int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                            ptrdiff_t maskRowBytes) {
  const auto mix = [](double source, float& sample, uint8_t keep) {
    // The two ends bypass the formula, as a NaN or infinity on the side that has no weight would
    // otherwise spoil the result: NaN times 0 is still NaN.
    if (keep == kFull8) return;
    sample = keep == 0 ? source : source + (sample - source) * keep * (1.0 / 255);
  };
  ForEachPixel(rows, cols, mix, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
               Plane(mask, maskRowBytes));
}

template <class D, class T = SampleOf<D>>
void ScaleByPlaneStrided(const uint8_t* src, T* dst, int32_t rows, int32_t cols,
                         ptrdiff_t srcRowStep, ptrdiff_t dstRowStep, ptrdiff_t srcColStep,
                         ptrdiff_t dstColStep) {
  // Factors have 8 bits while samples may be wider. Steps count samples of each plane's own type,
  // so a dstRowStep of 3 on 16-bit samples is six bytes.
  const auto scale = [](uint8_t factor, T& sample) { sample = D::Weigh(sample, factor); };
  ForEachPixel(rows, cols, scale, StridedPlane(src, srcRowStep, srcColStep),
               StridedPlane(dst, dstRowStep, dstColStep));
}

inline void MultiplyPlaneFloatByMask8(const uint8_t* mask, float* plane, int32_t rows, int32_t cols,
                                      ptrdiff_t maskRowStep, ptrdiff_t planeRowStep,
                                      ptrdiff_t maskColStep, ptrdiff_t planeColStep) {
  const auto scale = [](uint8_t factor, float& sample) {
    // The skipped samples would come out of the formula unchanged. The product of a float and 8
    // bits is exact in double, so rounding enters only with the division and the return to float.
    if (sample != 0 && factor != kFull8) sample = factor * double{sample} / 255;
  };
  ForEachPixel(rows, cols, scale, StridedPlane(mask, maskRowStep, maskColStep),
               StridedPlane(plane, planeRowStep, planeColStep));
}

inline void MultiplyMaskStrided8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes,
                                 ptrdiff_t srcColBytes, ptrdiff_t dstColBytes, bool invert) {
  kCoreSuite.idleRelay();
  const auto multiply = [invert](uint8_t factor, uint8_t& sample) {
    // Inversion applies to the factor alone: with it, a factor of 0 leaves the sample as it was
    // and 255 clears it.
    sample = Mul255(invert ? kFull8 - factor : factor, sample);
  };
  ForEachPixel(rows, cols, multiply, StridedPlane(src, srcRowBytes, srcColBytes),
               StridedPlane(dst, dstRowBytes, dstColBytes));
}

}  // namespace gvf::blend
