#pragma once

// The 16-bit and float block loops that have shortcuts or direct loops to choose from.

#include "pixels/blend/blend_loop_params.h"

namespace gvf::blend {

void BlendNormal16(const BlendLoopParams& block);
void BlendLighten16(const BlendLoopParams& block);
void BlendDarken16(const BlendLoopParams& block);
void BlendDifference16(const BlendLoopParams& block);
void BlendMultiply16(const BlendLoopParams& block);
void BlendScreen16(const BlendLoopParams& block);
void BlendHardLight16(const BlendLoopParams& block);
void BlendThreshold16(const BlendLoopParams& block);
void BlendThreshold16Mask8(const BlendLoopParams& block);
void BlendNormalFloat(const FloatBlendLoopParams& block);

// These read neither the source nor the colour.
void ToneDodgeShadows16(const BlendLoopParams& block);
void ToneBurnHighlights16(const BlendLoopParams& block);
void BlendSaturate16(const BlendLoopParams& block);

}  // namespace gvf::blend
