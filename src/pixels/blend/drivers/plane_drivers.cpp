/*
 * Chooses how to blend an 8-bit plane. Most drivers first settle blocks that need no arithmetic,
 * then offer the block to the direct loops in a FastLoops record, and otherwise call the mode's
 * generic loop from kBlendLoops. An entry left out of the record is null, which makes TryRun
 * refuse that kind of block. Some modes are rewritten as others and go back through the table, so
 * the driver they reach applies its own shortcuts.
 */
#include "pixels/blend/drivers/plane_drivers.h"

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/drivers/dispatch.h"

namespace gvf::blend {
namespace {

using Fast = FastLoops<uint8_t>;

// Runs a mode that reads just the destination and the mask. The masked loop has no opacity
// argument and expects contiguous samples, so partial opacity, a missing mask or wider steps go to
// the generic loop.
void RunTone(const BlendLoopParams& block, ToneLoop<uint8_t> masked, BlockLoop generic) {
  if (!block.HasWork()) return;
  // The steps are tested with a constant colour in place of the source. These modes do not read
  // the source, so its layout should not cost them the direct loop.
  if (block.opacity != 255 || block.mask == nullptr ||
      !IsContiguous<uint8_t>(WithColor(block, 0))) {
    return generic(block);
  }
  masked(static_cast<uint8_t*>(block.dst), static_cast<const uint8_t*>(block.mask), block.rows,
         block.cols, block.dstRowBytes, block.maskRowBytes);
}

// Adapts the table's loop to the OpacityLoop form. FastLoops passes the source's opacity, but this
// loop takes the complement: 64 arrives as 191.
void BlendNormalByOpacity(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                          ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t opacity) {
  kBlendLoops.blendNormalOpacity8(src, dst, rows, cols, srcRowBytes, dstRowBytes, 255 - opacity);
}

}  // namespace

void BlendNormalPlane8(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // This must precede the record below, which has no entry for an unmasked source or colour at
  // full opacity.
  if (block.IsOpaque()) return ReplaceBlock<uint8_t>(block);
  const Fast fast = {.colorAndMask = kBlendLoops.blendNormalColorMasked8,
                     .sourceAndOpacity = BlendNormalByOpacity,
                     .sourceAndMask = kBlendLoops.blendNormalMasked8,
                     .sourceMaskAndOpacity = kBlendLoops.blendNormalMaskedOpacity8};
  if (!fast.TryRun(block)) kBlendLoops.blendNormalGeneric8(block);
}

void BlendMultiplyPlane8(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // Direct colour loops need an opacity of 255, so the opacity moves into the colour: black at 128
  // becomes 127 at full opacity. The folded colour may also turn out to be neutral, which ends the
  // work early.
  const BlendLoopParams folded = block.src ? block : FoldOpacityForMultiply<uint8_t>(block);
  if (TryExtremeColor<Multiply<Depth8>>(folded)) return;
  const Fast fast = {.color = kBlendLoops.scaleByConstant8,
                     .colorAndMask = kBlendLoops.blendMultiplyColorMasked8,
                     .source = kBlendLoops.multiplyPlanes8,
                     .sourceAndOpacity = kBlendLoops.blendMultiplyOpacity8,
                     .sourceAndMask = kBlendLoops.blendMultiplyMasked8};
  // The generic loop takes the original block, since it handles opacity itself and needs no extra
  // rounding from folding.
  if (!fast.TryRun(folded)) kBlendLoops.blendMultiplyGeneric8(block);
}

void BlendScreenPlane8(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // Here folding pulls the colour towards black, the neutral colour of screen: white at opacity
  // 128 becomes 128 at full opacity.
  const BlendLoopParams folded = block.src ? block : FoldOpacityForScreen<uint8_t>(block);
  if (TryExtremeColor<Screen<Depth8>>(folded)) return;
  // An unmasked colour has no direct loop, so it goes to the generic one unless it was settled
  // above.
  const Fast fast = {.colorAndMask = kBlendLoops.blendScreenColorMasked8,
                     .source = kBlendLoops.screenPlanes8,
                     .sourceAndOpacity = kBlendLoops.blendScreenOpacity8,
                     .sourceAndMask = kBlendLoops.blendScreenMasked8};
  if (!fast.TryRun(folded)) kBlendLoops.blendScreenGeneric8(block);
}

void BlendOverlayPlane8(const BlendLoopParams& block) {
  // TryExtremeColor would be wrong here, as overlay has a neutral colour but none that covers
  // every destination. Even white just doubles a dark one.
  if (!block.HasWork() || HasNeutralColor<Overlay<Depth8>>(block)) return;
  const Fast fast = {.colorAndMask = kBlendLoops.blendOverlayColorMasked8,
                     .source = kBlendLoops.overlayPlanes8,
                     .sourceAndOpacity = kBlendLoops.blendOverlayOpacity8,
                     .sourceAndMask = kBlendLoops.blendOverlayMasked8};
  if (!fast.TryRun(block)) kBlendLoops.blendOverlayGeneric8(block);
}

void BlendHardLightPlane8(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // A dark colour becomes multiply and a light one screen, with the colour doubled to fit. Those
  // drivers then deal with the opacity and mask, so the record below needs no colour entries.
  if (block.src == nullptr) {
    return BlendHardLightColor<uint8_t>(block, kBlendLoops.blendMultiplyPlane8,
                                        kBlendLoops.blendScreenPlane8);
  }
  const Fast fast = {.source = kBlendLoops.hardLightPlanes8,
                     .sourceAndOpacity = kBlendLoops.blendHardLightOpacity8,
                     .sourceAndMask = kBlendLoops.blendHardLightMasked8};
  if (!fast.TryRun(block)) kBlendLoops.blendHardLightGeneric8(block);
}

void BlendSoftLightPlane8(const BlendLoopParams& block) {
  // As with overlay, no colour covers everything, so just the neutral one is a shortcut.
  if (!block.HasWork() || HasNeutralColor<SoftLight<Depth8>>(block)) return;
  const Fast fast = {.colorAndMask = kBlendLoops.blendSoftLightColorMasked8,
                     .source = kBlendLoops.softLightPlanes8,
                     .sourceAndOpacity = kBlendLoops.blendSoftLightOpacity8,
                     .sourceAndMask = kBlendLoops.blendSoftLightMasked8};
  if (!fast.TryRun(block)) kBlendLoops.blendSoftLightGeneric8(block);
}

void BlendDifferencePlane8(const BlendLoopParams& block) {
  if (!block.HasWork()) return;
  // A colour too weak to change a level is skipped: 1 at opacity 100 scales to 0. A mask could
  // only weaken it more.
  if (block.src == nullptr && Mul255(block.color, block.opacity) == 0) return;
  const Fast fast = {.source = kBlendLoops.differencePlanes8};
  if (!fast.TryRun(block)) kBlendLoops.blendDifferenceGeneric8(block);
}

void BlendDarkenPlane8(const BlendLoopParams& block) {
  // White changes nothing and black at full weight fills the plane, so neither needs a comparison
  // per pixel.
  if (!block.HasWork() || TryExtremeColor<Darken<Depth8>>(block)) return;
  const Fast fast = {.colorAndMask = kBlendLoops.blendDarkenColorMasked8,
                     .source = kBlendLoops.minPlanes8,
                     .sourceAndMask = kBlendLoops.blendDarkenMasked8};
  if (!fast.TryRun(block)) kBlendLoops.blendDarkenGeneric8(block);
}

void BlendLightenPlane8(const BlendLoopParams& block) {
  if (!block.HasWork() || TryExtremeColor<Lighten<Depth8>>(block)) return;
  const Fast fast = {.colorAndMask = kBlendLoops.blendLightenColorMasked8,
                     .source = kBlendLoops.maxPlanes8,
                     .sourceAndMask = kBlendLoops.blendLightenMasked8};
  if (!fast.TryRun(block)) kBlendLoops.blendLightenGeneric8(block);
}

void BlendDissolvePlane8(const BlendLoopParams& block) {
  // Without a mask one comparison of the opacity settles the whole plane, so the code below sees
  // masked blocks. Its direct loops compare the mask alone, which is why partial opacity needs the
  // generic loop.
  if (!block.HasWork() || TryUnmaskedThreshold<uint8_t>(block)) return;
  const Fast fast = {.colorAndMask = kBlendLoops.fillWhereMaskHigh8,
                     .sourceAndMask = kBlendLoops.copyWhereMaskHigh8};
  if (!fast.TryRun(block)) kBlendLoops.blendDissolveGeneric8(block);
}

void ToneDodgeHighlightsPlane8(const BlendLoopParams& block) {
  RunTone(block, kBlendLoops.blendDodgeHMasked8, kBlendLoops.toneDodgeHighlightsGeneric8);
}

void ToneDodgeMidtonesPlane8(const BlendLoopParams& block) {
  RunTone(block, kBlendLoops.blendDodgeMMasked8, kBlendLoops.toneDodgeMidtonesGeneric8);
}

void ToneDodgeShadowsPlane8(const BlendLoopParams& block) {
  // Dodging shadows is screen with a fixed gray, so screen's folding and direct loops serve it
  // too.
  kBlendLoops.blendScreenPlane8(WithColor(block, kDodgeShadowsGray<Depth8>));
}

void ToneBurnHighlightsPlane8(const BlendLoopParams& block) {
  // Likewise, burning highlights is multiply with a fixed gray.
  kBlendLoops.blendMultiplyPlane8(WithColor(block, kBurnHighlightsGray<Depth8>));
}

void ToneBurnMidtonesPlane8(const BlendLoopParams& block) {
  RunTone(block, kBlendLoops.blendBurnMMasked8, kBlendLoops.toneBurnMidtonesGeneric8);
}

void ToneBurnShadowsPlane8(const BlendLoopParams& block) {
  RunTone(block, kBlendLoops.blendBurnSMasked8, kBlendLoops.toneBurnShadowsGeneric8);
}

void BlendSaturatePlane8(const BlendLoopParams& block) {
  // Source and destination become the same plane, so the hard light loops in the table must accept
  // that overlap.
  kBlendLoops.blendHardLightPlane8(WithDestinationAsSource(block));
}

void BlendDesaturatePlane8(const BlendLoopParams& block) {
  RunTone(block, kBlendLoops.desaturatePlaneMask8, kBlendLoops.blendDesaturateGeneric8);
}

void BlendTable8(const BlendLoopParams& block) {
  // The table holds 256 rows, one per source level, of 256 results by destination: source 2 over 5
  // reads entry 517. The block must therefore bring all 65536 entries. The weight mixes the result
  // in afterwards.
  WalkBlock<Depth8>(block, [table = block.blendTable](uint8_t src, uint8_t dst, uint8_t weight) {
    return Lerp255(dst, table[src * 256 + dst], weight);
  });
}

}  // namespace gvf::blend
