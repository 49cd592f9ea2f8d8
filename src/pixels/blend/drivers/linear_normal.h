#pragma once

// Normal blending between the block's `toLinear` and `fromLinear` tables. Without both tables these
// are the ordinary normal loops. A pixel of full weight takes the source as it is.

#include "pixels/blend/blend_loop_params.h"

namespace gvf::blend {

void BlendNormalLinear8(const BlendLoopParams& block);
void BlendNormalLinear16Mask8(const BlendLoopParams& block);
void BlendNormalLinear16(const BlendLoopParams& block);

}  // namespace gvf::blend
