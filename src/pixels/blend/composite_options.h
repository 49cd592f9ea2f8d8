#pragma once

// Process-wide switches for the parts of a layer's settings that compositing honours. All are on
// from load, and the import never turns one off.

#include <cstdint>

namespace gvf {

// Enabled layer masks limit a layer's pixels and bounds.
bool GetCompositeLayerMasks();
void SetCompositeLayerMasks(bool on);

// Enabled vector masks limit a layer's pixels and bounds.
bool GetCompositeVectorMasks();
void SetCompositeVectorMasks(bool on);

// A layer's opacity applies.
bool GetCompositeOpacity();
void SetCompositeOpacity(bool on);

// A layer's opacity applies, and is multiplied by its fill opacity where the two meet.
bool GetCompositeOpacityWithFill();
void SetCompositeOpacityWithFill(bool on);

// Unless 0, a layer's bounds include its effects and fill layers generate their content.
uint8_t GetCompositeOptionByte();
void SetCompositeOptionByte(uint8_t value);

// Turns everything on again.
void ResetCompositeOptions();

}  // namespace gvf
