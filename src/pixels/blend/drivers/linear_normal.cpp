/*
 * Mixes in linear values: ToLinear takes both samples through one table, D's mask weighs them
 * there, and FromLinear returns to the sample depth. If either table is null, the ordinary normal
 * loop from kBlendLoops does the whole block.
 */
#include "pixels/blend/drivers/linear_normal.h"

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/loops/block_loops.h"

namespace gvf::blend {
namespace {

uint16_t ToLinear(const uint16_t* table, uint8_t sample) { return table[sample]; }
uint16_t ToLinear(const uint16_t* table, uint16_t sample) { return LookUp16(table, sample); }

uint16_t FromLinear(const uint16_t* table, uint16_t linear) {
  const int32_t index = PinSample16(linear) / 8;
  const int32_t eighths = PinSample16(linear) % 8;
  // Linear 32768 has index 4096, the last entry, so returning here also keeps the code below from
  // reading the entry after it.
  if (eighths == 0) return table[index];
  // Interpolates with rounding: linear 20 has index 2 and 4 eighths, halfway between entries 2 and
  // 3.
  return table[index] + (((table[index + 1] - table[index]) * eighths + 4) >> 3);
}

// Linear values have 16 bits whatever the samples have; `Linear` pairs them with D's mask.
template <class D, class Linear>
void BlendLinear(const BlendLoopParams& block, BlockLoop fallback) {
  if (block.toLinear == nullptr || block.fromLinear == nullptr) return fallback(block);
  using T = SampleOf<D>;
  WalkBlock<D>(block, [&block](T src, T dst, MaskOf<D> weight) {
    if (weight == D::kFullMask) return src;
    const uint16_t mixed =
        Linear::Mix(ToLinear(block.toLinear, dst), ToLinear(block.toLinear, src), weight);
    return ConvertSample<T>(FromLinear(block.fromLinear, mixed));
  });
}

}  // namespace

void BlendNormalLinear8(const BlendLoopParams& block) {
  BlendLinear<Depth8, Depth16Mask8>(block, kBlendLoops.blendNormalPlane8);
}

void BlendNormalLinear16Mask8(const BlendLoopParams& block) {
  BlendLinear<Depth16Mask8, Depth16Mask8>(block, kBlendLoops.blendNormal16Mask8);
}

void BlendNormalLinear16(const BlendLoopParams& block) {
  BlendLinear<Depth16, Depth16>(block, kBlendLoops.blendNormal16);
}

}  // namespace gvf::blend
