#pragma once

// The entry points of the blend modes for one 8-bit plane. Each takes its mode's shortcuts for a
// constant colour, then a direct loop if one fits the block, and otherwise the generic loop.

#include "pixels/blend/blend_loop_params.h"

namespace gvf::blend {

void BlendNormalPlane8(const BlendLoopParams& block);
void BlendMultiplyPlane8(const BlendLoopParams& block);
void BlendScreenPlane8(const BlendLoopParams& block);
void BlendOverlayPlane8(const BlendLoopParams& block);
void BlendHardLightPlane8(const BlendLoopParams& block);
void BlendSoftLightPlane8(const BlendLoopParams& block);
void BlendDifferencePlane8(const BlendLoopParams& block);
void BlendDarkenPlane8(const BlendLoopParams& block);
void BlendLightenPlane8(const BlendLoopParams& block);

// Takes the source where the weight is at least 128. The noise is the dissolve mask's to make.
void BlendDissolvePlane8(const BlendLoopParams& block);

// These read neither the source nor the colour.
void ToneDodgeHighlightsPlane8(const BlendLoopParams& block);
void ToneDodgeMidtonesPlane8(const BlendLoopParams& block);
void ToneDodgeShadowsPlane8(const BlendLoopParams& block);
void ToneBurnHighlightsPlane8(const BlendLoopParams& block);
void ToneBurnMidtonesPlane8(const BlendLoopParams& block);
void ToneBurnShadowsPlane8(const BlendLoopParams& block);
void BlendSaturatePlane8(const BlendLoopParams& block);
void BlendDesaturatePlane8(const BlendLoopParams& block);

// Moves each sample toward the entry that the block's table has for it and its source.
void BlendTable8(const BlendLoopParams& block);

}  // namespace gvf::blend
