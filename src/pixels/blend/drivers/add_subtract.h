#pragma once

// The 16-bit add and subtract calculations under a mask. The block has no room for their scale and
// offset, which are set for the whole process beforehand.

#include "pixels/blend/blend_loop_forms.h"
#include "pixels/blend/blend_loop_params.h"

namespace gvf::blend {

void SetAddSubtractParams(const AddSubtractParams* params);

void BlendAddSubtract16Mask8(const BlendLoopParams& block);
void BlendAddSubtract16(const BlendLoopParams& block);

}  // namespace gvf::blend
