// The enumerations that layers, fills and effects store. An unknown enumerator reads as 0, and a
// code without an enumerator makes an empty value.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/image_mode.h"
#include "streams/descriptors/enumerated_value.h"

namespace gvf {

BlendMode BlendModeFromEnum(const TActionValue& value);
TActionValue MakeBlendModeEnum(BlendMode mode);

// 1 softer, 2 precise, 3 slope-limited.
int32_t MatteTechniqueFromEnum(const TActionValue& value);
TActionValue MakeMatteTechniqueEnum(int32_t code);
int32_t BevelTechniqueFromEnum(const TActionValue& value);
TActionValue MakeBevelTechniqueEnum(int32_t code);

// 1 outer bevel, 2 inner bevel, 3 emboss, 4 pillow emboss, 5 stroke emboss.
int32_t BevelStyleFromEnum(const TActionValue& value);
TActionValue MakeBevelStyleEnum(int32_t code);

// 1 linear, 2 radial, 3 angle, 4 reflected, 5 diamond, 6 shape burst.
int32_t GradientTypeFromEnum(const TActionValue& value);
TActionValue MakeGradientTypeEnum(int32_t code);

// A channel's index within RGB, CMYK, Lab or gray; in the first two, gray is -1. Any other space
// reads the names of all four, and writes those of RGB.
int32_t ChannelFromEnum(const TActionValue& value, ColorRecordSpace space);
TActionValue MakeChannelEnum(int32_t channel, ColorRecordSpace space,
                             const ActionKey* classKey = nullptr);

}  // namespace gvf
