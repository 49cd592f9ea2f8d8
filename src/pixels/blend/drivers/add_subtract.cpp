/*
 * Adds a 16-bit source to the destination or subtracts it, scales and offsets the result, pins it
 * and mixes it in by weight. SetAddSubtractParams keeps the pointer, not a copy, so the record
 * must outlive the blends; a null record or zero scale changes nothing.
 */
#include "pixels/blend/drivers/add_subtract.h"

#include "pixels/blend/loops/block_loops.h"
#include "pixels/blend/loops/calculation_loops.h"

namespace gvf::blend {
namespace {

constinit const AddSubtractParams* currentParams = nullptr;

template <class D, auto kMix>
void AddOrSubtract(const BlendLoopParams& block) {
  if (currentParams == nullptr || currentParams->scale == 0) return;
  const int32_t scale = currentParams->scale;
  // Takes the offset from 255 to 32768 levels, rounded: 128 gives 32897 >> 1 = 16448. Its 64 bits
  // hold even INT32_MAX * 257.
  const int64_t offset16 = (int64_t{currentParams->offset} * 257 + 1) >> 1;
  const int32_t sign = currentParams->operation == AddSubtractParams::kSubtract ? -1 : 1;

  WalkBlock<D>(block, [=](uint16_t src, uint16_t dst, MaskOf<D> weight) {
    const auto result = PinToSample<uint16_t>((dst + sign * src) * kUnitScale / scale + offset16);
    return kMix(dst, result, weight);
  });
}

}  // namespace

void SetAddSubtractParams(const AddSubtractParams* params) { currentParams = params; }

void BlendAddSubtract16Mask8(const BlendLoopParams& block) {
  AddOrSubtract<Depth16Mask8, MixTruncating>(block);
}

void BlendAddSubtract16(const BlendLoopParams& block) {
  AddOrSubtract<Depth16, Depth16::Mix>(block);
}

}  // namespace gvf::blend
