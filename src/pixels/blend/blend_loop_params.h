#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

// The only layout of the parameter block. A loop given any other does nothing.
inline constexpr uint32_t kBlendLoopFormat = 2;

// The job of a block loop: blend a source plane, or one value, into a destination plane. A pixel's
// weight is its mask sample times the opacity. The loop decides the depth of the samples and of the
// mask; all steps are in bytes and may be negative. No loop changes the caller's block.
template <class Color>
struct BasicBlendLoopParams {
  uint32_t format = kBlendLoopFormat;
  int32_t rows = 0;
  int32_t cols = 0;

  const void* src = nullptr;  // Null: `color` is every source sample.
  ptrdiff_t srcRowBytes = 0;
  ptrdiff_t srcColBytes = 1;
  Color color = 0;  // An integer loop reads as many low bits as its samples have.

  void* dst = nullptr;
  ptrdiff_t dstRowBytes = 0;
  ptrdiff_t dstColBytes = 1;

  const void* mask = nullptr;  // Null: full weight everywhere.
  ptrdiff_t maskRowBytes = 0;
  ptrdiff_t maskColBytes = 1;

  uint8_t opacity = 255;

  // For blendTable8: 256 by 256 results, indexed [source][destination].
  const uint8_t* blendTable = nullptr;

  // For the blendNormalLinear loops; all entries are 0..32768. `toLinear` has one for each 8-bit
  // level, `fromLinear` has 4097, one for every eighth linear value.
  const uint16_t* toLinear = nullptr;
  const uint16_t* fromLinear = nullptr;

  constexpr bool HasWork() const {
    return format == kBlendLoopFormat && dst != nullptr && rows > 0 && cols > 0 && opacity != 0;
  }

  // Whether every pixel has the full weight.
  constexpr bool IsOpaque() const { return mask == nullptr && opacity == 255; }
};

using BlendLoopParams = BasicBlendLoopParams<uint32_t>;
using FloatBlendLoopParams = BasicBlendLoopParams<float>;

using BlockLoop = void (*)(const BlendLoopParams& block);
using FloatBlockLoop = void (*)(const FloatBlendLoopParams& block);

}  // namespace gvf
