#pragma once

// The loops that take the parameter block and so cope with any steps, any opacity, and a missing
// source or mask.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixels/blend/arithmetic/separable_modes.h"
#include "pixels/blend/blend_loop_forms.h"
#include "pixels/blend/blend_loop_params.h"
#include "pixels/blend/loops/plane_loops.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

// Whether the direct loops for samples of type T can take all planes of the block.
template <class T>
constexpr bool IsContiguous(const BlendLoopParams& block) {
  const auto fits = [](const void* plane, ptrdiff_t rowBytes, ptrdiff_t colBytes) {
    return plane == nullptr || (colBytes == sizeof(T) && rowBytes >= 0);
  };
  return fits(block.src, block.srcRowBytes, block.srcColBytes) &&
         fits(block.dst, block.dstRowBytes, block.dstColBytes) &&
         fits(block.mask, block.maskRowBytes, block.maskColBytes);
}

// The block with a constant in place of its source.
constexpr BlendLoopParams WithColor(BlendLoopParams block, uint32_t color) {
  block.src = nullptr;
  block.srcRowBytes = block.srcColBytes = 0;
  block.color = color;
  return block;
}

// A plane of the block, or `fallback` everywhere if it has none.
template <class T>
StridedPlane<const T> PlaneOr(const T& fallback, const void* plane, ptrdiff_t rowBytes,
                              ptrdiff_t colBytes) {
  if (plane == nullptr) return {&fallback, 0, 0};
  return {static_cast<const T*>(plane), StepInSamples<T>(rowBytes), StepInSamples<T>(colBytes)};
}

// Stores blend(src, dst, weight) in every pixel whose weight is not 0.
template <class D, class Blend>
void WalkBlock(const typename D::Block& block, Blend blend) {
  using T = SampleOf<D>;
  if (!block.HasWork()) return;
  kCoreSuite.idleRelay();

  const auto color = static_cast<T>(block.color);
  const auto visit = [blend, opacity = block.opacity](T src, T& dst, MaskOf<D> mask) {
    const WeightOf<D> weight = D::Weight(opacity, mask);
    if (weight != 0) dst = blend(src, dst, weight);
  };
  ForEachPixel(block.rows, block.cols, visit,
               PlaneOr(color, block.src, block.srcRowBytes, block.srcColBytes),
               StridedPlane(static_cast<T*>(block.dst), StepInSamples<T>(block.dstRowBytes),
                            StepInSamples<T>(block.dstColBytes)),
               PlaneOr(D::kFullMask, block.mask, block.maskRowBytes, block.maskColBytes));
}

// Does a contiguous 8-bit block with a masked loop, which is several times faster than walking it.
// Answers false, having done nothing, for any other block.
bool TryMaskedLoop(const BlendLoopParams& block, MaskedLoop<uint8_t> loop);

template <class Mode>
void BlendBlock(const typename Mode::Block& block) {
  if constexpr (std::is_same_v<SampleOf<Mode>, uint8_t>) {
    if (TryMaskedLoop(block, BlendMasked<Mode>)) return;
  }
  WalkBlock<Mode>(block,
                  [](auto src, auto dst, auto weight) { return Mode::Apply(src, dst, weight); });
}

template <class Mode>
constexpr bool HasNeutralColor(const typename Mode::Block& block) {
  return block.src == nullptr && IsNeutral<Mode>(static_cast<SampleOf<Mode>>(block.color));
}

template <class Mode>
void BlendUnlessNeutral(const typename Mode::Block& block) {
  if (!HasNeutralColor<Mode>(block)) BlendBlock<Mode>(block);
}

template <class Mode>
void ToneBlock(const BlendLoopParams& block) {
  WalkBlock<Mode>(WithColor(block, 0),
                  [](auto, auto dst, auto weight) { return Mode::Apply(dst, weight); });
}

}  // namespace gvf::blend
