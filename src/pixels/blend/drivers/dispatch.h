#pragma once

// The steps that the drivers of all depths share.

#include <bit>
#include <cstdint>
#include <type_traits>

#include "pixels/blend/blend_loop_forms.h"
#include "pixels/blend/blend_loop_params.h"
#include "pixels/blend/loops/block_loops.h"
#include "pixels/routines/routine_table.h"

namespace gvf::blend {

// Fills the destination, whatever its steps.
template <class T, class Block>
void FillBlock(const Block& block, T value) {
  const ptrdiff_t step = StepInSamples<T>(block.dstColBytes);
  if constexpr (sizeof(T) == 1) {
    kPixelRoutines.fillPlaneStrided(static_cast<T*>(block.dst), block.rows, block.cols,
                                    block.dstRowBytes, step, value);
  } else if constexpr (sizeof(T) == 2) {
    kPixelRoutines.fillPlaneStrided16(static_cast<T*>(block.dst), block.rows, block.cols,
                                      block.dstRowBytes, step, value);
  } else {
    kPixelRoutines.fillPlaneStrided32(static_cast<uint32_t*>(block.dst), block.rows, block.cols,
                                      block.dstRowBytes, step, std::bit_cast<uint32_t>(value));
  }
}

// Replaces the destination by the source or the colour, whatever their steps.
template <class T, class Block>
void ReplaceBlock(const Block& block) {
  if (block.src == nullptr) return FillBlock(block, static_cast<T>(block.color));

  using Word = std::conditional_t<std::is_same_v<T, float>, uint32_t, T>;
  const auto copyWith = [&block](auto copy) {
    copy(static_cast<const Word*>(block.src), static_cast<Word*>(block.dst), block.rows, block.cols,
         StepInSamples<T>(block.srcRowBytes), StepInSamples<T>(block.dstRowBytes),
         StepInSamples<T>(block.srcColBytes), StepInSamples<T>(block.dstColBytes));
  };
  if constexpr (sizeof(T) == 1) {
    copyWith(kPixelRoutines.copyPlaneStrided);
  } else if constexpr (sizeof(T) == 2) {
    copyWith(kPixelRoutines.copyPlaneStrided16);
  } else {
    copyWith(kPixelRoutines.copyPlaneStrided32);
  }
}

// For a mode in which the neutral colour changes nothing and its opposite, at full weight, covers
// everything. Answers whether that settled the block.
template <class Mode>
bool TryExtremeColor(const BlendLoopParams& block) {
  using T = SampleOf<Mode>;
  constexpr T kCovering = Mode::kFull - Mode::kNeutral;
  if (HasNeutralColor<Mode>(block)) return true;
  if (block.src != nullptr || static_cast<T>(block.color) != kCovering || !block.IsOpaque()) {
    return false;
  }
  FillBlock(block, kCovering);
  return true;
}

// For the modes that threshold the weight: without a mask the opacity decides for all pixels.
// Answers whether that settled the block.
template <class T>
bool TryUnmaskedThreshold(const BlendLoopParams& block) {
  if (block.mask != nullptr) return false;
  if (block.opacity >= Depth8::kHalf) ReplaceBlock<T>(block);
  return true;
}

// A block with a constant colour, as one of full opacity whose colour lies that much nearer to the
// neutral one. The results can differ from those of `block` by rounding.
template <class T>
BlendLoopParams FoldOpacityForMultiply(const BlendLoopParams& block) {
  const T transparency = SampleTraits<T>::kFull - ConvertSample<T>(block.opacity);
  BlendLoopParams folded = WithColor(block, Union<DepthOf<T>>(block.color, transparency));
  folded.opacity = 255;
  return folded;
}

template <class T>
BlendLoopParams FoldOpacityForScreen(const BlendLoopParams& block) {
  BlendLoopParams folded = WithColor(block, Scale16By8(static_cast<T>(block.color), block.opacity));
  folded.opacity = 255;
  return folded;
}

// Hard light with a constant colour is one of two simpler modes.
template <class T>
void BlendHardLightColor(const BlendLoopParams& block, BlockLoop multiply, BlockLoop screen) {
  const auto color = static_cast<T>(block.color);
  const BlockLoop driver = color < SampleTraits<T>::kHalf ? multiply : screen;
  driver(WithColor(block, HardLight<DepthOf<T>>::Doubled(color)));
}

// Saturating a plane is hard light of the plane with itself.
constexpr BlendLoopParams WithDestinationAsSource(BlendLoopParams block) {
  block.src = block.dst;
  block.srcRowBytes = block.dstRowBytes;
  block.srcColBytes = block.dstColBytes;
  return block;
}

// The direct loops that a mode has, by what the block holds.
template <class T>
struct FastLoops {
  ScaleLoop<T> color = nullptr;
  ColorLoop<T> colorAndMask = nullptr;
  PlaneLoop<T> source = nullptr;
  OpacityLoop<T> sourceAndOpacity = nullptr;
  MaskedLoop<T> sourceAndMask = nullptr;
  MaskedOpacityLoop<T> sourceMaskAndOpacity = nullptr;

  // Answers false, having done nothing, if none of them fits the block.
  bool TryRun(const BlendLoopParams& block) const {
    if (!IsContiguous<T>(block)) return false;
    return block.src ? TryWithSource(block) : TryWithColor(block);
  }

 private:
  template <class Loop, class... Args>
  static bool TryCall(Loop loop, Args... args) {
    if (loop != nullptr) loop(args...);
    return loop != nullptr;
  }

  bool TryWithColor(const BlendLoopParams& block) const {
    if (block.opacity != 255) return false;
    const auto value = static_cast<T>(block.color);
    T* dst = static_cast<T*>(block.dst);
    if (block.mask == nullptr) {
      return TryCall(color, dst, block.rows, block.cols, block.dstRowBytes, value);
    }
    return TryCall(colorAndMask, value, dst, static_cast<const T*>(block.mask), block.rows,
                   block.cols, block.dstRowBytes, block.maskRowBytes);
  }

  bool TryWithSource(const BlendLoopParams& block) const {
    const T* src = static_cast<const T*>(block.src);
    T* dst = static_cast<T*>(block.dst);
    const auto tryUnmasked = [&](auto loop, auto... opacity) {
      return TryCall(loop, src, dst, block.rows, block.cols, block.srcRowBytes, block.dstRowBytes,
                     opacity...);
    };
    const auto tryMasked = [&](auto loop, auto... opacity) {
      return TryCall(loop, src, dst, static_cast<const T*>(block.mask), block.rows, block.cols,
                     block.srcRowBytes, block.dstRowBytes, block.maskRowBytes, opacity...);
    };
    if (block.opacity == 255) return block.mask ? tryMasked(sourceAndMask) : tryUnmasked(source);
    return block.mask ? tryMasked(sourceMaskAndOpacity, block.opacity)
                      : tryUnmasked(sourceAndOpacity, block.opacity);
  }
};

}  // namespace gvf::blend
