// Finds the colour space of an image mode. The core start fills the registry and its stop empties
// it.

#pragma once

#include <cstdint>

#include "foundation/image_mode.h"
#include "pixels/storage/tile/color_space.h"

namespace gvf {

// Replaces any earlier entry for the mode and depth.
void RegisterColorSpace(ImageMode mode, int16_t depth, const Teluvar::ColorSpace* space);
// Removes the entry only if it is this very space.
void UnregisterColorSpace(ImageMode mode, int16_t depth, const Teluvar::ColorSpace* space);

// Never null. The depths 16 and 32 fall back on 8, and gray on RGB; a mode that has no space even
// so throws OperationFailedException.
const Teluvar::ColorSpace* FindColorSpace(ImageMode mode, int16_t depth);

// Register the spaces of all seven image modes at depth 8, and remove them. Calls nest.
void RegisterCoreColorSpaces();
void UnregisterCoreColorSpaces();

class StCoreColorSpaces {
 public:
  StCoreColorSpaces() { RegisterCoreColorSpaces(); }
  StCoreColorSpaces(const StCoreColorSpaces&) = delete;
  StCoreColorSpaces& operator=(const StCoreColorSpaces&) = delete;
  ~StCoreColorSpaces() { UnregisterCoreColorSpaces(); }
};

}  // namespace gvf
