/*
 * Turns a mode's arithmetic on single samples into loops over whole planes. The walks in
 * plane_walk.h get a small lambda and one accessor for each sample that it takes, in the same
 * order. The masked, single-colour and opacity forms meet in BlendSamples, where a Uniform can
 * stand in for the source or the weights. The 8-bit functions at the end fix the mode to
 * Normal<Depth8> and leave the blending to the templates. Row or column counts below one leave the
 * planes untouched, because the walks count up from zero.
 */
#pragma once

// The shapes in which a separable mode or a tone mode runs over one plane of adjacent samples.

#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/separable_modes.h"
#include "pixels/blend/loops/plane_walk.h"

namespace gvf::blend {

template <class Mode, class Source, class Weights>
void BlendSamples(int32_t rows, int32_t cols, Source source, Plane<SampleOf<Mode>> destination,
                  Weights weights) {
  using T = SampleOf<Mode>;
  // The choice is made at compile time, so a mode needs ApplyInLane only if AppliesInLanes holds
  // for it. The lane walk also requires every accessor to hold byte samples.
  if constexpr (AppliesInLanes<Mode>) {
    const auto blend = [](uint16_t src, uint16_t& dst, uint16_t weight) {
      // The result must stay within 0..255, as the two lanes are joined again with a shift and an
      // OR: a 256 in the first lane would set the lowest bit of its neighbour.
      dst = Mode::ApplyInLane(src, dst, weight);
    };
    ForEachPixelInLanes(rows, cols, blend, source, destination, weights);
  } else {
    const auto blend = [](T src, T& dst, MaskOf<Mode> weight) {
      dst = Mode::Apply(src, dst, weight);
    };
    ForEachPixel(rows, cols, blend, source, destination, weights);
  }
}

template <class Mode, class T = SampleOf<Mode>>
void BlendPlanes(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                 ptrdiff_t dstRowBytes) {
  // Without weights the mode's target replaces the sample outright.
  const auto blend = [](T source, T& sample) { sample = Mode::Target(source, sample); };
  ForEachPixel(rows, cols, blend, Plane(src, srcRowBytes), Plane(dst, dstRowBytes));
}

template <class Mode, class T = SampleOf<Mode>>
void BlendMasked(const T* src, T* dst, const T* mask, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  BlendSamples<Mode>(rows, cols, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
                     Plane(mask, maskRowBytes));
}

template <class Mode, class T = SampleOf<Mode>>
void BlendColorMasked(T color, T* dst, const T* mask, int32_t rows, int32_t cols,
                      ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  // A colour that is neutral for the mode ends the call before the mask or the destination is
  // read.
  if (IsNeutral<Mode>(color)) return;
  BlendSamples<Mode>(rows, cols, Uniform(color), Plane(dst, dstRowBytes),
                     Plane(mask, maskRowBytes));
}

template <class Mode, class T = SampleOf<Mode>>
void BlendWithOpacity(const T* src, T* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                      ptrdiff_t dstRowBytes, uint8_t opacity) {
  if (opacity == 0) return;
  // The opacity arrives as a byte at every depth and is converted once to the scale of T, then
  // serves as the weight of each pixel.
  BlendSamples<Mode>(rows, cols, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
                     Uniform(ConvertSample<T>(opacity)));
}

template <class Mode, class T = SampleOf<Mode>>
void BlendMaskedWithOpacity(const T* src, T* dst, const T* mask, int32_t rows, int32_t cols,
                            ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes,
                            uint8_t opacity) {
  // Each pixel has its own product of mask and opacity, so neither a Plane nor a Uniform could
  // supply the weight to BlendSamples. With byte samples, a mask of 128 under an opacity of 128
  // gives a weight of about 64. An opacity of 0 still walks the planes, with zero weights.
  const auto blend = [scale = ConvertSample<T>(opacity)](T source, T& sample, T weight) {
    sample = Mode::Apply(source, sample, Mode::Mul(weight, scale));
  };
  ForEachPixel(rows, cols, blend, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
               Plane(mask, maskRowBytes));
}

template <class Mode, class T = SampleOf<Mode>>
void ToneMasked(T* dst, const T* mask, int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                ptrdiff_t maskRowBytes) {
  const auto tone = [](T& sample, T weight) { sample = Mode::Apply(sample, weight); };
  ForEachPixel(rows, cols, tone, Plane(dst, dstRowBytes), Plane(mask, maskRowBytes));
}

template <class T>
void ScaleByConstant(T* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes, T factor) {
  // The factor is on the scale of T, unlike the opacities above, which are bytes at any depth.
  const auto scale = [factor](T& sample) { sample = DepthOf<T>::Mul(sample, factor); };
  ForEachPixel(rows, cols, scale, Plane(plane, rowBytes));
}

inline void BlendNormalOpacity8(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                                ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t keep) {
  // The argument is the share of the destination that stays: 255 becomes opacity 0, which returns
  // at once, 64 becomes 191, and 0 becomes full opacity.
  BlendWithOpacity<Normal<Depth8>>(src, dst, rows, cols, srcRowBytes, dstRowBytes, 255 - keep);
}

inline void BlendNormalColorMasked8x3(uint8_t color0, uint8_t color1, uint8_t color2, uint8_t* dst0,
                                      uint8_t* dst1, uint8_t* dst2, const uint8_t* mask,
                                      int32_t rows, int32_t cols, ptrdiff_t dstRowBytes,
                                      ptrdiff_t maskRowBytes) {
  // The planes are blended one after another and the mask is read afresh for each, so it must not
  // share memory with a destination: later planes would then see blended samples as weights.
  BlendColorMasked<Normal<Depth8>>(color0, dst0, mask, rows, cols, dstRowBytes, maskRowBytes);
  BlendColorMasked<Normal<Depth8>>(color1, dst1, mask, rows, cols, dstRowBytes, maskRowBytes);
  BlendColorMasked<Normal<Depth8>>(color2, dst2, mask, rows, cols, dstRowBytes, maskRowBytes);
}

inline void BlendNormalColorMasked8x4(uint8_t color0, uint8_t color1, uint8_t color2,
                                      uint8_t color3, uint8_t* dst0, uint8_t* dst1, uint8_t* dst2,
                                      uint8_t* dst3, const uint8_t* mask, int32_t rows,
                                      int32_t cols, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  BlendNormalColorMasked8x3(color0, color1, color2, dst0, dst1, dst2, mask, rows, cols, dstRowBytes,
                            maskRowBytes);
  BlendColorMasked<Normal<Depth8>>(color3, dst3, mask, rows, cols, dstRowBytes, maskRowBytes);
}

}  // namespace gvf::blend
