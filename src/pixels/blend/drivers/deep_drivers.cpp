/*
 * Chooses how to blend a 16-bit or float block. Drivers with shortcuts try those first: nothing to
 * do, then a plain copy or fill. Next comes a direct loop picked by FastLoops::TryRun, which needs
 * contiguous samples, and last the per-pixel BlendBlock, which takes what the others refuse. Hard
 * light of a colour, saturate and two of the tones rewrite the block and pass it to another entry
 * of kBlendLoops.
 */
#include "pixels/blend/drivers/deep_drivers.h"

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/drivers/dispatch.h"

namespace gvf::blend {
namespace {

using Fast = FastLoops<uint16_t>;

template <class D>
void BlendThreshold(const BlendLoopParams& block) {
  if (!block.HasWork() || TryUnmaskedThreshold<uint16_t>(block)) return;
  BlendBlock<ThresholdNormal<D>>(block);
}

}  // namespace

void BlendNormal16(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  if (block.IsOpaque()) return ReplaceBlock<uint16_t>(block);
  // An unmasked source at partial opacity and a masked colour at partial opacity have no entry
  // here, so both end in BlendBlock.
  const Fast fast = {.colorAndMask = kBlendLoops.blendNormalColorMasked16,
                     .sourceAndMask = kBlendLoops.blendNormalMasked16,
                     .sourceMaskAndOpacity = kBlendLoops.blendNormalMaskedOpacity16};
  if (!fast.TryRun(block)) BlendBlock<Normal<Depth16>>(block);
}

void BlendLighten16(const BlendLoopParams& block) {
  if (!block.HasWork() || TryExtremeColor<Lighten<Depth16>>(block)) return;
  const Fast fast = {.source = kBlendLoops.maxPlanes16};
  if (!fast.TryRun(block)) BlendBlock<Lighten<Depth16>>(block);
}

void BlendDarken16(const BlendLoopParams& block) {
  if (!block.HasWork() || TryExtremeColor<Darken<Depth16>>(block)) return;
  const Fast fast = {.source = kBlendLoops.minPlanes16};
  if (!fast.TryRun(block)) BlendBlock<Darken<Depth16>>(block);
}

void BlendDifference16(const BlendLoopParams& block) {
  // A colour that the opacity scales to 0 differs from nothing, and a mask can only weaken it
  // further.
  if (block.src == nullptr && Scale16By8(block.color, block.opacity) == 0) return;
  BlendBlock<Difference<Depth16>>(block);
}

void BlendMultiply16(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // TryRun refuses a colour unless the opacity is 255, so the opacity is folded into the colour
  // first. BlendBlock below still gets the unfolded block, because it can apply the opacity itself
  // and folding adds a rounding.
  const BlendLoopParams folded = block.src ? block : FoldOpacityForMultiply<uint16_t>(block);
  if (TryExtremeColor<Multiply<Depth16>>(folded)) return;
  const Fast fast = {.color = kBlendLoops.scaleByConstant16,
                     .source = kBlendLoops.multiplyPlanes16,
                     .sourceAndOpacity = kBlendLoops.blendMultiplyOpacity16,
                     .sourceAndMask = kBlendLoops.blendMultiplyMasked16};
  if (!fast.TryRun(folded)) BlendBlock<Multiply<Depth16>>(block);
}

void BlendScreen16(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // The folded block serves just this test. There is no direct colour loop for 16-bit screen, so
  // any other colour goes on to BlendBlock with its own opacity.
  if (block.src == nullptr &&
      TryExtremeColor<Screen<Depth16>>(FoldOpacityForScreen<uint16_t>(block))) {
    return;
  }
  const Fast fast = {.sourceAndOpacity = kBlendLoops.blendScreenOpacity16,
                     .sourceAndMask = kBlendLoops.blendScreenMasked16};
  if (!fast.TryRun(block)) BlendBlock<Screen<Depth16>>(block);
}

void BlendHardLight16(const BlendLoopParams& block) {
  if (block.src != nullptr) return BlendBlock<HardLight<Depth16>>(block);
  BlendHardLightColor<uint16_t>(block, kBlendLoops.blendMultiply16, kBlendLoops.blendScreen16);
}

void BlendThreshold16(const BlendLoopParams& block) { BlendThreshold<Depth16>(block); }

void BlendThreshold16Mask8(const BlendLoopParams& block) { BlendThreshold<Depth16Mask8>(block); }

void BlendNormalFloat(const FloatBlendLoopParams& block) {
  if (!block.HasWork()) return;
  if (block.IsOpaque()) return ReplaceBlock<float>(block);
  BlendBlock<Normal<DepthFloat>>(block);
}

void ToneDodgeShadows16(const BlendLoopParams& block) {
  kBlendLoops.blendScreen16(WithColor(block, kDodgeShadowsGray<Depth16>));
}

void ToneBurnHighlights16(const BlendLoopParams& block) {
  kBlendLoops.blendMultiply16(WithColor(block, kBurnHighlightsGray<Depth16>));
}

void BlendSaturate16(const BlendLoopParams& block) {
  kBlendLoops.blendHardLight16(WithDestinationAsSource(block));
}

}  // namespace gvf::blend
